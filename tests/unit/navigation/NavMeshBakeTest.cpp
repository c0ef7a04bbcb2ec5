// Meshes made ahead of time: a mesh made from a bake's tile answers exactly as one built on the
// spot, the bake file comes back as written and says what is wrong with a bad one, tile bytes
// that do not hold a tile are refused, and the fingerprint moves with every change of input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshCache.h"
#include "unit/navigation/NavLevels.h"

using engine::NavBake;
using engine::NavMesh;
using namespace navtest;

namespace {

// Two rooms joined by a doorway, a crate, and a ramp up to a platform.
std::vector<NavBox> TwoRooms() {
    // The ramp's 16, 15 and 1.5 are the platform's middle x, its near edge in z and its height, so
    // the two surfaces meet and the platform can be walked onto.
    const Ramp ramp = RampUpTo(16, 15, 1.5f, 20, 3);
    // The order of the boxes matters: the fingerprint test changes them by index, with a wall at
    // 2, the crate at 4, the ramp at 5 and the platform last. The two walls leave the doorway open
    // from x 8 to 11.
    return {Floor(0, 0, 20, 10),      Floor(0, 10, 20, 20), Block(0, 9.5f, 8, 10.5f), Block(11, 9.5f, 20, 10.5f),
            Block(4, 3, 5, 4, 1.0f), ramp.Box(),          Platform(14, 15, 18, 19, 1.5f)};
}

// Everything a caller can ask of a mesh, at a few places.
struct Answers {
    int polygons = 0;
    std::vector<glm::vec3> grid;
    // One entry for each ordered pair of places, grouped by start: with five places, the path from
    // place f to place t is at f * 5 + t. A pair with no path still takes its slot, so the indices
    // stay put.
    std::vector<std::vector<glm::vec3>> paths;
    // Whether a floor was found near each place; the point found is not kept.
    std::vector<bool> sampled;
};

Answers Ask(const NavMesh& mesh) {
    Answers a;
    a.polygons = mesh.polygonCount();
    mesh.GridPoints(1.0f, a.grid);
    // One place in each room, then the platform's top, the doorway and the top of the crate. The
    // last is there so that refusals are compared as well as finds.
    const std::vector<glm::vec3> places{{2, 0, 2}, {18, 0, 18}, {16, 1.5f, 17}, {9.5f, 0, 10}, {4.5f, 1, 3.5f}};
    for (const glm::vec3& from : places)
        for (const glm::vec3& to : places) {
            // A new vector for each pair, so that nothing from the pair before can show up as the
            // answer of a failed search.
            std::vector<glm::vec3> corners;
            mesh.FindPath(from, to, corners);
            a.paths.push_back(corners);
        }
    for (const glm::vec3& p : places) {
        glm::vec3 onMesh;
        a.sampled.push_back(mesh.SamplePosition(p, 0.5f, onMesh));
    }
    return a;
}

void ExpectSameAnswers(const Answers& a, const Answers& b) {
    // Compared exactly, with no tolerance: a baked mesh has to give the same floats as a built
    // one, not merely close ones.
    EXPECT_EQ(a.polygons, b.polygons);
    EXPECT_EQ(a.grid, b.grid);
    EXPECT_EQ(a.paths, b.paths);
    EXPECT_EQ(a.sampled, b.sampled);
}

std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::path(testing::TempDir()) / name;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before anyone reads it. Opening it also empties a file left by an earlier
    // run.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators take the bytes raw, whitespace included; a file that cannot be
    // opened gives an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(NavMeshBake, MeshFromTheBakedTileAnswersAsTheOneBuiltOnTheSpot) {
    const std::vector<NavBox> boxes = TwoRooms();
    auto built = NavMesh::Build(boxes);
    ASSERT_TRUE(built.ok()) << built.error();
    auto bake = engine::BakeNavMesh(boxes);
    ASSERT_TRUE(bake.ok()) << bake.error();
    const auto file = TempFile("two_rooms.nav");
    ASSERT_TRUE(engine::WriteNavBake(file, *bake).ok());
    auto read = engine::ReadNavBake(file);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->fingerprint, engine::NavInputFingerprint(boxes));
    EXPECT_EQ(read->tile, bake->tile);
    // Made from the tile that was read back, not from the one in memory, so the trip through the
    // file is part of what is compared.
    auto fromTile = NavMesh::FromTile(boxes, read->tile);
    ASSERT_TRUE(fromTile.ok()) << fromTile.error();

    const Answers fresh = Ask(**built);
    // Without this check and the next, two meshes that both find nothing would pass as equal.
    ASSERT_GT(fresh.polygons, 0);
    // Index 1 is the path from the first place, (2, 2), to the second, (18, 18), which has to pass
    // the doorway.
    ASSERT_FALSE(fresh.paths[1].empty()) << "the fixture must have a path across both rooms";
    ExpectSameAnswers(fresh, Ask(**fromTile));
    // Equal answers do not make it the same mesh: each one carries its own id.
    EXPECT_NE((*fromTile)->id(), (*built)->id());
}

TEST(NavMeshBake, BadFilesAreRefusedWithTheFileAndTheFault) {
    auto bake = engine::BakeNavMesh(TwoRooms());
    ASSERT_TRUE(bake.ok()) << bake.error();
    const auto good = TempFile("good.nav");
    ASSERT_TRUE(engine::WriteNavBake(good, *bake).ok());
    const std::string bytes = ReadBytes(good);
    std::string otherVersion = bytes;
    // The version case below expects this byte back as the 7 in its message.
    otherVersion[9] = 7;
    std::string damaged = bytes;
    // Flipping one bit always changes the byte and leaves the file's length alone, so the length
    // still agrees with the header and the checksum has to catch it.
    damaged[bytes.size() / 2] ^= 0x20;

    struct Case {
        const char* name;
        std::string content;
        // A part of the expected message, not the whole of it.
        const char* fault;
    };
    const std::vector<Case> cases{
        {"empty.nav", "", "not a navmesh bake"},
        {"other.nav", "PNG and so on, long enough to be a header", "not a navmesh bake"},
        {"version.nav", otherVersion, "format version 7, expected 1"},
        {"short.nav", bytes.substr(0, bytes.size() - 5), "the header says"},
        {"damaged.nav", damaged, "checksum does not match"},
    };
    for (const Case& c : cases) {
        const auto file = TempFile(c.name);
        WriteBytes(file, c.content);
        auto read = engine::ReadNavBake(file);
        ASSERT_FALSE(read.ok()) << c.name;
        // The message must name the file as well as the fault, so that a bad bake can be found
        // from the log alone.
        EXPECT_NE(read.error().find(file.string()), std::string::npos) << read.error();
        EXPECT_NE(read.error().find(c.fault), std::string::npos) << c.name << ": " << read.error();
    }
    // No test here writes a file of this name, and the case depends on that.
    auto missing = engine::ReadNavBake(TempFile("missing.nav"));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("missing.nav: cannot be read"), std::string::npos) << missing.error();
}

TEST(NavMeshBake, TileBytesThatHoldNoTileAreRefused) {
    const std::vector<NavBox> boxes = TwoRooms();
    auto tile = NavMesh::BuildTile(boxes);
    ASSERT_TRUE(tile.ok()) << tile.error();
    // Both wrong lengths keep the true header at the front, so the refusal must come from
    // comparing the size it describes with the bytes given.
    std::vector<unsigned char> cut(tile->begin(), tile->end() - 4);
    std::vector<unsigned char> longer(*tile);
    longer.resize(longer.size() + 64);
    // As long as the real tile, so that the content is wrong and not the size.
    std::vector<unsigned char> noHeader(tile->size(), 0x5a);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* fault;
    };
    for (const Case& c : {Case{"empty", {}, "no tile header"}, Case{"not a tile", noHeader, "no tile header"},
                          Case{"cut short", cut, "its header describes"}, Case{"too long", longer, "its header describes"}}) {
        auto mesh = NavMesh::FromTile(boxes, c.bytes);
        ASSERT_FALSE(mesh.ok()) << c.name;
        EXPECT_NE(mesh.error().find(c.fault), std::string::npos) << c.name << ": " << mesh.error();
    }
}

TEST(NavMeshBake, FingerprintChangesWithEveryChangeOfInput) {
    const std::vector<NavBox> boxes = TwoRooms();
    const uint64_t base = engine::NavInputFingerprint(boxes);
    // A second, separately made list gives the same value: the fingerprint comes from what the
    // boxes hold, not from where they lie in memory.
    EXPECT_EQ(engine::NavInputFingerprint(TwoRooms()), base);

    // Five copies of the same level, each changed in one way below and compared with the unchanged
    // one.
    std::vector<std::vector<NavBox>> changed(5, boxes);
    // The wall runs from x 0 to 8, so its centre goes from 4 to 4.0001, which a float can still
    // tell apart.
    changed[0][2].center.x += 1e-4f;                      // a wall moved a hair
    changed[1][4].area = NavArea::Walkable;               // the crate became floor
    changed[2].pop_back();                                // the platform left
    std::swap(changed[3][0], changed[3][1]);              // the same boxes in another order
    changed[4][5].rotation = glm::quat(1, 0, 0, 0);       // the ramp laid flat
    for (size_t i = 0; i < changed.size(); ++i)
        EXPECT_NE(engine::NavInputFingerprint(changed[i]), base) << "change " << i;
    engine::NavBuildSettings finer;
    // The boxes stay the same here; a bake made with other settings has to count as out of date
    // too.
    finer.cellSize = 0.15f;
    EXPECT_NE(engine::NavInputFingerprint(boxes, finer), base);
}

TEST(NavMeshCache, HandsAMeshBackOnlyForItsKeyAndItsInput) {
    engine::NavMeshCache cache;
    auto first = NavMesh::Build(TwoRooms());
    auto second = NavMesh::Build(std::vector{Floor(0, 0, 6, 6)});
    ASSERT_TRUE(first.ok() && second.ok());
    // The meshes are moved out of their results into shared pointers, so from here on first and
    // second must not be used for them.
    std::shared_ptr<NavMesh> a = std::move(*first), b = std::move(*second);
    cache.Keep("LevelScene/Level1_0", 11, a);
    cache.Keep("LevelScene/Level1_1", 12, b);

    EXPECT_EQ(cache.Find("LevelScene/Level1_0", 11), a);
    EXPECT_EQ(cache.Find("LevelScene/Level1_1", 12), b) << "another map has its own mesh";
    // 12 is a fingerprint the cache does hold, but under the other key; both have to match in one
    // entry.
    EXPECT_EQ(cache.Find("LevelScene/Level1_0", 12), nullptr) << "the same map made of other boxes";
    EXPECT_EQ(cache.Find("LevelScene/Level2_0", 11), nullptr);

    // Keeping under a key in use replaces its entry. The mesh b now sits under both keys, and the
    // size of 2 below counts entries, not different meshes.
    cache.Keep("LevelScene/Level1_0", 13, b);
    EXPECT_EQ(cache.Find("LevelScene/Level1_0", 11), nullptr) << "a replaced mesh is gone";
    EXPECT_EQ(cache.Find("LevelScene/Level1_0", 13), b);
    EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
