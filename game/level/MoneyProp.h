#pragma once
// A coin: thrown out of a dying enemy, it lies still for a second, then homes in on the
// character once the character has come within 10 units, passing through walls, and is picked
// up by the character alone.
#include "engine/core/Component.h"

namespace game {

class MoneyProp : public engine::Component {
public:
    bool follow = false;  // homing in on the character
    float time = 0;       // seconds since the coin was last thrown (counted up to just past 1)

    // The burst out of the enemy: a random force, up and to the side, over one step.
    void Jump();

protected:
    void OnFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnTriggerEnter(engine::GameObject& other) override;

private:
    void PickUp(float effectHeight);
};

}  // namespace game
