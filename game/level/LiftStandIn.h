#pragma once
// The character's stand-ins on the lift rides. A ride shows a copy of the character's model:
// the start lift brings one in, the end lift carries one away. Instead of a copy made at each
// ride and destroyed with its mini level, one stand-in per kind of ride is made ahead of play
// and kept, hidden under the level manager between rides, so that boarding a lift copies
// nothing. Each boarding gives it the look a fresh copy of the model would have at that
// moment: which parts are shown (the gun in hand, the worn head and body), their placement and
// colours, and the model animator's controller. Its animator joins and leaves the frame where
// a copy's would (made at the boarding, destroyed with the lift's standing point), so the
// animators advance in the same order as with copies.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// On each lift's standing point "Point_Player": tells the stand-in that rode it that the
// point is gone with its mini level.
class LiftRidePoint : public engine::Component {
protected:
    void OnDestroyed() override;
};

namespace lift_stand_in {

enum class Ride { Arrival, Departure };  // the start lift's, the end lift's

// What the level manager keeps: the stand-ins and the standing point each rides now. One for
// the departures; two for the arrivals, since the next mini level's start lift takes one in the
// frame in which the last one's lift is torn down (a copy would live until then).
struct Kept {
    static constexpr size_t kCount = 3;
    static constexpr Ride kRides[kCount] = {Ride::Departure, Ride::Arrival, Ride::Arrival};
    std::array<engine::ObjectRef, kCount> standIns;
    std::array<engine::ObjectRef, kCount> points;
};

// Makes the stand-ins if there are none yet and readies the standing points of `level` (the
// mini level's build calls it), so that the first rides copy nothing either.
void Prepare(engine::GameObject& level);

// A stand-in for `ride` that rides nothing now, with the model's present look, hidden, under
// the standing point `point` with its local placement left to the caller. Made again only if
// the model's parts no longer match it. Null when the character has no model.
engine::GameObject* Board(engine::GameObject& point, Ride ride);

// Hides the stand-ins and takes them back under the level manager, out of the lifts: called
// before the mini level that holds the lifts is torn down.
void StepOff();

// The standing point `point` is being destroyed: the stand-in that rode it leaves the frame.
void PointGone(const engine::GameObject& point);

}  // namespace lift_stand_in
}  // namespace game
