#include "game/enemies/Enemy.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

namespace {
// "type" names the component's own type in a template, so the patrol kind goes by
// "patrolType" there.
const bool registered = engine::RegisterComponent<Enemy>("Enemy")
                            .Field("move_speed", &Enemy::move_speed)
                            .Field("run_speed", &Enemy::run_speed)
                            .Field("rotate_speed", &Enemy::rotate_speed)
                            .Field("fall_speed", &Enemy::fall_speed)
                            .Field("use_pathfind", &Enemy::use_pathfind)
                            .Field("shootstate", &Enemy::shootstate)
                            .Field("state", &Enemy::state)
                            .Field("patrolType", &Enemy::type)
                            .Field("wait_time", &Enemy::wait_time)
                            .Field("patrol_path", &Enemy::patrol_path)
                            .Field("alert_wait_time", &Enemy::alert_wait_time)
                            .Field("alert_walk_time", &Enemy::alert_walk_time)
                            .Field("memory_duration", &Enemy::memory_duration)
                            .Field("gunType", &Enemy::gunType)
                            .Method("Pause", &Enemy::Pause)
                            .Method("UnPause", &Enemy::UnPause);
}

void Enemy::Hit(int) {
    // PENDING: damage, the hit flash, the bar, the boss's second phase and death arrive with the
    // enemy work of this issue.
}

}  // namespace game
