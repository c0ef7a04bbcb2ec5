#pragma once
// The character's looks: the model carries every head and body as hidden children and every
// gun model under the right hand; this shows the head and body the saved progress names, the
// gun in hand, and turns the hit flash of the skin materials on and off.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
}

namespace game {

class SkinController : public engine::Component {
public:
    engine::ObjectRef LeftgunType;   // left-hand holder; not used
    engine::ObjectRef RightgunType;  // right-hand holder: one gun model per GunType name
    std::map<std::string, engine::ObjectRef, std::less<>> bodyType;
    std::map<std::string, engine::ObjectRef, std::less<>> headType;
    engine::ObjectRef body;  // the body model shown
    engine::ObjectRef head;  // the head model shown
    bool hitMaterials = false;  // the flash is on

    // Model names: index 0..8 -> "Body01".."Body09", 9 and up -> "Body10"...
    static std::string BodyModelName(int bodyIndex);
    static std::string HeadModelName(int headIndex);

    void SetBody();
    void SetHead();
    void ChangeGun();
    // "_GitHitSW" = num on the materials of the body and the head shown (1 flash, 0 normal).
    void ChangeSkinMetarials(int num);
    void ChangeSkin() {}

protected:
    void OnCreate() override;

private:
    static constexpr size_t kMaterialsMadeRoomFor = 32;  // more than any body or head has parts
    void SetFlash(engine::GameObject* model, float value);
    std::vector<engine::Material*> materialScratch_;
};

}  // namespace game
