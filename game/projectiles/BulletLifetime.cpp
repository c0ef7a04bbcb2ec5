#include "game/projectiles/BulletLifetime.h"

#include <limits>

#include "game/core/GameManager.h"

namespace game {

void BulletLifetime::Restart() {
    seconds_ = 0;
    distance_ = 0;
    range_ = -1;
}

bool BulletLifetime::Advance(float seconds, float speed, const std::string& name) {
    if (range_ < 0) range_ = BulletRange(name);
    // What has been flown before this step: the bullet ends at the first step past its range.
    if (distance_ >= range_ || seconds_ >= kMaxSeconds) return true;
    seconds_ += seconds;
    distance_ += speed * seconds;
    return false;
}

float BulletRange(std::string_view name) {
    const GunTable& guns = GameManager::GetInstance().allGunData;
    auto it = guns.find(name);
    return it == guns.end() ? std::numeric_limits<float>::infinity() : static_cast<float>(it->second.Scope);
}

}  // namespace game
