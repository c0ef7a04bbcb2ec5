/*
 * Decides what an enemy notices and moves its Enemy between patrol, alert, chase, confused and
 * wait. The state itself lives in Enemy; this component holds the timers and the character last
 * chased. OnFrame reads the state afresh before each state's block, so a change made in one block
 * can be taken up by a later one in the same frame. vision_timer measures time in sight during an
 * alert but time out of sight during a chase, and a running wait_timer holds back patrol, group
 * and touch detection. Listeners hear of the results through Raise.
 */
#include "game/enemies/EnemyVision.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveListQueries.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/SignPalette.h"
#include "game/enemies/VisionCone.h"
#include "game/enemies/VisionTarget.h"

namespace game {

engine::LiveList<EnemyVision> EnemyVision::enemy_list;

namespace {
const bool registered = engine::RegisterComponent<EnemyVision>("EnemyVision")
                            .Field("vision_angle", &EnemyVision::vision_angle)
                            .Field("vision_range", &EnemyVision::vision_range)
                            .Field("vision_near_range", &EnemyVision::vision_near_range)
                            .Field("vision_height_above", &EnemyVision::vision_height_above)
                            .Field("vision_height_below", &EnemyVision::vision_height_below)
                            .Field("touch_range", &EnemyVision::touch_range)
                            .Field("vision_mask", &EnemyVision::vision_mask)
                            .Field("group_detect", &EnemyVision::group_detect)
                            .Field("detect_time", &EnemyVision::detect_time)
                            .Field("alerted_time", &EnemyVision::alerted_time)
                            .Field("follow_time", &EnemyVision::follow_time)
                            .Field("dont_return", &EnemyVision::dont_return)
                            .Field("eye", &EnemyVision::eye)
                            .Field("vision_prefab", &EnemyVision::vision_prefab)
                            .Method("Stop", &EnemyVision::Stop)
                            .Method("ResumeDefault", &EnemyVision::ResumeDefault)
                            .Method("WaitFor", &EnemyVision::WaitFor)
                            .Method("PauseVisionFor", &EnemyVision::PauseVisionFor);

// The arguments are passed on as plain values, not forwarded, so one listener cannot move them
// away from the next. Empty listeners are skipped.
template <class List, class... Args>
void Raise(const List& listeners, Args&&... args) {
    for (const auto& l : listeners)
        if (l) l(args...);
}

// A vector of almost no length has no direction and counts as angle 0, straight ahead. The clamp
// is needed because rounding can push the cosine just past 1, where acos gives NaN.
float AngleDegrees(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}
}  // namespace

void EnemyVision::OnCreate() {
    enemy_list.Add(this);
    enemy = GetComponent<Enemy>();
    if (enemy) enemy->ListenForDeath([this] { OnEnemyDeath(); });
}

// The gun has to be loaded first, because its Scope becomes the sight range. The registered
// vision_range is thus replaced on an enemy, and vision_angle is set to 120 whatever was
// registered. Patrol is entered last, once the sight is set up.
void EnemyVision::OnFirstFrame() {
    if (enemy) enemy->LoadGunMeg();
    vision_angle = 120;
    if (enemy) vision_range = static_cast<float>(enemy->GetGun().Scope);
    // The cone is drawn on the floor only for a player who asked to see the enemies' sight;
    // otherwise none is made.
    if (const engine::GameObject* cone = sign_palette::VisionConesOn(world()) ? vision_prefab.get() : nullptr) {
        engine::GameObject* copy = world().Instantiate(*cone, &gameObject(), GetEye(), glm::quat(1, 0, 0, 0));
        visionObject = copy;
        if (copy) {
            vision = copy->GetComponent<VisionCone>();
            if (vision) {
                vision->target = this;
                vision->vision_angle = vision_angle;
                vision->vision_range = vision_range;
                vision->vision_near_range = vision_near_range;
                vision->Rebuild();
            }
        }
    }
    if (enemy) enemy->ChangeState(EnemyState::Patrol);
    seen_character = nullptr;
}

void EnemyVision::OnDestroyed() {
    enemy_list.Remove(this);
}

void EnemyVision::OnEnemyDeath() {
    if (visionObject) visionObject->SetActive(false);
    Raise(onDeath);
}

// --- operations ---

void EnemyVision::Alert(VisionTarget* target) {
    if (target) Alert(target->transform().position());
}

// Clearing the timer makes each alert earn its detect_time anew. A dead enemy is not alerted, and
// its listeners hear nothing.
void EnemyVision::Alert(const glm::vec3& pos) {
    if (!enemy || enemy->IsDeath()) return;
    enemy->Alert(pos);
    vision_timer = 0;
    Raise(onAlert, pos);
}

// A null target is ignored, which GroupDetection relies on. The timer is cleared because from here
// on it counts time out of sight.
void EnemyVision::Chase(VisionTarget* target) {
    if (!target) return;
    seen_character = target;
    vision_timer = 0;
    if (enemy) enemy->Follow(&target->gameObject());
}

// Forgets the character, so seeing it again starts with an alert instead of an immediate chase. An
// enemy with dont_return goes to Confused instead of back to its patrol.
void EnemyVision::ResumeDefault() {
    seen_character = nullptr;
    wait_timer = 0;
    if (enemy) enemy->ChangeState(dont_return ? EnemyState::Confused : EnemyState::Patrol);
}

void EnemyVision::WaitFor(float time) {
    wait_timer = time;
    if (!enemy) return;
    enemy->ChangeState(EnemyState::Wait);
    enemy->StopMove();
}

// The order matters: ResumeDefault clears wait_timer and sets a state, so the wait of 2 seconds
// has to be set after it.
void EnemyVision::Stop() {
    ResumeDefault();
    WaitFor(2);
}

void EnemyVision::StopMove() {
    if (enemy) enemy->StopMove();
}

glm::vec3 EnemyVision::GetEye() const { return eye ? eye->transform().position() : transform().position(); }

// --- vision tests ---

bool EnemyVision::CanSeeObject(const engine::GameObject& obj, float see_range, float see_angle) const {
    const glm::vec3 e = GetEye();
    const glm::vec3 v = obj.transform().position() - e;
    glm::vec3 vh = v;
    vh.y = 0;
    // The angle is measured on the flat, so a height difference does not narrow the cone; height
    // has its own limits below.
    const float angle = AngleDegrees(transform().forward(), vh);
    const float height = obj.transform().position().y - e.y;
    // see_angle is the full width: 120 reaches 60 degrees to each side of forward.
    const bool inCone = angle < see_angle / 2 && glm::length(vh) < see_range && height > -vision_height_below &&
                        height < vision_height_above;
    if (!obj.activeInHierarchy()) return false;
    // Outside the cone, even behind the enemy, an object nearer than touch_range still goes on to
    // the test for obstacles.
    if (!inCone && glm::length(v) >= touch_range) return false;
    const engine::PhysicsWorld* physics = world().physics();
    const float len = glm::length(vh);
    // Straight above or below the eye there is no horizontal direction to cast along, so the
    // object counts as seen.
    if (!physics || len < 1e-6f) return true;
    engine::RaycastHit hitInfo;
    // The enemy's own colliders are not in the way of its eyes.
    if (!physics->Raycast(e, vh / len, len, hitInfo, vision_mask, &gameObject())) return true;
    // The ray runs level at eye height. If it meets nothing, the object is seen; if it meets
    // something, that has to be the object or one of its children.
    return hitInfo.object && hitInfo.object->IsChildOf(obj);
}

// Ignores walls and facing, and measures from the enemy's own position, not from its eye.
bool EnemyVision::CanTouchObject(const engine::GameObject& obj) const {
    return glm::distance(transform().position(), obj.transform().position()) < touch_range;
}

bool EnemyVision::CanSeeVisionTarget(const VisionTarget* target) const {
    if (!target || !target->visible) return false;
    const engine::GameObject& obj = target->gameObject();
    return CanSeeObject(obj, vision_range, vision_angle) || CanTouchObject(obj);
}

bool EnemyVision::CanSeeVisionTargetNear(const VisionTarget* target) const {
    if (!target || !target->visible) return false;
    const engine::GameObject& obj = target->gameObject();
    return CanSeeObject(obj, vision_near_range, vision_angle) || CanTouchObject(obj);
}

// The code handed to listeners: 0 within touch, 1 within the near range, 2 otherwise. It does not
// confirm sight, since an unseen object also gives 2.
int EnemyVision::GetSeenDistance(const engine::GameObject& obj) const {
    if (CanTouchObject(obj)) return 0;
    if (CanSeeObject(obj, vision_near_range, vision_angle)) return 1;
    return 2;
}

// Returns the first visible target in list order, which need not be the nearest.
VisionTarget* EnemyVision::CanSeeAnyVisionTarget() const {
    for (VisionTarget* t : VisionTarget::target_list)
        if (CanSeeVisionTarget(t)) return t;
    return nullptr;
}

EnemyVision* EnemyVision::GetNearest(const glm::vec3& pos, float range) {
    return engine::NearestWithin(enemy_list, pos, range);
}

std::vector<EnemyVision*> EnemyVision::GetAllInRange(const glm::vec3& pos, float range) {
    return engine::AllWithin(enemy_list, pos, range);
}

// --- per frame ---

void EnemyVision::SeeTarget(VisionTarget* target, int code) { Raise(onSeeTarget, target, code); }
void EnemyVision::DetectTarget(VisionTarget* target, int code) { Raise(onDetectTarget, target, code); }

void EnemyVision::OnFrame() {
    GameData& data = GameData::GetInstance();
    // The first mini level of the guide level: nobody notices the character.
    if (data.NewGame() == 0 && data.MiniLevelNum() == 0) return;
    if (!enemy || enemy->IsPaused()) return;
    const float dt = world().time().deltaTime;
    // Runs down in every state and on below zero; the Wait block looks for a negative value.
    wait_timer -= dt;
    if (enemy->GetState() == EnemyState::Patrol) {
        PatrolDetection();
        if (group_detect) GroupDetection();
    }
    if (enemy->GetState() == EnemyState::Alert) {
        VisionTarget* target = CanSeeAnyVisionTarget();
        // Sight adds time and lack of sight takes it away, and here the timer may go negative. A
        // target that reappears with the timer below -0.5, say after 0.6 s unseen, raises a fresh
        // alert at its new place.
        vision_timer += target ? dt : -dt;
        if (target && vision_timer < -0.5f) {
            Alert(target);
            SeeTarget(target, GetSeenDistance(target->gameObject()));
        }
        if (target) enemy->SetAlertTarget(target->transform().position());
        if (target && vision_timer > detect_time) {
            Chase(target);
            DetectTarget(target, 2);
        }
        // The short way to a chase: a target in the near range or within touch needs 0.2 s of
        // alert, not the full detect_time.
        if (target && enemy->GetStateTimer() > 0.2f && CanSeeVisionTargetNear(target)) {
            Chase(target);
            DetectTarget(target, CanTouchObject(target->gameObject()) ? 0 : 1);
        }
        if (enemy->HasReachedTarget() || enemy->GetStateTimer() > alerted_time) ResumeDefault();
        if (group_detect) GroupDetection();
    }
    if (enemy->GetState() == EnemyState::Chase) {
        const bool seen = CanSeeVisionTarget(seen_character.get());
        // Time out of sight adds up and time in sight pays it back: 3 s unseen and then 1 s seen
        // leaves 2. The floor of zero keeps a long sighting from buying extra time beyond
        // follow_time.
        vision_timer += seen ? -dt : dt;
        vision_timer = std::max(vision_timer, 0.0f);
        if (enemy->GetStateTimer() > 0.5f)
            enemy->SetFollowTarget(seen && seen_character ? &seen_character->gameObject() : nullptr);
        if (vision_timer > follow_time) ResumeDefault();
        if (!seen && enemy->HasReachedTarget()) enemy->ChangeState(EnemyState::Confused);
        if (!seen_character) enemy->ChangeState(EnemyState::Confused);
        TouchDetection();
    }
    if (enemy->GetState() == EnemyState::Confused) {
        VisionTarget* target = CanSeeAnyVisionTarget();
        // The character it was just chasing is chased again at once; a different one has to go
        // through an alert first.
        if (target && target == seen_character.get()) {
            Chase(target);
            DetectTarget(target, GetSeenDistance(target->gameObject()));
        }
        if (target && target != seen_character.get()) {
            Alert(target);
            SeeTarget(target, GetSeenDistance(target->gameObject()));
        }
        if (!dont_return && enemy->GetStateTimer() > alerted_time) ResumeDefault();
        if (group_detect) GroupDetection();
    }
    if (enemy->GetState() == EnemyState::Wait) {
        // Both clocks must run out, so even a wait of zero lasts half a second.
        if (enemy->GetStateTimer() > 0.5f && wait_timer < 0) ResumeDefault();
    }
}

void EnemyVision::PatrolDetection() {
    if (wait_timer > 0 || GameManager::GetInstance().gameState == GameState::Ready) return;
    for (VisionTarget* t : VisionTarget::target_list) {
        // There is no early exit, so each visible target in the list raises its own alert.
        if (t == seen_character.get() || !CanSeeVisionTarget(t)) continue;
        Alert(t);
        SeeTarget(t, GetSeenDistance(t->gameObject()));
    }
}

// Lets an enemy join a chase by seeing another enemy that is chasing, without seeing the character
// itself. Listeners get code 3 for this.
void EnemyVision::GroupDetection() {
    if (wait_timer > 0) return;
    for (Enemy* other : Enemy::GetAll()) {
        if (other == enemy || other->GetState() != EnemyState::Chase || !other->follow_target) continue;
        if (!CanSeeObject(other->gameObject(), vision_range, vision_angle)) continue;
        VisionTarget* target = other->follow_target->GetComponent<VisionTarget>();
        Chase(target);
        if (target) DetectTarget(target, 3);
    }
}

// Tells listeners about targets within touch and leaves the enemy's state alone. A target's
// visible flag is not looked at here.
void EnemyVision::TouchDetection() {
    if (wait_timer > 0) return;
    for (VisionTarget* t : VisionTarget::target_list)
        if (CanTouchObject(t->gameObject())) Raise(onTouchTarget, t);
}

}  // namespace game
