/*
 * Dresses the character from the saved progress and flashes what he wears. Creation sorts the
 * model's direct children into body and head maps by name; the setters then look up the name built
 * from the saved index and swap the visible model. The gun is chosen by comparing child names
 * under the right hand instead of through a map. The setters read GameData when called, so they
 * must be called again after the saved choice changes. The hit flash reaches just the body and
 * head currently worn.
 */
#include "game/player/SkinController.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/core/GameData.h"
#include "game/core/GameLook.h"
#include "game/player/MoveController.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<SkinController>("SkinController")
                            .Field("LeftgunType", &SkinController::LeftgunType)
                            .Field("RightgunType", &SkinController::RightgunType)
                            .Method("SetBody", &SkinController::SetBody)
                            .Method("SetHead", &SkinController::SetHead)
                            .Method("ChangeGun", &SkinController::ChangeGun)
                            .Method("ChangeSkinMetarials", &SkinController::ChangeSkinMetarials)
                            .NeedsChild(MoveController::kModel);

// Saved indices count from 0 and model names from 1: "Head" with index 4 gives n = 5 and "Head05".
std::string ModelName(const char* prefix, int index) {
    const int n = index + 1;
    return std::string(prefix) + (n <= 9 ? "0" : "") + std::to_string(n);
}

// Hides the model shown (if any), shows the one named and keeps it.
void Wear(engine::ObjectRef& shown, const std::map<std::string, engine::ObjectRef, std::less<>>& models,
          const std::string& name) {
    // Hiding comes before the lookup, so an unknown name leaves nothing shown and an empty
    // reference, which SetFlash accepts. Wearing the same model again hides it and shows it once
    // more.
    if (engine::GameObject* old = shown.get()) old->SetActive(false);
    auto it = models.find(name);
    shown = it == models.end() ? engine::ObjectRef() : it->second;
    if (engine::GameObject* now = shown.get()) now->SetActive(true);
}
}  // namespace

std::string SkinController::BodyModelName(int bodyIndex) { return ModelName("Body", bodyIndex); }
std::string SkinController::HeadModelName(int headIndex) { return ModelName("Head", headIndex); }

void SkinController::OnCreate() {
    if (engine::GameObject* model = gameObject().Find(MoveController::kModel)) {
        for (size_t i = 0; i < model->childCount(); ++i) {
            engine::GameObject* part = model->child(i);
            const std::string& name = part->name();
            // emplace keeps the first part when two share a name. The key is the full child name,
            // so it must equal the built name exactly to be found later.
            if (name.find("Body") != std::string::npos) bodyType.emplace(name, part);
            if (name.find("Head") != std::string::npos) headType.emplace(name, part);
        }
    }
    SetBody();
    SetHead();
    // Each gun in hand is shown once now, while the scene loads, so that its parts are made
    // then and not at the first switch to it in a fight; ChangeGun then keeps the one in hand.
    if (engine::GameObject* hand = RightgunType.get())
        for (size_t i = 0; i < hand->childCount(); ++i) hand->child(i)->SetActive(true);
    ChangeGun();
    // Room made now spares the flashes an allocation in a fight, as long as a model has no more
    // than 32 materials.
    materialScratch_.reserve(kMaterialsMadeRoomFor);
}

void SkinController::SetBody() { Wear(body, bodyType, BodyModelName(GameData::GetInstance().BodyIndex())); }
void SkinController::SetHead() { Wear(head, headType, HeadModelName(GameData::GetInstance().HeadIndex())); }

void SkinController::ChangeGun() {
    engine::GameObject* hand = RightgunType.get();
    if (!hand) return;
    const std::string& inHand = GameData::GetInstance().UseGunName();
    // If no child bears the name of the gun in use, the hand ends up empty.
    for (size_t i = 0; i < hand->childCount(); ++i) hand->child(i)->SetActive(hand->child(i)->name() == inHand);
}

void SkinController::ChangeSkinMetarials(int num) {
    hitMaterials = num != 0;
    SetFlash(body.get(), static_cast<float>(num));
    SetFlash(head.get(), static_cast<float>(num));
}

void SkinController::SetFlash(engine::GameObject* model, float value) {
    if (!model) return;
    // clear() keeps the vector's capacity, so the same storage serves the body, the head and later
    // flashes.
    materialScratch_.clear();
    model->GetComponentsInChildren(materialScratch_, true);
    for (engine::Material* m : materialScratch_) m->SetFloat(kHitFlashProperty, value);
}

}  // namespace game
