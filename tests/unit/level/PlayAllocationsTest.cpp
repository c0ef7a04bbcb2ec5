// What play asks for once a mini level is built takes nothing from the heap: the pools' warmed
// copies, the lifts' stand-ins for the character's model, the controllers a gun change or a
// boss's rage swaps in.
#include <cmath>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/level/LiftStandIn.h"
#include "game/level/MapManager.h"
#include "unit/level/MainSceneFixture.h"
#include "unit/support/HeapAllocations.h"

namespace {

using game::GunBulletImpactType;
using game::GunFireFxType;
using game::GunType;
using game::MapManager;

using PlayAllocations = testing_support::MainSceneFixture;

TEST_F(PlayAllocations, ImpactsBulletsFlashesCoinsAndPickupEffectsComeFromWarmedCopies) {
    MapManager& map = *MapManager::instance;
    const size_t bulletChildren = map.bulletParent->childCount();
    const size_t propChildren = map.propParent->childCount();
    const uint64_t before = tests::HeapAllocations();
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(map.GetBulletImpact(static_cast<GunBulletImpactType>(i % 5), {0, 1, 0}, glm::quat(1, 0, 0, 0)), nullptr);
        ASSERT_NE(map.GetBullet(static_cast<GunType>(i), {0, 1, 0}, {0, 0, 0}), nullptr);
        ASSERT_NE(map.GetBulletFire(static_cast<GunFireFxType>(i % 4), {0, 1, 0}, {0, 0, 0}), nullptr);
        ASSERT_NE(map.GetFx("Fx", {0, 1, 0}, {0, 0, 0}), nullptr);
    }
    EXPECT_EQ(tests::HeapAllocations() - before, 0u);
    EXPECT_EQ(map.bulletParent->childCount(), bulletChildren) << "no copy was made";
    EXPECT_EQ(map.propParent->childCount(), propChildren);
}

// Walks two trees side by side: shown parts, placement, colours and the animator's controller.
void ExpectSameLook(const engine::GameObject& copy, const engine::GameObject& standIn) {
    SCOPED_TRACE(copy.name());
    ASSERT_EQ(copy.childCount(), standIn.childCount());
    EXPECT_EQ(copy.name(), standIn.name());
    EXPECT_EQ(copy.activeSelf(), standIn.activeSelf());
    if (copy.parent() && standIn.parent() && copy.parent()->parent() && standIn.parent()->parent()) {
        // A copy's placement goes through a rounding or two; the stand-in takes the model's own.
        EXPECT_LT(glm::length(copy.transform().localPosition() - standIn.transform().localPosition()), 1e-5f);
        EXPECT_GT(std::abs(glm::dot(copy.transform().localRotation(), standIn.transform().localRotation())), 1 - 1e-5f);
    }
    if (const auto* m = copy.GetComponent<engine::Material>()) {
        ASSERT_NE(standIn.GetComponent<engine::Material>(), nullptr);
        EXPECT_EQ(m->color, standIn.GetComponent<engine::Material>()->color);
    }
    if (const auto* a = copy.GetComponent<engine::Animator>()) {
        ASSERT_NE(standIn.GetComponent<engine::Animator>(), nullptr);
        EXPECT_EQ(a->controllerPath(), standIn.GetComponent<engine::Animator>()->controllerPath());
    }
    for (size_t i = 0; i < copy.childCount(); ++i) ExpectSameLook(*copy.child(i), *standIn.child(i));
}

TEST_F(PlayAllocations, BoardingALiftCopiesNothingAndTheStandInLooksAsACopyWould) {
    game::GameManager& gm = *game::GameManager::instance;
    engine::GameObject* model = gm.Player->Find("Model");
    ASSERT_NE(model, nullptr);
    // A look to take over: another gun's controller, a part shown or hidden, a colour.
    gm.ChangePlayerAnimatorController(static_cast<int>(GunType::SniperRifleDefault));
    engine::GameObject* part = model->child(1);
    part->SetActive(!part->activeSelf());
    std::vector<engine::Material*> materials;
    model->GetComponentsInChildren(materials, true);
    ASSERT_FALSE(materials.empty());
    materials[0]->color = glm::vec4(0.2f, 0.4f, 0.6f, 1.0f);

    engine::GameObject* point = MapManager::instance->end->FindInDescendants("Point_Player");
    ASSERT_NE(point, nullptr);
    const uint64_t before = tests::HeapAllocations();
    engine::GameObject* standIn = game::lift_stand_in::Board(*point, game::lift_stand_in::Ride::Departure);
    ASSERT_NE(standIn, nullptr);
    standIn->SetActive(true);
    EXPECT_EQ(tests::HeapAllocations() - before, 0u);

    EXPECT_EQ(standIn->parent(), point);
    engine::GameObject* copy = world->Instantiate(*model, point);
    copy->SetActive(true);
    ExpectSameLook(*copy, *standIn);
    EXPECT_TRUE(standIn->GetComponent<engine::Animator>()->hasController()) << "its animator plays";
}

TEST_F(PlayAllocations, AGunChangeAndABossRageSwapControllersWithoutParsing) {
    game::GameManager& gm = *game::GameManager::instance;
    ASSERT_FALSE(gm.EnemyList.empty());
    const uint64_t before = tests::HeapAllocations();
    for (size_t gun = 0; gun < gm.gunAnimtors.size(); ++gun) gm.ChangePlayerAnimatorController(static_cast<int>(gun));
    // The boss's second phase swaps in controller 5; any enemy is prepared for every gun.
    for (engine::ObjectRef& ref : gm.EnemyList)
        if (auto* enemy = ref ? ref->GetComponent<game::Enemy>() : nullptr) enemy->ChangeAnimatorController(5);
    EXPECT_EQ(tests::HeapAllocations() - before, 0u);
    EXPECT_EQ(gm.Player->Find("Model")->GetComponent<engine::Animator>()->controllerPath(), gm.gunAnimtors.back());
}

}  // namespace
