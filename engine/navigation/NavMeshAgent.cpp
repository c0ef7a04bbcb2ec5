/*
 * Walks an object along a path of corners by planning each step first and applying it afterwards.
 * SetDestination fills corners_; Advance then finds the object's polygon, lets the const Plan work
 * out the step, and writes the result to the transform and the agent's state. nextPosition runs
 * the same Plan without applying it, so the forecast follows the same rules as the walk. Mesh ids
 * are kept beside both the path and the last location, because polygons and corners mean nothing
 * on another mesh.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine {

namespace {
const bool registered = RegisterComponent<NavMeshAgent>("NavMeshAgent")
                            .Field("speed", &NavMeshAgent::speed)
                            .Field("angularSpeed", &NavMeshAgent::angularSpeed)
                            .Field("acceleration", &NavMeshAgent::acceleration)
                            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
                            .Field("radius", &NavMeshAgent::radius);

// The object counts as still standing where the agent put it within this distance (a parent's
// transform can round the position it was given).
constexpr float kSamePlaceSq = 1e-6f;
}  // namespace

const NavMesh* NavMeshAgent::CurrentMesh() const {
    World* w = gameObject().world();
    NavigationWorld* nav = w ? w->navigation() : nullptr;
    return nav ? nav->navMesh() : nullptr;
}

// The remembered polygon may be reused only on the mesh it came from and while nothing else has
// moved the object. The limit is squared: 1e-6 stands for 0.001 units.
bool NavMeshAgent::StandsWhereItWasPut(const NavMesh& mesh) const {
    const glm::vec3 p = transform().position();
    return atMesh_ == mesh.id() && at_.poly != 0 &&
           glm::dot(p - at_.position, p - at_.position) < kSamePlaceSq;
}

bool NavMeshAgent::FindOnMesh(const NavMesh& mesh, NavLocation& out) const {
    if (StandsWhereItWasPut(mesh)) {
        out = at_;
        return true;
    }
    const glm::vec3 p = transform().position();
    // With the default radius of 0.4 and a mesh built for 0.4, the search reaches 0.8 units
    // sideways. A negative radius counts as 0.
    const float reach = std::max(radius, 0.0f) + mesh.settings().agentRadius;
    return mesh.Locate(p, glm::vec3(reach, NavMesh::kSnapHalfExtents.y, reach), out);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    const NavMesh* mesh = CurrentMesh();
    // Patrols ask for the same point every step: while the agent is on its path the path stands.
    if (hasPath_ && mesh && target == destination_ && pathMesh_ == mesh->id() &&
        StandsWhereItWasPut(*mesh))
        return true;
    NavLocation from;
    // FindPath writes straight into corners_, so the old path can't be kept after a failure;
    // ResetPath drops it and stops the agent.
    if (!mesh || !FindOnMesh(*mesh, from) || !mesh->FindPath(from, target, corners_)) {
        ResetPath();
        return false;
    }
    hasPath_ = true;
    pathMesh_ = mesh->id();
    destination_ = target;
    // Corner 0 is the start, so walking begins toward corner 1; a path of one corner has only
    // index 0 to aim at.
    corner_ = corners_.size() > 1 ? 1 : 0;
    return true;
}

// destination_ and at_ are left alone, so the next plan can still start from the remembered
// polygon without a search.
void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    corners_.clear();
    corner_ = 0;
    currentSpeed_ = 0.0f;
    velocity_ = glm::vec3(0.0f);
}

// Adds the way to `corner` and the legs after it; `corner` must be a valid index unless the path
// is empty.
float NavMeshAgent::RemainingFrom(const glm::vec3& p, size_t corner) const {
    if (corners_.empty()) return 0.0f;
    float rest = glm::distance(p, corners_[corner]);
    for (size_t i = corner + 1; i < corners_.size(); ++i)
        rest += glm::distance(corners_[i - 1], corners_[i]);
    return rest;
}

float NavMeshAgent::remainingDistance() const {
    return hasPath_ ? RemainingFrom(transform().position(), corner_) : 0.0f;
}

glm::vec3 NavMeshAgent::steeringTarget() const {
    return hasPath_ ? corners_[corner_] : transform().position();
}

// A stopping distance under the arrival distance walks to the very end.
float NavMeshAgent::StopGap() const {
    return stoppingDistance > kArriveDistance ? stoppingDistance : 0.0f;
}

NavMeshAgent::Move NavMeshAgent::Plan(const NavMesh& mesh, const NavLocation& from,
                                      float dt) const {
    Move m;
    m.to = from;
    m.corner = corner_;
    // stopAt decides when the agent has arrived, gap how far before the end it halts. With a
    // stopping distance of 0 they are 0.05 and 0; with 2 both are 2.
    const float stopAt = std::max(stoppingDistance, kArriveDistance);
    const float gap = StopGap();
    const float remaining = RemainingFrom(from.position, corner_);

    if (remaining > stopAt) {
        float s = std::max(speed, 0.0f);
        if (acceleration > 0.0f) {
            s = std::min(s, currentSpeed_ + acceleration * dt);
            // Braking from speed s at rate a takes s*s / (2a) units, so this is the highest speed
            // that can still stop in time. At acceleration 8 with 0.25 units left it is sqrt(4) =
            // 2 units/s.
            s = std::min(s, std::sqrt(2.0f * acceleration * std::max(remaining - gap, 0.0f)));
        }
        m.speed = s;
        float travel = std::min(s * dt, std::max(remaining - gap, 0.0f));
        glm::vec3 p = from.position;
        size_t c = corner_;
        // A step of 0.5 with 0.2 left to the corner spends 0.2 there and 0.3 on the next leg. The
        // division is reached only when len exceeds a positive travel, so corners that coincide
        // can't divide by zero.
        while (travel > 0.0f) {
            const glm::vec3 leg = corners_[c] - p;
            const float len = glm::length(leg);
            if (len > travel) {
                p += leg * (travel / len);
                break;
            }
            p = corners_[c];
            travel -= len;
            if (c + 1 == corners_.size()) break;
            ++c;
        }
        // p lies on the straight legs between corners; the slide turns it into a mesh point with
        // its polygon and floor height.
        m.to = mesh.MoveAlongSurface(from, p);
        m.corner = c;
    }
    // Measured from where the slide really ended, not from p. The small slack absorbs rounding,
    // which could otherwise leave the agent just short of arriving.
    if (RemainingFrom(m.to.position, m.corner) <= stopAt + 1e-4f) {
        m.arrived = true;
        m.speed = 0.0f;
        if (gap == 0.0f) {
            m.to = mesh.MoveAlongSurface(m.to, corners_.back());
            m.corner = corners_.size() - 1;
        }
    }
    return m;
}

void NavMeshAgent::Advance(const NavMesh* mesh, float dt) {
    if (!hasPath_) return;
    if (!mesh) {
        ResetPath();
        return;
    }
    // A new mesh: the corners may cross what is now a wall.
    if (pathMesh_ != mesh->id() && !SetDestination(destination_)) return;
    NavLocation from;
    if (!FindOnMesh(*mesh, from)) {
        ResetPath();
        return;
    }
    const Move m = Plan(*mesh, from, dt);
    const glm::vec3 before = transform().position();
    transform().SetPosition(m.to.position);
    // The position is read back from the transform, since that is what StandsWhereItWasPut
    // compares with on the next step.
    at_ = NavLocation{m.to.poly, transform().position()};
    atMesh_ = mesh->id();
    corner_ = m.corner;
    currentSpeed_ = m.speed;
    const glm::vec3 moved = m.to.position - before;
    TurnToward(moved, dt);
    if (m.arrived)
        ResetPath();
    else
        velocity_ = dt > 0.0f ? moved / dt : glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::nextPosition() const {
    const glm::vec3 here = transform().position();
    const NavMesh* mesh = CurrentMesh();
    NavLocation from;
    if (!hasPath_ || !isActiveAndEnabled() || !mesh || mesh->id() != pathMesh_ ||
        !FindOnMesh(*mesh, from))
        return here;
    return Plan(*mesh, from, Time::kFixedStep).to.position;
}

void NavMeshAgent::TurnToward(const glm::vec3& moved, float dt) {
    // Below about 0.00001 units of level movement the direction is mostly rounding noise, so the
    // facing stays.
    if (angularSpeed <= 0.0f || moved.x * moved.x + moved.z * moved.z < 1e-10f) return;
    const glm::quat rotation = transform().rotation();
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    const float want = std::atan2(moved.x, moved.z);
    const float have = std::atan2(forward.x, forward.z);
    // The remainder picks the shorter way round: from -170 to 170 degrees the difference of 340
    // becomes -20.
    float turn = std::remainder(want - have, glm::two_pi<float>());
    const float most = glm::radians(angularSpeed) * dt;
    turn = std::clamp(turn, -most, most);
    // Multiplying from the left turns about the world's y axis, which keeps any tilt; normalizing
    // stops rounding from building up over many steps.
    transform().SetRotation(glm::normalize(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * rotation));
}

// The path's room is made with the agent, so a walk handed over mid-fight allocates nothing.
void NavMeshAgent::OnCreate() { corners_.reserve(NavMesh::kMaxCorners); }

void NavMeshAgent::OnShow() {
    if (NavigationWorld* nav = world().navigation()) nav->AddAgent(*this);
}

void NavMeshAgent::OnHide() {
    if (NavigationWorld* nav = world().navigation()) nav->RemoveAgent(*this);
    // Only the motion is cleared; corners_ and corner_ stay, so the walk can resume from rest.
    currentSpeed_ = 0.0f;
    velocity_ = glm::vec3(0.0f);
}

}  // namespace engine
