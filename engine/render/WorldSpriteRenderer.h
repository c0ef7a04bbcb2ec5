#pragma once
// Flat pictures and texts in the world (SpriteRenderer and TextMesh: bars and numbers over
// heads, aim tags, the empty-magazine sign), drawn after the effects in hierarchy order, facing
// the way their objects face; depth-tested against the scene but writing no depth, so a bar's
// front drawn after its back always shows over it.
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
    void AddObject(const GameObject& object, const FrameView& frame);

    std::shared_ptr<FlatAssets> assets_;
    std::unique_ptr<QuadBatch> batch_;
};

}  // namespace engine
