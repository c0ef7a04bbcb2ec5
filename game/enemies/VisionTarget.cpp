/*
 * Keeps a static list of the existing targets: each adds itself on creation and removes itself on
 * destruction, so no destroyed target stays listed.
 */
#include "game/enemies/VisionTarget.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

namespace game {

engine::LiveList<VisionTarget> VisionTarget::target_list;

namespace {
const bool registered = engine::RegisterComponent<VisionTarget>("VisionTarget").Field("visible", &VisionTarget::visible);
}

void VisionTarget::OnCreate() { target_list.Add(this); }

void VisionTarget::OnDestroyed() {
    target_list.Remove(this);
}

}  // namespace game
