#pragma once
// In a replay there is no built-in player to say what it bought: this watches the weapons
// screen's upgrade panel instead, and keeps each step bought on it (the gun's upgrade level or
// break-throughs went up from one frame to the next) with what the balances went down by, as
// the built-in player's own list has them (the report's `purchases` and `spent`).
#include <string>
#include <vector>

#include "app/GunShopper.h"

namespace app {

class ReplayPurchaseWatch {
public:
    // Called after every frame.
    void AfterFrame();
    const std::vector<GunPurchase>& purchases() const { return purchases_; }

private:
    std::vector<GunPurchase> purchases_;
    bool watching_ = false;  // the panel was shown after the last frame, for gun `gun_`
    std::string gun_;
    int level_ = 0, breaks_ = 0, money_ = 0, diamonds_ = 0;
};

}  // namespace app
