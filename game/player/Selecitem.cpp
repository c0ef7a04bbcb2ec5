/*
 * Switches an aim tag between its two looks by toggling two marker objects and playing animator
 * states. Both flags start false, so the first call of either setter gets through; after it one
 * flag is true and the other false, and a repeated call returns at once. Callers may therefore set
 * the look on each targeting pass without restarting the animation.
 */
#include "game/player/Selecitem.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<Selecitem>("Selecitem")
                            .Field("canShootAim", &Selecitem::canShootAim)
                            .Field("noCanShootAim", &Selecitem::noCanShootAim)
                            .Method("SetCanShoot", &Selecitem::SetCanShoot)
                            .Method("SetNoCanShoot", &Selecitem::SetNoCanShoot);

void PlayOn(engine::GameObject* o, const char* state) {
    if (!o) return;
    if (auto* anim = o->GetComponent<engine::Animator>()) anim->Play(state);
}
}  // namespace

void Selecitem::SetCanShoot() {
    if (isShoot) return;
    isNoshoot = false;
    isShoot = true;
    PlayOn(&gameObject(), "Select");
    if (engine::GameObject* no = noCanShootAim.get()) no->SetActive(false);
    if (engine::GameObject* can = canShootAim.get()) {
        can->SetActive(true);
        PlayOn(can, "Check");
    }
}

void Selecitem::SetNoCanShoot() {
    if (isNoshoot) return;
    isNoshoot = true;
    isShoot = false;
    PlayOn(&gameObject(), "Select");
    // A marker left unassigned is skipped; the flags and "Select" change all the same.
    if (engine::GameObject* no = noCanShootAim.get()) no->SetActive(true);
    if (engine::GameObject* can = canShootAim.get()) can->SetActive(false);
}

}  // namespace game
