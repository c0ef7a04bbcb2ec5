#pragma once
// Flat pictures and texts in the world (SpriteRenderer and TextMesh: bars and numbers over
// heads, aim tags, the empty-magazine sign, the aim ring on the floor), drawn after the effects,
// facing the way their objects face, depth-tested against the scene but writing no depth.
// Order: pictures lying on the ground first (nothing standing above the floor can be behind
// them), then the standing ones back to front by their parent's place, siblings in hierarchy
// order, so a bar's front drawn after its back always shows over it. Pictures marked floorOnly
// go before all of them, in a draw of their own, and show only where the scene left its floor
// mark in the stencil.
#include <memory>
#include <vector>

#include "engine/core/Expected.h"

namespace engine {

class World;
class GameObject;
class QuadBatch;
struct FrameView;
struct FlatAssets;

class WorldSpriteRenderer {
public:
    static Expected<std::unique_ptr<WorldSpriteRenderer>> Create(bool gles, std::shared_ptr<FlatAssets> assets);
    ~WorldSpriteRenderer();

    // Adds its draw calls to `drawCalls`.
    void Draw(World& world, const FrameView& frame, int& drawCalls);

    // The em size texts in the world are laid out at before scaling to their line height.
    static constexpr float kTextPixels = 48.0f;

private:
    WorldSpriteRenderer() = default;
    void Collect(const GameObject& object, const FrameView& frame);
    void AddObject(const GameObject& object, const FrameView& frame);

    struct Entry {
        const GameObject* object;
        float key;  // lower draws first
        int sequence;
        bool floorOnly;  // drawn first, on their own, where the floor mask lets them
    };
    std::vector<Entry> entries_;

    std::shared_ptr<FlatAssets> assets_;
    std::unique_ptr<QuadBatch> batch_;
};

}  // namespace engine
