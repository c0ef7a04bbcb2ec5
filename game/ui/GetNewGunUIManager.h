#pragma once
// The new-gun offer after each of the first five wins: the gun whose GunType value is the level
// count just reached (the assault rifle after the guide level, ... the grenade launcher after
// the fifth win). The first three came with the win itself and the get button only closes the
// offer; the fourth and fifth are won by a rewarded video, and the offer has a decline button.
// Either way it goes on to the skin offer while a video is ready, else to the start screen.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GunTypes.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace game {

class GetNewGunUIManager : public engine::Component {
public:
    static constexpr const char* kShowState = "NewGunUIShow";  // the offer's opening animation
    static constexpr const char* kLightState = "Light";  // lightAnim's highlight
    std::vector<std::string> btnImg;                  // the get button: [0] plain, [1] with the video sign
    engine::ComponentRef<engine::Image> gunIcon;      // the offered gun
    engine::ComponentRef<engine::Image> gunName;      // its name picture
    engine::ObjectRef noThank;                        // the decline button
    engine::ComponentRef<engine::Image> getGun;       // the get button
    engine::ComponentRef<engine::Animator> lightAnim; // the highlight, state kLightState
    float showtime = 2;
    bool close = false;
    bool canGetReward = false;  // the gun is the player's already: the get button only closes

    // The gun offered after the win that raised the level count to `levelNum`, or none (a
    // count past the fifth win, or a damaged save's).
    static std::optional<GunType> OfferedGunAt(int levelNum);
    // Whether the offered gun comes with the win itself rather than by a video.
    static bool GrantedByTheWin(int levelNum) { return levelNum <= 3; }
    // Whether the offer opens after that win: always for a gun the win grants, while a video
    // is ready for one won by a video.
    static bool OpensAfterWin(int levelNum, bool videoReady) {
        return GrantedByTheWin(levelNum) || (videoReady && OfferedGunAt(levelNum).has_value());
    }

    // An event of the "NewGunUIShow" animation: the buttons are ready; a free gun asks for the
    // gun interstitial here.
    void UnlockGun();
    // The get button.
    void VoideGetGun();
    void NoThanks();
    // Leaves the offer: on to the skin offer while a video is ready and it has a skin to offer,
    // else back to the start screen through the transition.
    void Hide();
    // An event of the "NewGunUIShow" animation: the highlight starts.
    void LightAnimPlay();
    // What Hide() does beyond hiding the offer; the success screen goes this way itself while
    // the main scene holds no offer screen.
    static void GoOn();

protected:
    void OnShow() override;
    void OnFrame() override;

private:
    // Lays the buttons out for what the offer is: free (the gun is owned) or by video.
    void SetUpButtons();
    bool closePending_ = false;  // nothing to offer: go on the next frame
};

}  // namespace game
