// The picture tables the screens draw from, as the main scene loads them into UIManager: each
// table covers the indices the screens use, each entry is a sprite with a source, the gun
// tables follow their own orders, and the skin pictures match the skins they stand for.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/core/GunTypes.h"
#include "game/ui/UIManager.h"
#include "tests/unit/content/MainTemplateFixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSprites = fs::path(STILLFIRE_CONTENT_DIR) / "sprites";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Source(const std::string& sprite) { return ReadFile(kSprites / (sprite + ".svg")); }

// The words a picture writes, all of its <text> elements joined.
std::string Words(const std::string& svg) {
    std::string words;
    static const std::regex kText("<text[^>]*>([^<]*)</text>");
    for (std::sregex_iterator it(svg.begin(), svg.end(), kText), end; it != end; ++it) words += (*it)[1].str();
    return words;
}

std::string EndOf(const std::string& name) { return name.substr(name.find_last_of('/') + 1); }

using SpriteTablesTest = testing_support::MainTemplateFixture;

TEST_F(SpriteTablesTest, EveryTableCoversItsIndicesWithSpritesThatHaveSources) {
    const game::UIManager* found = Component<game::UIManager>();
    ASSERT_NE(found, nullptr);
    const game::UIManager& ui = *found;
    struct Table {
        const char* name;
        const std::vector<std::string>& entries;
        size_t least;
        bool exact;
    };
    const Table tables[] = {
        {"levelTipIcon", ui.levelTipIcon, 2, true},  {"levelBossImg", ui.levelBossImg, 1, false},
        {"BossImg", ui.BossImg, 1, false},           {"levelProImgs", ui.levelProImgs, 4, false},
        {"gunIcon", ui.gunIcon, 7, true},            {"gunBg", ui.gunBg, 2, true},
        {"sceneBg", ui.sceneBg, 4, true},            {"arrowImg", ui.arrowImg, 4, true},
        {"gunMsgImg", ui.gunMsgImg, 3, true},        {"SkinName", ui.SkinName, 40, true},
        {"gunImg", ui.gunImg, 6, true},              {"gunNameImg", ui.gunNameImg, 6, true},
    };
    for (const Table& t : tables) {
        if (t.exact) EXPECT_EQ(t.entries.size(), t.least) << t.name;
        else EXPECT_GE(t.entries.size(), t.least) << t.name;
        for (size_t i = 0; i < t.entries.size(); ++i)
            EXPECT_TRUE(fs::exists(kSprites / (t.entries[i] + ".svg")))
                << t.name << "[" << i << "] names \"" << t.entries[i] << "\", which has no source";
        // Pictures a screen picks by index must differ, or two states look alike.
        EXPECT_EQ(std::set<std::string>(t.entries.begin(), t.entries.end()).size(), t.entries.size())
            << t.name << " repeats a picture";
    }
}

TEST_F(SpriteTablesTest, GunTablesFollowTheirOwnOrders) {
    const game::UIManager* found = Component<game::UIManager>();
    ASSERT_NE(found, nullptr);
    const game::UIManager& ui = *found;
    // The slot icons keep an order of their own, not the GunType order.
    const char* slotOrder[] = {"AssaultRifleDefault", "SniperRifleDefault", "HuntingRifleDefault",
                               "GrenadeDefault",      "PistolDefault",      "SMGDefault"};
    ASSERT_EQ(ui.gunIcon.size(), 7u);
    EXPECT_EQ(EndOf(ui.gunIcon[0]), "Empty");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(EndOf(ui.gunIcon[i + 1]), slotOrder[i]) << "gunIcon[" << i + 1 << "]";

    // The pictures and the name pictures go by GunType value; a name picture says its gun.
    const char* chinese[] = {"手枪", "突击步枪", "冲锋枪", "狙击枪", "猎枪", "榴弹枪"};
    ASSERT_EQ(ui.gunImg.size(), 6u);
    ASSERT_EQ(ui.gunNameImg.size(), 6u);
    for (int v = 0; v < 6; ++v) {
        const std::string gun(game::GunTypeName(static_cast<game::GunType>(v)));
        EXPECT_EQ(EndOf(ui.gunImg[v]), gun) << "gunImg[" << v << "]";
        EXPECT_EQ(EndOf(ui.gunNameImg[v]), gun) << "gunNameImg[" << v << "]";
        EXPECT_EQ(Words(Source(ui.gunNameImg[v])), chinese[v]) << ui.gunNameImg[v];
    }
}

TEST_F(SpriteTablesTest, SkinNamePicturesNameBodiesAtEvenAndHeadsAtOddEntries) {
    const game::UIManager* found = Component<game::UIManager>();
    ASSERT_NE(found, nullptr);
    const game::UIManager& ui = *found;
    ASSERT_EQ(ui.SkinName.size(), 40u);
    std::vector<std::string> names;  // the character name of skin k
    for (int k = 0; k < 20; ++k) {
        const std::string body = Words(Source(ui.SkinName[2 * k]));
        const std::string head = Words(Source(ui.SkinName[2 * k + 1]));
        const std::string bodyMark = "·身", headMark = "·头";
        ASSERT_GT(body.size(), bodyMark.size()) << ui.SkinName[2 * k];
        EXPECT_EQ(body.substr(body.size() - bodyMark.size()), bodyMark) << "SkinName[" << 2 * k << "]: " << body;
        ASSERT_GT(head.size(), headMark.size()) << ui.SkinName[2 * k + 1];
        EXPECT_EQ(head.substr(head.size() - headMark.size()), headMark) << "SkinName[" << 2 * k + 1 << "]: " << head;
        const std::string who = body.substr(0, body.size() - bodyMark.size());
        EXPECT_EQ(head.substr(0, head.size() - headMark.size()), who) << "skin " << k << " has two names";
        names.push_back(who);
    }
    // Skins 4..7 bear the names of skins 0..3; the others are all different.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(names[k + 4], names[k]) << "skin " << k + 4;
    std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), 16u);
}

// The skin cards are drawn from the head and body models; a model recoloured without drawing
// the cards again leaves a card that no longer looks like its skin.
TEST(SkinCards, EveryCardCarriesTheColoursOfItsModel) {
    const nlohmann::json player =
        nlohmann::json::parse(ReadFile(fs::path(STILLFIRE_CONTENT_DIR) / "prefabs" / "Player.json"));
    auto hex = [](const nlohmann::json& rgba) {
        char out[8];
        int c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = std::clamp(static_cast<int>(std::floor(rgba[i].get<double>() * 255 + 0.5)), 0, 255);
        std::snprintf(out, sizeof out, "#%02x%02x%02x", c[0], c[1], c[2]);
        return std::string(out);
    };
    std::function<void(const nlohmann::json&, std::set<std::string>&)> colours = [&](const nlohmann::json& node,
                                                                                      std::set<std::string>& out) {
        for (const auto& comp : node.value("components", nlohmann::json::array()))
            if (comp.value("type", "") == "Material" && comp.contains("color") && comp["color"][3].get<double>() > 0)
                out.insert(hex(comp["color"]));
        for (const auto& child : node.value("children", nlohmann::json::array())) colours(child, out);
    };
    int cards = 0;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        const std::string name = node.value("name", "");
        static const std::regex kModel("(Head|Body)[0-9]{2}");
        if (std::regex_match(name, kModel)) {
            ++cards;
            const std::string kind = name.substr(0, 4);
            const std::string card = Source("Skins/" + kind + "/" + name);
            ASSERT_FALSE(card.empty()) << "no card Skins/" << kind << "/" << name << ".svg";
            ASSERT_TRUE(fs::exists(kSprites / "Skins" / (kind + "Locked") / (name + ".svg"))) << name;
            std::set<std::string> wanted;
            colours(node, wanted);
            for (const std::string& c : wanted)
                EXPECT_NE(card.find("fill=\"" + c + "\""), std::string::npos)
                    << "the card of " << name << " lacks the colour " << c
                    << " (draw the cards again: tools/sprites/author/make_sprites.py)";
            return;
        }
        for (const auto& child : node.value("children", nlohmann::json::array())) walk(child);
    };
    walk(player);
    EXPECT_EQ(cards, 40);
}

}  // namespace
