#include "game/enemies/VisionTarget.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

namespace game {

std::vector<VisionTarget*> VisionTarget::target_list;

namespace {
const bool registered = engine::RegisterComponent<VisionTarget>("VisionTarget").Field("visible", &VisionTarget::visible);
}

void VisionTarget::OnCreate() { target_list.push_back(this); }

void VisionTarget::OnDestroyed() {
    auto it = std::find(target_list.begin(), target_list.end(), this);
    if (it != target_list.end()) target_list.erase(it);
}

}  // namespace game
