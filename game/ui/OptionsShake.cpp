/*
 * Gates the hit rumble and the blast shake behind one flag, read at each call, so a changed
 * setting counts from the next hit or blast.
 */
#include "game/ui/OptionsShake.h"

#include "engine/platform/Rumble.h"
#include "game/player/CameraFollow.h"
#include "game/ui/StartUIManager.h"

namespace game {

bool ShakeFeedback::On() { return !StartUIManager::_instance || StartUIManager::_instance->isShake; }

void ShakeFeedback::SoldierHit() {
    if (On()) engine::Rumble::Shared().Play(kHitRumbleStrength, kHitRumbleSeconds);
}

void ShakeFeedback::Explosion(const glm::vec3& at) {
    if (!On()) return;
    if (CameraFollow* camera = CameraFollow::instance) camera->ShakeFrom(at);
}

}  // namespace game
