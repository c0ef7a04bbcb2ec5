#pragma once
// Walks its object along a path on the navmesh, once per physics step, while it is enabled.
//
// How it moves (the navigation library has no agent of its own; these rules are ours):
// - Speed: from standing it gains `acceleration` units/s each second up to `speed`, and brakes
//   at the same rate so it comes to rest exactly at the stopping point, never past it. An
//   acceleration of 0 or less means full speed at once and no braking.
// - Corners: it walks straight from corner to corner without slowing; distance left over at a
//   corner is walked along the next leg in the same step.
// - Height: each step the new point slides over the mesh (never off its edges) and the object's
//   y is set to the floor under it (see NavMesh), so it neither drifts nor floats. The object's
//   origin is its feet.
// - Turning: about world y toward the way it moved, at most `angularSpeed` degrees/s; it never
//   waits for the turn before walking. An angular speed of 0 keeps the facing.
// - Arrival: when the rest of the path is within max(stoppingDistance, kArriveDistance) it
//   stops (closing the last bit exactly when the stopping distance is below kArriveDistance),
//   drops the path and stands with zero velocity.
// - "Has a path": from a successful SetDestination until arrival, ResetPath, a failed
//   SetDestination or a mesh that no longer holds a way. A disabled agent keeps its path and
//   does not move; enabled again it starts from rest. Replanning (SetDestination while
//   walking) keeps the current speed.
// - It never touches physics: whoever enables it keeps the body kinematic meanwhile.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // units/s
    float angularSpeed = 120.0f;  // degrees/s
    float acceleration = 8.0f;    // units/s per second
    float stoppingDistance = 0.0f;
    // How far beyond the mesh's edge (beyond the radius the mesh was built for) the object may
    // stand and still be found on the mesh, as a body of this radius pushed against a wall does.
    float radius = 0.4f;

    static constexpr float kArriveDistance = 0.05f;

    // Plans a path from where the object stands at once; false (and no path) when there is no
    // navigation, no mesh, the object or the target is off the mesh, or no complete way.
    bool SetDestination(const glm::vec3& target);
    bool hasPath() const { return hasPath_; }
    // Where the object will be after the next step: its position when it will not move.
    glm::vec3 nextPosition() const;
    // The corner being walked to: its position when it has no path.
    glm::vec3 steeringTarget() const;
    // Clears the path; the agent stands.
    void ResetPath();
    // Along the rest of the path; 0 without a path.
    float remainingDistance() const;
    void SetSpeed(float value) { speed = value; }
    glm::vec3 velocity() const { return velocity_; }
    // The last target given to a successful SetDestination.
    const glm::vec3& destination() const { return destination_; }

    // One step of walking (the NavigationWorld calls it for shown agents).
    void Advance(const NavMesh* mesh, float stepSeconds);

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;

private:
    struct Move {
        NavLocation to;
        size_t corner = 0;
        float speed = 0.0f;
        bool arrived = false;
    };
    Move Plan(const NavMesh& mesh, const NavLocation& from, float stepSeconds) const;
    bool FindOnMesh(const NavMesh& mesh, NavLocation& out) const;
    bool StandsWhereItWasPut(const NavMesh& mesh) const;
    const NavMesh* CurrentMesh() const;
    float RemainingFrom(const glm::vec3& p, size_t corner) const;
    float StopGap() const;
    void TurnToward(const glm::vec3& moved, float stepSeconds);

    std::vector<glm::vec3> corners_;  // the path; corners_[0] is where it started
    size_t corner_ = 0;               // the corner being walked to
    glm::vec3 destination_{0.0f};
    bool hasPath_ = false;
    uint64_t pathMesh_ = 0;  // id of the mesh the path was planned on
    NavLocation at_;         // where this agent last put its object, and the polygon there
    uint64_t atMesh_ = 0;
    float currentSpeed_ = 0.0f;
    glm::vec3 velocity_{0.0f};
};

}  // namespace engine
