#pragma once
// The skin offer after a win. PENDING: the offer's screen (the skin's picture and name, the
// video button, the highlight) is not built yet; until it is, the offer closes itself the
// frame after it opens, as its decline button would.
#include "engine/core/Component.h"

namespace game {

class GetSkinManager : public engine::Component {
public:
    // Leaves the offer: back to the start screen through the transition.
    void Return();
    // What Return() does beyond hiding the offer and the click; used while the main scene
    // holds no offer screen.
    static void GoOn();

protected:
    void OnShow() override { closePending_ = true; }
    void OnFrame() override;

private:
    bool closePending_ = false;
};

}  // namespace game
