/*
 * Stores a prebuilt navmesh tile in a file and reads it back, with a fingerprint of the inputs it
 * was built from. BakeNavMesh pairs the tile with that fingerprint, WriteNavBake puts a fixed
 * header before the tile bytes, and ReadNavBake checks the header and checksum before returning
 * them. Reading doesn't compare fingerprints: a caller who wants to know whether a bake still fits
 * its boxes and settings must compute NavInputFingerprint and compare.
 */
#include "engine/navigation/NavMeshBake.h"

#include <DetourNavMesh.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {

namespace {

constexpr std::array<char, 9> kMagic{'S', 'F', 'N', 'A', 'V', 'B', 'A', 'K', 'E'};
constexpr uint32_t kFormatVersion = 1;
// 33 bytes: magic 9, version 4, fingerprint 8, tile size 4, checksum 8. The offsets in ReadNavBake
// count from the end of the magic and must change together with this sum.
constexpr size_t kHeaderSize = kMagic.size() + 4 + 8 + 4 + 8;

// FNV-1a, 64 bits.
class Fnv {
public:
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
    }
    // Hashes the value's bytes as they lie in memory, so pass only types without padding; padding
    // bytes could make equal values hash differently.
    template <typename T>
    void AddValue(const T& value) {
        Add(&value, sizeof value);
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

uint64_t Checksum(std::span<const unsigned char> bytes) {
    Fnv fnv;
    fnv.Add(bytes.data(), bytes.size());
    return fnv.value();
}

// Writes the lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
template <typename T>
void PutLittle(std::string& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

template <typename T>
T GetLittle(const unsigned char* p) {
    T value = 0;
    // The cast comes before the shift because a plain int is too narrow for the upper bytes of a
    // 64-bit value.
    for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(p[i]) << (8 * i);
    return value;
}

}  // namespace

// Box order counts, so the same boxes in another order give another fingerprint. A field added to
// NavBox or NavBuildSettings must be added here too, or changing it would go unnoticed.
uint64_t NavInputFingerprint(std::span<const NavBox> boxes, const NavBuildSettings& settings) {
    Fnv fnv;
    // A Detour release with another tile format thereby changes the fingerprint as well.
    fnv.AddValue(static_cast<int>(DT_NAVMESH_VERSION));
    for (float f : {settings.cellSize, settings.cellHeight, settings.agentRadius, settings.agentHeight,
                    settings.agentMaxClimb, settings.agentMaxSlope})
        fnv.AddValue(f);
    fnv.AddValue(static_cast<uint64_t>(boxes.size()));
    for (const NavBox& b : boxes) {
        for (float f : {b.center.x, b.center.y, b.center.z, b.halfExtents.x, b.halfExtents.y, b.halfExtents.z,
                        b.rotation.w, b.rotation.x, b.rotation.y, b.rotation.z})
            fnv.AddValue(f);
        fnv.AddValue(static_cast<int>(b.area));
    }
    return fnv.value();
}

Expected<NavBake> BakeNavMesh(std::span<const NavBox> boxes, const NavBuildSettings& settings) {
    auto tile = NavMesh::BuildTile(boxes, settings);
    if (!tile) return Error{tile.error()};
    return NavBake{NavInputFingerprint(boxes, settings), std::move(*tile)};
}

Status WriteNavBake(const std::filesystem::path& file, const NavBake& bake) {
    std::string out(kMagic.begin(), kMagic.end());
    PutLittle<uint32_t>(out, kFormatVersion);
    PutLittle<uint64_t>(out, bake.fingerprint);
    PutLittle<uint32_t>(out, static_cast<uint32_t>(bake.tile.size()));
    PutLittle<uint64_t>(out, Checksum(bake.tile));
    out.append(bake.tile.begin(), bake.tile.end());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) return Error{file.string() + ": cannot be written"};
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Flushing brings out errors on buffered bytes while they can still be reported; the stream's
    // destructor would swallow them.
    if (!stream.flush()) return Error{file.string() + ": writing failed"};
    return Ok();
}

Expected<NavBake> ReadNavBake(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return Error{file.string() + ": cannot be read"};
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    const std::string name = file.string();
    // The length is tested first, which keeps the comparison and the header reads below within the
    // buffer.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
        return Error{name + ": not a navmesh bake"};
    const unsigned char* p = bytes.data() + kMagic.size();
    const uint32_t version = GetLittle<uint32_t>(p);
    if (version != kFormatVersion)
        return Error{name + ": format version " + std::to_string(version) + ", expected " +
                     std::to_string(kFormatVersion)};
    NavBake bake;
    bake.fingerprint = GetLittle<uint64_t>(p + 4);
    const uint32_t size = GetLittle<uint32_t>(p + 12);
    const uint64_t checksum = GetLittle<uint64_t>(p + 16);
    // The subtraction can't wrap, as the file holds at least a header. Both a cut-off tile and
    // extra bytes at the end are refused.
    if (bytes.size() - kHeaderSize != size)
        return Error{name + ": tile of " + std::to_string(bytes.size() - kHeaderSize) + " bytes, the header says " +
                     std::to_string(size)};
    bake.tile.assign(bytes.begin() + kHeaderSize, bytes.end());
    if (Checksum(bake.tile) != checksum) return Error{name + ": the tile's checksum does not match (damaged)"};
    return bake;
}

}  // namespace engine
