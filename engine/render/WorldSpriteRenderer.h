#pragma once
// Flat pictures and texts in the world (SpriteRenderer and TextMesh: bars and numbers over heads, aim tags, the empty-magazine sign), drawn after the effects, facing the way their objects face.
#include <memory>

#include "engine/core/Expected.h"

namespace engine {

class World;
struct FrameView;

class WorldSpriteRenderer {
public:
    static Expected<std::unique_ptr<WorldSpriteRenderer>> Create(bool gles);
    ~WorldSpriteRenderer();

    // Adds its draw calls to `drawCalls`.
    void Draw(World& world, const FrameView& frame, int& drawCalls);

private:
    WorldSpriteRenderer() = default;
};

}  // namespace engine
