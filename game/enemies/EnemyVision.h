#pragma once
// What an enemy notices. Every frame it tests whether the enemy sees the character (a cone with
// range, opening, height band and an obstacle ray), whether the character touches it, and
// whether an enemy it sees is already chasing someone, and it moves the Enemy on the same
// object between its states. Its reach and opening come from the enemy's gun before the first
// frame: an enemy sees as far as its gun carries, over 120 degrees.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"

namespace game {

class Enemy;
class VisionTarget;
class VisionCone;

class EnemyVision : public engine::Component {
public:
    float vision_angle = 30;  // full opening, degrees (120 once the gun is loaded)
    float vision_range = 10;  // the gun's range once loaded
    float vision_near_range = 5;
    float vision_height_above = 1;
    float vision_height_below = 10;
    float touch_range = 1;
    uint32_t vision_mask = 0xffffffffu;  // layers that block sight
    bool group_detect = true;
    float detect_time = 0;
    float alerted_time = 10;
    float follow_time = 10;
    bool dont_return = false;
    engine::ObjectRef eye;
    engine::TemplateRef vision_prefab;

    // Notifications; the distance code is GetSeenDistance (0 touch, 1 near, 2 far), and 3 for a
    // chase joined through another enemy.
    std::vector<std::function<void(VisionTarget*, int)>> onSeeTarget, onDetectTarget;
    std::vector<std::function<void(VisionTarget*)>> onTouchTarget;
    std::vector<std::function<void(const glm::vec3&)>> onAlert;
    std::vector<std::function<void()>> onDeath;

    Enemy* enemy = nullptr;
    engine::ComponentRef<VisionTarget> seen_character;
    VisionCone* vision = nullptr;
    engine::ObjectRef visionObject;
    float vision_timer = 0;
    float wait_timer = 0;
    static engine::LiveList<EnemyVision> enemy_list;

    void Alert(VisionTarget* target);
    void Alert(const glm::vec3& pos);
    void Chase(VisionTarget* target);
    void ResumeDefault();
    void WaitFor(float time);
    void Stop();
    void PauseVisionFor(float time) { wait_timer = time; }
    void StopMove();
    glm::vec3 GetEye() const;
    Enemy* GetEnemy() const { return enemy; }
    VisionTarget* CanSeeAnyVisionTarget() const;
    bool CanSeeVisionTarget(const VisionTarget* target) const;
    bool CanSeeVisionTargetNear(const VisionTarget* target) const;
    bool CanSeeObject(const engine::GameObject& obj, float see_range, float see_angle) const;
    bool CanTouchObject(const engine::GameObject& obj) const;
    int GetSeenDistance(const engine::GameObject& obj) const;
    static EnemyVision* GetNearest(const glm::vec3& pos, float range);
    static std::vector<EnemyVision*> GetAllInRange(const glm::vec3& pos, float range);
    static const engine::LiveList<EnemyVision>& GetAll() { return enemy_list; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void OnEnemyDeath();
    void PatrolDetection();
    void GroupDetection();
    void TouchDetection();
    void SeeTarget(VisionTarget* target, int code);
    void DetectTarget(VisionTarget* target, int code);
};

}  // namespace game
