/*
 * Switches between two looks by turning one object on and the other off. The setters keep at most
 * one of the two flags true, and each returns early on its own flag, so it can be called
 * repeatedly without restarting an animation.
 */
#include "game/enemies/Selecitem.h"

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
}

void Selecitem::SetCanShoot() {
    // Both flags start false, so the first call to either setter takes effect. Unset objects and
    // missing animators are skipped.
    if (isShoot) return;
    isNoshoot = false;
    isShoot = true;
    if (auto* anim = GetComponent<engine::Animator>()) anim->Play("Select");
    if (noCanShootAim) noCanShootAim->SetActive(false);
    if (canShootAim) {
        canShootAim->SetActive(true);
        if (auto* anim = canShootAim->GetComponent<engine::Animator>()) anim->Play("Check");
    }
}

void Selecitem::SetNoCanShoot() {
    if (isNoshoot) return;
    isNoshoot = true;
    isShoot = false;
    if (auto* anim = GetComponent<engine::Animator>()) anim->Play("Select");
    if (noCanShootAim) noCanShootAim->SetActive(true);
    if (canShootAim) canShootAim->SetActive(false);
}

}  // namespace game
