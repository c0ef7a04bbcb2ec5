#pragma once
// Physics layers: an object's layer decides what its colliders meet; queries take a mask with
// one bit per layer. The engine knows no layer but its own interface layer: the game hands
// over its table (the names content uses and which layers collide) when it is loaded, with
// SetLayerTable. Until then there is one layer, "Default", that meets every layer.
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

constexpr int kLayerCount = 32;
// Models shown by the interface (ModelView) stand on this layer: the main camera never draws
// it. The game's table must make it collide with nothing.
constexpr int kInterfaceLayer = 5;

constexpr uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
}
constexpr uint32_t kAllLayers = 0xffffffffu;

struct LayerTable {
    std::array<const char*, kLayerCount> names{};  // nullptr: a layer without a name
    std::array<uint32_t, kLayerCount> collides{};  // row per layer, one bit per layer it meets
    // Objects with this tag (effects) have their colliders off: they meet nothing and queries
    // do not see them. nullptr: no such tag.
    const char* effectsTag = nullptr;
};

// Replaces the table; its rows are made symmetric. Colliders made before keep their masks.
void SetLayerTable(const LayerTable& table);

// The layer of a name in the table, -1 if unknown.
int LayerFromName(std::string_view name);
// "" for layers without a name.
const char* LayerName(int layer);
// The collision matrix (symmetric). Layers outside 0..31 collide with nothing.
bool LayersCollide(int a, int b);
// Every layer `layer` collides with, one bit each.
uint32_t LayerCollisionMask(int layer);
// Whether an object of tag `tag` is an effect whose colliders are off.
bool IsEffectsTag(std::string_view tag);

}  // namespace engine
