// The skins screen's turning figure, "UIShowModel", as the main scene holds it: children 0..19
// the bodies by body index and 20..39 the heads by head index, each the soldier's own model of
// that skin part for part, one of each shown: the worn ones, which the skins screen picks
// when the main scene starts (skin 0 of each on a first run); out of the main camera's sight
// on the UI layer, and with nothing the physics could meet. Child 40, "Weapons", holds the
// soldier's six gun models by gun kind, all hidden, each framed whole by the screens' view.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/core/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPart.h"
#include "engine/ui/ModelView.h"
#include "game/core/GunTypes.h"
#include "game/core/GameManager.h"
#include "game/player/SkinController.h"
#include "tests/unit/level/MainSceneFixture.h"

namespace {

using engine::GameObject;

// One drawn part, as a comparable line: name, shape, place, turn, size and colour.
std::string Describe(const GameObject& part) {
    const auto* material = part.GetComponent<engine::Material>();
    const auto* mesh = part.GetComponent<engine::MeshPart>();
    const glm::vec3 p = part.transform().localPosition(), r = part.transform().localEulerAngles(),
                    s = part.transform().localScale();
    const glm::vec4 c = material ? material->color : glm::vec4(-1);
    char line[256];
    std::snprintf(line, sizeof line, "%s shape %d at %.3f %.3f %.3f turned %.1f %.1f %.1f size %.3f %.3f %.3f colour %.3f %.3f %.3f %.3f",
                  part.name().c_str(), mesh ? int(mesh->shape) : 0, p.x, p.y, p.z, r.x, r.y, r.z, s.x, s.y, s.z, c.r, c.g,
                  c.b, c.a);
    return line;
}

std::vector<std::string> PartsOf(const GameObject& model) {
    std::vector<std::string> parts;
    for (size_t i = 0; i < model.childCount(); ++i) parts.push_back(Describe(*model.child(i)));
    return parts;
}

// Anything under `object` (itself included) that the physics would take in.
int PhysicsComponents(const GameObject& object) {
    int n = object.GetComponent<engine::BoxCollider>() || object.GetComponent<engine::SphereCollider>() ||
            object.GetComponent<engine::CapsuleCollider>() || object.GetComponent<engine::RigidBody>();
    for (size_t i = 0; i < object.childCount(); ++i) n += PhysicsComponents(*object.child(i));
    return n;
}

class PreviewModel : public testing_support::MainSceneFixture {};

TEST_F(PreviewModel, HoldsEachBodyThenEachHeadOfTheSoldierWithTheWornOnesShownOutOfTheLevel) {
    GameObject* preview = world->Find("UIShowModel");
    ASSERT_NE(preview, nullptr) << "the main scene has no UIShowModel";
    EXPECT_EQ(preview->parent(), nullptr) << "a root of its own, outside the level";
    EXPECT_EQ(preview->layer(), game::Layer::UI) << "on the layer the main camera leaves out";
    EXPECT_EQ(PhysicsComponents(*preview), 0);
    ASSERT_EQ(preview->childCount(), 41u);

    GameObject* player = game::GameManager::GetInstance().Player.get();
    ASSERT_NE(player, nullptr);
    GameObject* soldier = player->Find("Model");
    ASSERT_NE(soldier, nullptr);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE("child " + std::to_string(i));
        const GameObject& child = *preview->child(size_t(i));
        const bool body = i < 20;
        const int index = body ? i : i - 20;
        EXPECT_EQ(child.name(), (body ? "Body" : "Head") + std::to_string(index));
        EXPECT_EQ(child.activeSelf(), index == 0) << "only the worn body and head, skin 0 on a first run";
        EXPECT_GT(child.childCount(), 0u) << "a skin with nothing to draw";
        for (size_t k = 0; k < child.childCount(); ++k)
            EXPECT_NE(child.child(k)->GetComponent<engine::Material>(), nullptr) << child.child(k)->name();
        // The same parts as the soldier wears for that index, so the preview shows what he will look like.
        const std::string worn = body ? game::SkinController::BodyModelName(index) : game::SkinController::HeadModelName(index);
        const GameObject* model = soldier->Find(worn);
        ASSERT_NE(model, nullptr) << worn;
        EXPECT_EQ(PartsOf(child), PartsOf(*model)) << "differs from the soldier's " << worn;
    }
}

// The gun holder: the six guns the soldier fires, by GunType value, hidden, part for part his;
// each, however the view turns the figure, inside the frame of the view's default camera, and
// no speck in it.
TEST_F(PreviewModel, HoldsTheSoldiersSixGunsHiddenAndFramedByTheView) {
    GameObject* preview = world->Find("UIShowModel");
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->childCount(), 41u);
    const GameObject& holder = *preview->child(40);
    EXPECT_EQ(holder.name(), "Weapons");
    ASSERT_EQ(holder.childCount(), 6u);
    const GameObject* hand = game::GameManager::GetInstance().Player->Find("Model/RightHand");
    ASSERT_NE(hand, nullptr);
    // The default camera, in the figure's own space, and the skins screen's frame (720 x 700).
    const engine::ModelView view;
    const glm::mat4 camera = glm::perspective(glm::radians(view.fieldOfView), 720.0f / 700.0f, 0.1f, 20.0f) *
                             glm::lookAt(glm::vec3(0, view.height, view.distance), glm::vec3(0, view.aimHeight, 0),
                                         glm::vec3(0, 1, 0));
    const glm::mat4 toFigure = glm::inverse(preview->transform().localToWorld());
    for (int g = 0; g < 6; ++g) {
        const std::string name(game::GunTypeName(static_cast<game::GunType>(g)));
        SCOPED_TRACE(name);
        const GameObject& gun = *holder.child(size_t(g));
        EXPECT_EQ(gun.name(), name);
        EXPECT_FALSE(gun.activeSelf());
        const GameObject* held = hand->Find(name);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(PartsOf(gun), PartsOf(*held)) << "differs from the soldier's " << name;
        float widest = 0;
        for (float turn = 0; turn < 360; turn += 15) {
            const glm::mat4 turned = glm::rotate(glm::mat4(1), glm::radians(turn), glm::vec3(0, 1, 0));
            for (size_t k = 0; k < gun.childCount(); ++k)
                for (int c = 0; c < 8; ++c) {
                    const glm::vec3 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
                    const glm::vec4 clip = camera * turned * toFigure * gun.child(k)->transform().localToWorld() *
                                           glm::vec4(corner, 1);
                    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
                    widest = std::max({widest, std::abs(ndc.x), std::abs(ndc.y)});
                }
        }
        EXPECT_LT(widest, 0.95f) << "leaves the frame";
        EXPECT_GT(widest, 0.25f) << "too small to read";
    }
}

}  // namespace
