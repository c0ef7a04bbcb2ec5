#pragma once
// How far and how long a straight bullet may fly without striking anything: the range of the
// gun it is named after, or 3 s, whichever runs out first. A miss (a pellet over a wall, a shot
// into the sky) then goes back to its pool instead of flying on for ever.
#include <string>
#include <string_view>

namespace game {

class BulletLifetime {
public:
    static constexpr float kMaxSeconds = 3.0f;

    // A new flight: nothing flown yet. The range is looked up at the first step, because the
    // shooter names the bullet only after taking it out of the pool.
    void Restart();
    // Called before each physics step of `seconds` at `speed`: true once the flight has run out
    // (the step is not counted then). `name` is the bullet's name, the member name of its gun,
    // read at the first step only (so a step does not touch the object's name).
    bool Advance(float seconds, float speed, const std::string& name);

    float seconds() const { return seconds_; }
    float distance() const { return distance_; }

private:
    float seconds_ = 0;
    float distance_ = 0;    // path flown, speed by step
    float range_ = -1;      // below 0: not looked up yet
};

// The range in world units (the gun table's Scope) of the gun whose member name is `name`;
// endless when no gun has that name.
float BulletRange(std::string_view name);

}  // namespace game
