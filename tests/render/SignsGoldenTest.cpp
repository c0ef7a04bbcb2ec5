// The player's sign options as a player sees them, in level 2: the colour-safe state signs over
// enemies (a blue eye over a patroller, an amber "!" over an alerted enemy), the colour-safe
// off-screen arrows, and the vision cones on the floor with a wall cutting one. Beside them, the
// check that the colour-safe pair stays apart for the common colour blindnesses where today's
// orange and red do not: each sign's colour is read from its sprite and from the golden picture,
// and looked at through the simulated sight of protanopes, deuteranopes and tritanopes.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "MainSceneShots.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameManager.h"
#include "game/core/Layers.h"
#include "game/core/PlayerOptions.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyVision.h"
#include "game/enemies/SignPalette.h"
#include "game/ui/StartUIManager.h"

namespace {

namespace palette = game::sign_palette;

// --- colour vision ---

// A pixel's colour and its alpha, 0..1.
glm::vec3 ColourAt(const golden::Picture& picture, int x, int y) {
    const unsigned char* p = picture.at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}
float AlphaAt(const golden::Picture& picture, int x, int y) { return picture.at(x, y)[3] / 255.0f; }

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Machado, Oliveira and Fernandes (2009), severity 1.0: full dichromacy, on linear RGB.
using Matrix = std::array<std::array<float, 3>, 3>;
struct Sight {
    const char* name;
    Matrix m;
};
const Sight kSights[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia", {{{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia", {{{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}}},
};

glm::vec3 Seen(const Sight& s, const glm::vec3& srgb) {
    const glm::vec3 l(ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b));
    glm::vec3 o;
    for (int i = 0; i < 3; ++i) o[i] = std::clamp(s.m[i][0] * l.r + s.m[i][1] * l.g + s.m[i][2] * l.b, 0.0f, 1.0f);
    return o;  // linear
}
float Luminance(const glm::vec3& lin) { return 0.2126f * lin.r + 0.7152f * lin.g + 0.0722f * lin.b; }
glm::vec3 Lab(const glm::vec3& lin) {  // CIE L*a*b*, D65
    const float X = (0.4124f * lin.r + 0.3576f * lin.g + 0.1805f * lin.b) / 0.95047f;
    const float Y = Luminance(lin);
    const float Z = (0.0193f * lin.r + 0.1192f * lin.g + 0.9505f * lin.b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}
float DeltaE(const Sight& s, const glm::vec3& a, const glm::vec3& b) { return glm::distance(Lab(Seen(s, a)), Lab(Seen(s, b))); }
float ContrastRatio(const Sight& s, const glm::vec3& a, const glm::vec3& b) {
    const float la = Luminance(Seen(s, a)), lb = Luminance(Seen(s, b));
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Two signs read apart when, for each of the four sights, their colours are at least 40 apart
// in CIE76 (a just-noticeable difference is about 2.3; 40 is the distance that takes a pale
// orange to a saturated red, colours named apart at a glance on a small sign) and one is at
// least 1.5 times as light as the other (so they stay apart in lightness alone, as on a dim
// phone in the sun).
constexpr float kLeastDeltaE = 40.0f, kLeastContrast = 1.5f;
struct Verdict {
    bool apart = true;
    std::string worst;
};
Verdict Apart(const glm::vec3& patrol, const glm::vec3& alerted) {
    Verdict v;
    for (const Sight& s : kSights) {
        const float de = DeltaE(s, patrol, alerted), cr = ContrastRatio(s, patrol, alerted);
        if (de < kLeastDeltaE || cr < kLeastContrast) {
            v.apart = false;
            v.worst += std::string(s.name) + ": dE " + std::to_string(de) + ", contrast " + std::to_string(cr) + "; ";
        }
    }
    return v;
}

// The colour most of a sprite's opaque pixels have, leaving out its white and dark outlines
// and marks: its fill.
glm::vec3 FillOf(const golden::Picture& png) {
    std::map<std::array<int, 3>, int> counts;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            if (AlphaAt(png, x, y) < 0.99f) continue;
            const glm::vec3 c = ColourAt(png, x, y);
            const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            if (hi - lo < 0.15f) continue;  // white, grey and the dark outline
            ++counts[{int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))}];
        }
    std::array<int, 3> best{};
    int most = 0;
    for (const auto& [c, n] : counts)
        if (n > most) most = n, best = c;
    return glm::vec3(best[0], best[1], best[2]) / 255.0f;
}

std::string Sprite(const std::string& name) { return std::string(STILLFIRE_GENERATED_DIR) + "/sprites/" + name + ".png"; }

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const std::string& what) {
    EXPECT_LT(glm::distance(a * 255.0f, b * 255.0f), 3.0f) << what;
}

TEST(SignColours, TheColourSafePairStaysApartForEachColourBlindnessWhereTodaysDoesNot) {
    struct Pair {
        const char* what;
        std::string patrol, alerted;
        glm::vec3 patrolColour, alertedColour;
        bool colourSafe;
    };
    const Pair pairs[] = {
        {"colour-safe arrows", "UI/ArrowEye", "UI/ArrowExclaim", palette::kSafePatrol, palette::kSafeAlerted, true},
        {"colour-safe signs over enemies", "Fx/SignEye", "Fx/SignAlert", palette::kSafePatrol, palette::kSafeAlerted, true},
        {"today's arrows", "UI/ArrowPatrol", "UI/ArrowAlerted", palette::kUsualPatrol, palette::kUsualAlerted, false},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        golden::Picture patrol, alerted;
        ASSERT_TRUE(golden::LoadPicture(Sprite(p.patrol), patrol)) << p.patrol;
        ASSERT_TRUE(golden::LoadPicture(Sprite(p.alerted), alerted)) << p.alerted;
        // The sprites are drawn in the palette the cones use.
        ExpectNear(FillOf(patrol), p.patrolColour, p.patrol);
        ExpectNear(FillOf(alerted), p.alertedColour, p.alerted);
        const Verdict v = Apart(FillOf(patrol), FillOf(alerted));
        EXPECT_EQ(v.apart, p.colourSafe) << v.worst;
    }
}

// --- the pictures ---

class SignsGolden : public render_test::MainSceneShots {
protected:
    virtual bool ColourSafe() const { return true; }
    virtual bool Cones() const { return false; }
    void PrepareSave(engine::KeyValueStore& save) override {
        save.SetInt("NewGame", 1);
        save.SetInt("LevelNum", 2);
        save.SetString("UseGunIndex0", "PistolDefault");
        save.SetString("UseGunName", "PistolDefault");
        save.SetInt("WeaponNum", 1);
        // As the settings panel leaves them.
        save.SetInt(std::string(game::PlayerOptions::kColourSafeSignsKey), ColourSafe() ? 1 : 0);
        save.SetInt(std::string(game::PlayerOptions::kVisionConesKey), Cones() ? 1 : 0);
    }
    void StartLevel() {
        ASSERT_NE(game::StartUIManager::_instance, nullptr);
        game::StartUIManager::_instance->GameStart();
        Frames(60);
        for (const engine::ObjectRef& ref : game::GameManager::instance->EnemyList)
            if (engine::GameObject* e = ref.get()) enemies.push_back(e->GetComponent<game::Enemy>());
        ASSERT_GE(enemies.size(), 2u);
        // Out of the lift onto the open floor, the camera following.
        Soldier().transform().SetPosition(Soldier().transform().position() + glm::vec3(0, 0, kStepOut));
        Frames(60);
    }
    static constexpr float kStepOut = 7;
    engine::GameObject& Soldier() { return *game::GameManager::instance->Player; }
    // Puts enemy i at `offset` from the soldier, facing `yaw` degrees (0: +z, away from the camera).
    void Put(size_t i, const glm::vec3& offset, float yaw = 0) {
        enemies[i]->transform().SetPosition(Soldier().transform().position() + offset);
        enemies[i]->transform().SetEulerAngles({0, yaw, 0});
    }
    // Alerts enemy i by a noise `ahead` metres in front of it.
    void AlertByNoise(size_t i, float ahead = 4) {
        game::Enemy& e = *enemies[i];
        e.GetComponent<game::EnemyVision>()->Alert(e.transform().position() + e.transform().forward() * ahead);
    }
    void Wall(const glm::vec3& offset, const glm::vec3& size) {
        engine::GameObject& wall = world->CreateObject("SignsWall");
        wall.SetLayer(game::Layer::Wall);
        wall.transform().SetPosition(Soldier().transform().position() + offset);
        wall.AddComponent<engine::BoxCollider>().size = size;
    }
    std::vector<game::Enemy*> enemies;
};

TEST_F(SignsGolden, AnEyeOverThePatrollerAndAnExclamationOverTheAlertedEnemy) {
    StartLevel();
    // Both ahead of the soldier, looking away from him; the others out of the way.
    for (size_t i = 2; i < enemies.size(); ++i) Put(i, {0, 0, 60 + 10.0f * float(i)});
    Put(0, {-2.2f, 0, 5});
    Put(1, {2.2f, 0, 5});
    AlertByNoise(1);
    EXPECT_TRUE(golden::MatchesGolden("signs_colour_safe_over_enemies", Shoot("signs_colour_safe_over_enemies", 12)));
    EXPECT_EQ(enemies[0]->GetState(), game::EnemyState::Patrol);
    EXPECT_EQ(enemies[1]->GetState(), game::EnemyState::Alert);
}

TEST_F(SignsGolden, TheOffScreenArrowsShowTheEyeAndTheExclamation) {
    StartLevel();
    for (size_t i = 2; i < enemies.size(); ++i) Put(i, {0, 0, 200 + 10.0f * float(i)});
    Put(0, {-30, 0, 4});
    Put(1, {30, 0, 12});
    AlertByNoise(1);
    const std::string shot = Shoot("signs_colour_safe_arrows", 12);
    EXPECT_TRUE(golden::MatchesGolden("signs_colour_safe_arrows", shot));
    EXPECT_EQ(enemies[1]->GetState(), game::EnemyState::Alert);

    // The two states' colours as the picture shows them: the mean of the pixels near each
    // palette colour, of which there must be a good number (the arrows' fills), still apart
    // for every sight.
    golden::Picture picture;
    ASSERT_TRUE(golden::LoadPicture(shot, picture));
    glm::vec3 sum[2]{};
    int count[2]{};
    const glm::vec3 wanted[2] = {palette::kSafePatrol, palette::kSafeAlerted};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            for (int k = 0; k < 2; ++k)
                if (DeltaE(kSights[0], ColourAt(picture, x, y), wanted[k]) < 8) sum[k] += ColourAt(picture, x, y), ++count[k];
    ASSERT_GT(count[0], 100) << "the blue patrol arrow is drawn";
    ASSERT_GT(count[1], 100) << "the amber alert arrow is drawn";
    const Verdict v = Apart(sum[0] / float(count[0]), sum[1] / float(count[1]));
    EXPECT_TRUE(v.apart) << v.worst;
}

class ConesGolden : public SignsGolden {
protected:
    bool ColourSafe() const override { return false; }
    bool Cones() const override { return true; }
};

TEST_F(ConesGolden, ConesOnTheFloorInTheStatesColoursAndAWallCuttingOne) {
    StartLevel();
    for (size_t i = 2; i < enemies.size(); ++i) Put(i, {0, 0, 200 + 10.0f * float(i)});
    Put(0, {-3, 0, 4}, 20);
    Put(1, {3, 0, 6}, -30);
    Wall({-1.5f, 1.5f, 8}, {1.2f, 3, 0.6f});  // across the patroller's sight
    AlertByNoise(1);
    EXPECT_TRUE(golden::MatchesGolden("vision_cones", Shoot("vision_cones", 12)));
}

}  // namespace
