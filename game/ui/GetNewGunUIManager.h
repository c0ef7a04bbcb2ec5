#pragma once
// The new-gun offer after a win. PENDING: the offer's screen (the gun's picture and name, the
// get and no-thanks buttons, the video for the fourth and fifth guns) is not built yet; until
// it is, the offer closes itself the frame after it opens, as its no-thanks button would.
#include "engine/core/Component.h"

namespace game {

class GetNewGunUIManager : public engine::Component {
public:
    // Leaves the offer: on to the skin offer while a video is ready and it has a skin to offer,
    // else back to the start screen through the transition.
    void Hide();
    void NoThanks();
    // What Hide() does beyond hiding the offer; the success screen goes this way itself while
    // the main scene holds no offer screen.
    static void GoOn();

protected:
    void OnShow() override { closePending_ = true; }
    void OnFrame() override;

private:
    bool closePending_ = false;
};

}  // namespace game
