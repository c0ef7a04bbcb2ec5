// A material's hit flash is the float the scene look names, found once and found again when
// the look or the floats change.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/SceneLook.h"

namespace {

TEST(MaterialFlash, FollowsTheLooksFlashFloatAndFloatsAddedLater) {
    const engine::SceneLook saved = engine::CurrentSceneLook();
    engine::World world{engine::WorldSettings{}};
    engine::Material& m = world.CreateObject("Part").AddComponent<engine::Material>();
    engine::SceneLook look = saved;
    look.flashProperty = "_Flash";
    engine::SetSceneLook(look);
    EXPECT_EQ(m.Flash(), 0.0f) << "no such float yet";
    m.SetFloat("_Other", 0.25f);
    m.SetFloat("_Flash", 0.5f);
    EXPECT_EQ(m.Flash(), 0.5f) << "a float added after a first look is found";
    m.SetFloat("_Flash", 1.0f);
    EXPECT_EQ(m.Flash(), 1.0f);
    look.flashProperty = "_Other";  // another look names another float
    engine::SetSceneLook(look);
    EXPECT_EQ(m.Flash(), 0.25f);
    look.flashProperty.clear();
    engine::SetSceneLook(look);
    EXPECT_EQ(m.Flash(), 0.0f);
    engine::SetSceneLook(saved);
}

}  // namespace
