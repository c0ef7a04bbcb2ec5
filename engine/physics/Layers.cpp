/*
 * Keeps one program-wide layer table that starts with a default, is replaced whole by
 * SetLayerTable, and answers the name, mask, collision and tag lookups, which read whichever table
 * is current.
 */
#include "engine/physics/Layers.h"

namespace engine {
namespace {

LayerTable DefaultTable() {
    LayerTable t;
    t.names[0] = "Default";
    t.collides.fill(0);
    t.collides[0] = kAllLayers;
    for (int l = 1; l < kLayerCount; ++l) t.collides[static_cast<size_t>(l)] = LayerBit(0);
    return t;
}

LayerTable& Table() {
    static LayerTable table = DefaultTable();
    return table;
}

}  // namespace

void SetLayerTable(const LayerTable& given) {
    LayerTable t = given;
    // Bits are only added: if row 3 has bit 8 set, row 8 gains bit 3, even when the given row 8
    // left it out.
    for (int a = 0; a < kLayerCount; ++a)
        for (int b = 0; b < kLayerCount; ++b)
            if (given.collides[static_cast<size_t>(a)] & LayerBit(b)) t.collides[static_cast<size_t>(b)] |= LayerBit(a);
    // Only the pointers to the names and the tag are copied, so their strings must outlive the
    // table.
    Table() = t;
}

int LayerFromName(std::string_view name) {
    if (name.empty()) return -1;
    const LayerTable& t = Table();
    for (int l = 0; l < kLayerCount; ++l)
        if (const char* n = t.names[static_cast<size_t>(l)]; n && name == n) return l;
    return -1;
}

const char* LayerName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return "";
    const char* n = Table().names[static_cast<size_t>(layer)];
    return n ? n : "";
}

uint32_t LayerCollisionMask(int layer) {
    return layer >= 0 && layer < kLayerCount ? Table().collides[static_cast<size_t>(layer)] : 0u;
}

bool IsEffectsTag(std::string_view tag) {
    const char* effects = Table().effectsTag;
    return effects && !tag.empty() && tag == effects;
}

bool LayersCollide(int a, int b) { return (LayerCollisionMask(a) & LayerBit(b)) != 0; }

}  // namespace engine
