#pragma once
// The hit-point record of the character and of every enemy.
namespace game {

struct PlayerProperties {
    float Hp = 0;         // current hit points; never below 0 for the character
    float MaxHp = 0;
    float BeforHp = 0;    // the trailing bar's value
    bool isDeath = false;
    int DisHp = 0;        // damage taken since the last set-up; the trailing bar's drain per second

    void Init(float maxHp) {
        DisHp = 0;
        Hp = MaxHp = BeforHp = maxHp;
        isDeath = false;
    }
};

}  // namespace game
