#pragma once
// The built-in player's wardrobe: what a person does with the skins between levels. On the
// skin offer after a win it takes the video (and declines when no video came of it). On the
// start screen, when a skin has become available that it does not own (the unlock flags and
// the level count against each card's threshold, as the cards show it) or a better one than
// the worn could be put on, it opens the skins screen; there it wins each available skin by
// its card's video button, dragging the list until the card is in view, wears of each kind the
// owned skin with the highest bonus (when it beats the worn one) by tapping its card, and
// leaves by the return button.
// What did not come of a tap (no video) is not tried again until the level count changes, so
// it never keeps the start button waiting for long.
#include <array>
#include <bitset>

#include "app/Finger.h"
#include "app/ScreenPaths.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

class SkinShopper {
public:
    SkinShopper(engine::World& world, Finger& finger);

    // Called before every frame while the finger is free; true while it is using the pointer.
    bool BeforeFrame();

private:
    static constexpr int kSkins = 20;
    // One thing to do on the skins screen: win skin `skin` of a kind, or put it on.
    struct Errand {
        bool head = false;
        int skin = 0;
        bool win = false;
        bool operator==(const Errand&) const = default;
    };

    bool OnOffer();
    bool OnSkinsScreen();
    bool OnStartScreen();
    bool NextErrand(Errand& errand);
    bool Run(const Errand& errand);
    engine::GameObject* CardOf(bool head, int skin) const;
    bool Owned(bool head, int skin);
    int BestOwned(bool head);
    void ReadBonuses();
    void GiveUp(const Errand& errand);
    bool GivenUp(const Errand& errand) const;
    static size_t Bit(const Errand& errand);

    engine::World& world_;
    mutable ScreenPaths paths_{world_};  // the screen objects it looks at, kept by handle
    Finger& finger_;
    std::array<int, kSkins> headBonus_{}, bodyBonus_{};
    bool bonusesRead_ = false;
    bool offerVideoTapped_ = false;  // this showing of the offer had its video button tapped
    // The errand under way and how many taps and drags it has taken.
    Errand errand_;
    int errandSteps_ = 0;
    int errandTaps_ = 0;
    // Errands that came to nothing at the level count `givenUpAt_`: a bit per skin, kind and
    // errand (win or wear).
    std::bitset<4 * kSkins> givenUp_;
    int givenUpAt_ = -1;
};

}  // namespace app
