#pragma once
// The cone of an enemy's sight, drawn on the floor when the player asks to see it (the option
// of the enemies' vision cones; with it off no cone is made). The enemy's vision makes it from
// its `vision_prefab` before its first frame and hands it its reach and opening. Every physics
// step it casts a fan of `rays` rays from the eye over the opening, level with the eye, with the
// vision's own mask (less the character's layer, so the soldier casts no gap in it): each ray
// stops at the first wall, cover or rise of the floor it meets, as the enemy's sight does. The
// fan is laid just above the floor under the enemy, in the colour of its state (the colour-safe
// palette when that option is on too), see-through. The points are sized once, when the cone is
// made; a rebuild takes nothing from the heap. The vision hides the cone when its enemy dies.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/FloorFan.h"
#include "game/enemies/SignPalette.h"

namespace game {

class EnemyVision;

class VisionCone : public engine::Component {
public:
    EnemyVision* target = nullptr;  // the vision that made it
    float vision_angle = 0;
    float vision_range = 0;
    float vision_near_range = 0;
    int rays = 24;        // rays over the opening; the fan has rays + 1 rim points
    float lift = 0.05f;   // above the floor under the enemy
    float alpha = 0.3f;   // how much of the fan's colour covers the floor

    // Casts the rays and lays the fan for where the enemy stands and looks now.
    void Rebuild();
    engine::FloorFan* fan() const { return fan_.get(); }
    // The distance the ray of rim point i went before it stopped (the range when nothing stopped it).
    float reach(size_t i) const;

protected:
    void OnCreate() override;
    void OnStep() override;

private:
    engine::ComponentRef<engine::FloorFan> fan_;
    bool colourSafe_ = false;
};

}  // namespace game
