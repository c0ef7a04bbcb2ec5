#pragma once
// The pointer side of a gun slot: holding the slot of the gun in hand starts the long press
// that empties the magazine into a reload by hand; letting go or leaving ends it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace game {

class GunItem;

class GunItemButton : public engine::Component, public engine::PointerHandler {
public:
    engine::ComponentRef<GunItem> gunItem;  // the GunItem of the parent, taken before the first frame

    void OnPointerDown(const engine::PointerEvent&) override;
    void OnPointerUp(const engine::PointerEvent&) override;
    void OnPointerLeft(const engine::PointerEvent&) override;
    void OnPointerCancel(const engine::PointerEvent&) override;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void EndPress();
};

}  // namespace game
