/*
 * While the advert panel is shown this holds the pointer: a tap already begun is carried on first,
 * then the close button is tapped if it shows, otherwise the finger is kept up.
 */
#include "app/AdWatcher.h"

#include <string>

#include "app/ScreenPaths.h"
#include "app/host/SimHostViews.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace app {

namespace {
const std::string kPanel = std::string("Canvas/") + sim_host::kAdPanel;
const std::string kClose = kPanel + "/" + sim_host::kCloseButton;
}  // namespace

AdWatcher::AdWatcher(engine::World& world, Finger& finger) : world_(world), finger_(finger) {}

bool AdWatcher::BeforeFrame() {
    if (!paths_.Shown(kPanel)) return false;
    // A tap goes on over several frames, so no new one starts on the button meanwhile.
    if (finger_.busy()) {
        finger_.Continue();
        return true;
    }
    if (engine::GameObject* close = paths_.Shown(kClose)) {
        finger_.Tap(*close);
    } else {
        world_.input().pointerHeld = false;  // watching: the finger stays off the panel
        finger_.LookAway();
    }
    return true;
}

}  // namespace app
