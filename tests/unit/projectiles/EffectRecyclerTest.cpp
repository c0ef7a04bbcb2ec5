// Effect copies that nothing pools: each ends itself once its particles are spent, and the
// recycler hands a finished copy out again before it makes a new one.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/World.h"
#include "engine/effects/EffectRecycler.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/SelfEndingEffect.h"

namespace {

using engine::EffectRecycler;
using engine::GameObject;

// Spawns effect copies into a bare world, advances its time by hand, and checks when a copy hides
// itself and which object the next Spawn returns. A finished copy is not destroyed: it stays
// inactive until Spawn gives it a new parent and place and starts it over. Copies belong to the
// template they were made from, so the tests pass the same template object again to get one back.
// CopyCount tells reuse from a new copy.
class Recycler : public ::testing::Test {
protected:
    const GameObject& Template(const char* json) {
        auto t = engine::TemplateLoader::FromText(json, "effect.json", world.resources());
        EXPECT_TRUE(t.ok()) << (t.ok() ? "" : t.error());
        // The fixture owns the template until the test ends. The reference handed out stays valid
        // when the vector grows, because only the pointers move, not the objects.
        templates.push_back(std::move(t.value()));
        return *templates.back();
    }
    // A burst of 0.3 s with a 0.5 s tail on a child.
    const GameObject& Burst() {
        return Template(R"({"name":"Burst","components":[
            {"type":"ParticleSystem","duration":0.3,"playOnShow":true},{"type":"SelfEndingEffect"}],
            "children":[{"name":"Tail","components":[{"type":"ParticleSystem","duration":0.5,"playOnShow":true}]}]})");
    }
    void Seconds(float s) {
        // The small margin keeps rounding in the summed steps from adding a frame: 0.4 s is meant
        // to be exactly 20 frames of 0.02 s.
        for (float t = 0; t < s - 1e-4f; t += 0.02f) world.Frame(0.02f);
    }
    EffectRecycler& recycler() { return EffectRecycler::Of(world); }

    engine::World world{engine::WorldSettings{}};
    // Declared after `world` and so destroyed before it, while the resources the templates were
    // loaded with still exist.
    std::vector<std::unique_ptr<GameObject>> templates;
};

TEST_F(Recycler, ACopyEndsWhenItsLastSystemStopsAndIsHandedOutAgainInPlace) {
    const GameObject& burst = Burst();
    GameObject& parent = world.CreateObject("Effects");
    GameObject* first = recycler().Spawn(burst, &parent, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), &parent);
    EXPECT_TRUE(first->activeInHierarchy());

    // Between the two durations: the parent's 0.3 s are over and the child's 0.5 s are not. The
    // next 0.2 s bring the total to 0.6 s, past both.
    Seconds(0.4f);
    EXPECT_TRUE(first->activeSelf()) << "the tail still plays after the burst has stopped";
    Seconds(0.2f);
    EXPECT_FALSE(first->activeSelf()) << "all particles spent: the copy hides itself";

    GameObject& elsewhere = world.CreateObject("Other");
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Parent, position and rotation all differ from the first call, so anything left over from the
    // earlier use would show.
    GameObject* again = recycler().Spawn(burst, &elsewhere, {7, 0, -2}, turned);
    EXPECT_EQ(again, first) << "a finished copy is reused";
    EXPECT_EQ(again->parent(), &elsewhere);
    EXPECT_NEAR(glm::distance(again->transform().position(), glm::vec3(7, 0, -2)), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(again->transform().rotation(), turned)), 1.0f, 1e-5f);
    auto* tail = again->Find("Tail")->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(tail->isPlaying()) << "shown again, its systems start over";
    EXPECT_EQ(recycler().CopyCount(burst), 1u);
}

TEST_F(Recycler, CopiesStillPlayingAreNotTakenAndKindsAreKeptApart) {
    const GameObject& burst = Burst();
    const GameObject& flash = Template(R"({"name":"Flash","components":[
        {"type":"ParticleSystem","duration":0.1,"playOnShow":true},{"type":"SelfEndingEffect"}]})");
    GameObject* a = recycler().Spawn(burst, nullptr, {}, glm::quat(1, 0, 0, 0));
    GameObject* b = recycler().Spawn(burst, nullptr, {}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(a, b) << "both play at once";
    Seconds(0.2f);
    GameObject* f = recycler().Spawn(flash, nullptr, {}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(f, a);
    EXPECT_NE(f, b);
    EXPECT_EQ(f->name(), "Flash");
    // By now the bursts have run for 0.8 s and the flash for 0.6 s, so all three copies are
    // finished. The next Spawn could take any of them and has to choose the flash.
    Seconds(0.6f);
    EXPECT_EQ(recycler().Spawn(flash, nullptr, {}, glm::quat(1, 0, 0, 0)), f);
    EXPECT_EQ(recycler().CopyCount(burst), 2u);
    EXPECT_EQ(recycler().CopyCount(flash), 1u);
}

TEST_F(Recycler, ATemplateWithoutAnEndStillEndsAndAHiddenLiveSourceIsCopiedShown) {
    // A live, hidden part of another object used as the template, with no SelfEndingEffect:
    // the way a grenade carries its explosion.
    GameObject& owner = world.CreateObject("Grenade");
    GameObject& part = world.CreateObject("Explosion", &owner);
    part.AddComponent<engine::ParticleSystem>().duration = 0.2f;
    part.GetComponent<engine::ParticleSystem>()->playOnShow = true;
    part.SetActive(false);

    // The source is inactive and has no SelfEndingEffect. The copy must not inherit the hidden
    // state, and the recycler has to add the missing component, or the copy would never become
    // free again.
    GameObject* copy = recycler().Spawn(part, nullptr, {}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(copy->GetComponent<engine::SelfEndingEffect>()) << "every copy ends itself";
    Seconds(0.3f);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(recycler().Spawn(part, nullptr, {}, glm::quat(1, 0, 0, 0)), copy);
}

TEST_F(Recycler, CopiesDestroyedWithTheirParentAreForgotten) {
    const GameObject& burst = Burst();
    GameObject& level = world.CreateObject("Level");
    recycler().Spawn(burst, &level, {}, glm::quat(1, 0, 0, 0));
    // Lets the copy finish first, so the one destroyed with the level is idle and would be the
    // next to be handed out.
    Seconds(0.6f);
    world.Destroy(&level);
    // If the recycler still counted the destroyed copy, the next Spawn could return an object that
    // no longer exists.
    EXPECT_EQ(recycler().CopyCount(burst), 0u);
    GameObject* fresh = recycler().Spawn(burst, nullptr, {}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->activeInHierarchy());
}

TEST_F(Recycler, OnePerWorldSurvivingSceneLoads) {
    EffectRecycler& r = recycler();
    EXPECT_EQ(&EffectRecycler::Of(world), &r);
    // The new scene holds only a room, so the recycler found by name after the load must be the
    // one that was there before.
    const GameObject& scene = Template(R"({"name":"Scene","children":[{"name":"Room"}]})");
    world.LoadScene(scene);
    EXPECT_EQ(&EffectRecycler::Of(world), &r);
    EXPECT_TRUE(world.Find("EffectRecycler"));
}

}  // namespace
