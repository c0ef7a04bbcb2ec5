#pragma once
// The skin offer after a win: the skin that the win has just made available (body 1, head 1,
// body 2, ... head 19), its name picture, a video button that wins and wears it, and a decline
// button; both end back on the start screen through the transition.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace game {

class GetSkinManager : public engine::Component {
public:
    static constexpr const char* kShowState = "ShowUI";  // the offer's opening animation
    static constexpr const char* kLightState = "Light";  // lightAnim's highlight
    engine::ComponentRef<engine::Image> rewardImg;       // the offered skin
    engine::ComponentRef<engine::Image> rewardSkinName;  // its name picture
    engine::ComponentRef<engine::Animator> lightAnim;    // the highlight, state kLightState
    int skinIndex = 0;                                   // the offered skin

    // The skin a win offers that raised the level count to `levelNum`: odd counts a body
    // ((L + 1) / 2), even counts a head (L / 2).
    struct Offer {
        int skinIndex;
        bool isHead;
    };
    static Offer OfferAt(int levelNum);
    // Whether the offer follows such a win at all (given a rewarded video is ready): while a
    // skin is left to offer (L <= 38, the last being head 19) and the player does not own it.
    static bool OffersSkinAt(int levelNum);

    // The video button.
    void GetReward();
    // The decline button, and the end of a granted offer.
    void Return();
    // An event of the "ShowUI" animation: the highlight starts.
    void LightAnimPlay();

protected:
    void OnShow() override;
};

}  // namespace game
