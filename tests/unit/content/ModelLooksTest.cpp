// The game's models as templates: the soldier's heads, bodies and guns can be told apart by
// shape and by colour, nothing he wears is red, the enemy kinds differ in outline, the part
// counts stay small enough for a busy fight, and the end lift's closed doors can be seen.
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPart.h"

namespace {

struct Part {
    engine::MeshShape shape;
    glm::vec3 size;    // the part's scale in the model's frame
    glm::vec3 colour;  // rgb
};

// The drawn parts under `object` (itself included); hidden objects count when `hiddenToo`.
void CollectParts(const engine::GameObject& object, glm::vec3 scale, bool hiddenToo, std::vector<Part>& out) {
    if (!hiddenToo && !object.activeSelf()) return;
    scale *= object.transform().localScale();
    if (const auto* material = object.GetComponent<engine::Material>()) {
        const auto* mesh = object.GetComponent<engine::MeshPart>();
        out.push_back({mesh ? mesh->shape : engine::MeshShape::Box, scale, glm::vec3(material->color)});
    }
    for (size_t i = 0; i < object.childCount(); ++i) CollectParts(*object.child(i), scale, hiddenToo, out);
}

std::vector<Part> PartsOf(const engine::GameObject& model, bool hiddenToo = true) {
    std::vector<Part> parts;
    CollectParts(model, glm::vec3(1), hiddenToo, parts);
    return parts;
}

// A part of `a` with no part of the same shape and nearly the same size in `b`.
bool HasUnmatchedShape(const std::vector<Part>& a, const std::vector<Part>& b) {
    return std::any_of(a.begin(), a.end(), [&](const Part& p) {
        return std::none_of(b.begin(), b.end(), [&](const Part& q) {
            const glm::vec3 d = glm::abs(p.size - q.size);
            return p.shape == q.shape && std::max({d.x, d.y, d.z}) <= 0.03f;
        });
    });
}
bool ShapesDiffer(const std::vector<Part>& a, const std::vector<Part>& b) {
    return HasUnmatchedShape(a, b) || HasUnmatchedShape(b, a);
}

// A colour of `a` clearly away from every colour of `b`.
bool HasUnmatchedColour(const std::vector<Part>& a, const std::vector<Part>& b) {
    return std::any_of(a.begin(), a.end(), [&](const Part& p) {
        return std::none_of(b.begin(), b.end(), [&](const Part& q) { return glm::length(p.colour - q.colour) <= 0.12f; });
    });
}
bool ColoursDiffer(const std::vector<Part>& a, const std::vector<Part>& b) {
    return HasUnmatchedColour(a, b) || HasUnmatchedColour(b, a);
}

// Red reads as a foe: a strong red channel well above both others.
bool IsRed(const glm::vec3& c) { return c.r > 0.45f && c.r > 1.6f * c.g && c.r > 1.6f * c.b; }

class ModelLooks : public testing::Test {
protected:
    ModelLooks() : world(Settings()) {}
    static engine::WorldSettings Settings() {
        engine::WorldSettings settings;
        settings.contentRoot = STILLFIRE_CONTENT_DIR;
        return settings;
    }
    const engine::GameObject& Template(const char* path) {
        auto loaded = world.resources().LoadTemplate(path);
        EXPECT_TRUE(loaded.ok()) << loaded.error();
        if (!loaded.ok()) throw std::runtime_error(loaded.error());
        return **loaded;
    }
    static const engine::GameObject& Child(const engine::GameObject& parent, const std::string& path) {
        const engine::GameObject* found = parent.Find(path);
        if (!found) throw std::runtime_error(parent.name() + " has no " + path);
        return *found;
    }

    struct Named {
        std::string name;
        std::vector<Part> parts;
    };
    // Every two of `models` differ in shape and in colour.
    static void ExpectPairwiseDistinct(const std::vector<Named>& models, bool byColourToo = true) {
        for (size_t i = 0; i < models.size(); ++i)
            for (size_t j = i + 1; j < models.size(); ++j) {
                EXPECT_TRUE(ShapesDiffer(models[i].parts, models[j].parts))
                    << models[i].name << " and " << models[j].name << " have the same outline";
                if (byColourToo) {
                    EXPECT_TRUE(ColoursDiffer(models[i].parts, models[j].parts))
                        << models[i].name << " and " << models[j].name << " have the same colours";
                }
            }
    }
    static size_t MaxParts(const std::vector<Named>& models) {
        size_t most = 0;
        for (const Named& m : models) most = std::max(most, m.parts.size());
        return most;
    }

    engine::World world;
};

TEST_F(ModelLooks, TheSoldiersHeadsBodiesAndGunsAreEachTheirOwnAndNeverRed) {
    const engine::GameObject& model = Child(Template("Player"), "Model");
    std::vector<Named> heads, bodies, guns;
    char name[8];
    for (int i = 1; i <= 20; ++i) {
        std::snprintf(name, sizeof name, "Head%02d", i);
        heads.push_back({name, PartsOf(Child(model, name))});
        std::snprintf(name, sizeof name, "Body%02d", i);
        bodies.push_back({name, PartsOf(Child(model, name))});
    }
    const engine::GameObject& hand = Child(model, "RightHand");
    for (size_t i = 0; i < hand.childCount(); ++i) guns.push_back({hand.child(i)->name(), PartsOf(*hand.child(i))});
    ASSERT_EQ(guns.size(), 6u);
    // The seventh gun is carried by the enemies only.
    guns.push_back({"MiniGunDefault", PartsOf(Child(Template("Enemies/MiniGun"), "GunHolder/MiniGunDefault"))});

    for (const auto* group : {&heads, &bodies, &guns})
        for (const Named& m : *group) EXPECT_GE(m.parts.size(), 2u) << m.name << " is drawn with hardly any parts";
    ExpectPairwiseDistinct(heads);
    ExpectPairwiseDistinct(bodies);
    ExpectPairwiseDistinct(guns);

    for (const auto* group : {&heads, &bodies, &guns})
        for (const Named& m : *group)
            for (const Part& p : m.parts)
                EXPECT_FALSE(IsRed(p.colour)) << m.name << " has a red part (" << p.colour.r << ", " << p.colour.g
                                              << ", " << p.colour.b << ")";

    // One skin on screen: a head, a body and the gun in hand.
    EXPECT_LE(MaxParts(heads) + MaxParts(bodies) + MaxParts({guns.begin(), guns.end() - 1}), 25u);
}

TEST_F(ModelLooks, EnemyKindsDifferInOutlineAndStaySmall) {
    const char* kinds[] = {"Melee", "Pistol", "SMG", "AssaultRifle", "Sniper", "HuntingRifle", "Grenadier", "MiniGun",
                           "Boss"};
    std::vector<Named> shown;
    for (const char* kind : kinds) {
        const engine::GameObject& enemy = Template((std::string("Enemies/") + kind).c_str());
        // What is drawn of a fresh enemy: the model and the gun in the holder.
        std::vector<Part> parts = PartsOf(Child(enemy, "Model"), false);
        const std::vector<Part> gun = PartsOf(Child(enemy, "GunHolder"), false);
        parts.insert(parts.end(), gun.begin(), gun.end());
        EXPECT_LE(parts.size(), 12u) << kind;
        EXPECT_GE(parts.size(), 6u) << kind << " is hardly more than a block";
        for (const Part& p : parts)
            EXPECT_TRUE(p.size.x > 0 && p.size.y > 0 && p.size.z > 0) << kind << " has a flat or empty part";
        shown.push_back({kind, std::move(parts)});
    }
    // Colour is shared on purpose (the foes' red-orange); the outline must tell them apart.
    ExpectPairwiseDistinct(shown, false);
}

// The end lift's door collider stands where the doors close; a door drawn inside it would not
// show, so each closed door's front face must stand out of the collider's.
TEST_F(ModelLooks, TheEndLiftsClosedDoorsShowInFrontOfTheirColliderAndItsArrowIsGreen) {
    const engine::GameObject& lift = Template("Lifts/EndLift");
    const auto* blocker = lift.GetComponent<engine::BoxCollider>();
    ASSERT_NE(blocker, nullptr);
    const float colliderFront = blocker->center.z - blocker->size.z / 2;  // the doors face -z
    for (const char* name : {"Door_L", "Door_R"}) {
        const engine::GameObject& door = Child(lift, std::string("SM_Env_End_01/Cabin/") + name);
        float front = 1e9f;
        for (size_t i = 0; i < door.childCount(); ++i) {
            const engine::Transform& t = door.child(i)->transform();
            if (door.child(i)->GetComponent<engine::Material>())
                front = std::min(front, door.transform().localPosition().z + t.localPosition().z - t.localScale().z / 2);
        }
        EXPECT_LT(front, colliderFront - 0.005f) << name << " is hidden in the door collider";
    }
    const std::vector<Part> arrow = PartsOf(Child(lift, "SM_Env_End_01/Arrow"));
    ASSERT_FALSE(arrow.empty());
    for (const Part& p : arrow) EXPECT_TRUE(p.colour.g > 0.8f && p.colour.r < 0.4f && p.colour.b < 0.5f);
}

}  // namespace
