#pragma once
// What the game does when a phone sends it to the background and brings it back. Going to the
// background during play pauses as the pause button does (time scale 0, the enemies held, the
// pause panel), without the pause's advert or click; anywhere (play, the start screen, a menu)
// it stops the music and checkpoints the save, so a program the system ends in the background
// loses nothing. Coming back starts the music again if it was playing (from its beginning, as
// after a video) and shows the pause panel if the background paused play. The platform's
// events reach it through the input (engine::AppLifeListener), at the moment they arrive.
// Sits on the main canvas, beside the screen manager.
#include "engine/core/Component.h"
#include "engine/core/Input.h"

namespace game {

class PhoneLife : public engine::Component, public engine::AppLifeListener {
public:
    void OnAppLife(engine::AppLife event) override;

    bool inBackground() const { return background_; }
    bool pausedByBackground() const { return pausedPlay_; }

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void EnterBackground();
    void EnterForeground();

    bool background_ = false;
    bool musicWasPlaying_ = false;
    bool pausedPlay_ = false;
};

}  // namespace game
