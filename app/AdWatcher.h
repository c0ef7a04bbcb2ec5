#pragma once
// How the built-in player sits through the stand-in host's adverts: while the advert panel is
// up it does nothing else (nothing under the panel is tapped), and once the close button
// shows - a video watched to its end, an interstitial at once - its finger taps it.
#include "app/Finger.h"
#include "app/ScreenPaths.h"

namespace engine {
class World;
}

namespace app {

class AdWatcher {
public:
    AdWatcher(engine::World& world, Finger& finger);
    // Called first, before every frame; true while an advert is up (the player leaves the
    // pointer to this).
    bool BeforeFrame();

private:
    engine::World& world_;
    mutable ScreenPaths paths_{world_};  // the screen objects it looks at, kept by handle
    Finger& finger_;
};

}  // namespace app
