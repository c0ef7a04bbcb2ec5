#pragma once
// Transparent effects drawn after the opaque world: particles of every ParticleSystem and the
// lines of every LineRenderer (the sniper's aiming line), blended, depth tested but not depth
// written. All of a frame's effects go into one streaming vertex buffer and are drawn in at most
// two calls: the alpha-blended group (smoke, lines), then the additive one (flashes, sparks).
#include <memory>

#include "engine/core/Expected.h"
#include "engine/render/EffectBatch.h"

namespace engine {

class World;
struct FrameView;

class EffectRenderer {
public:
    static Expected<std::unique_ptr<EffectRenderer>> Create(bool gles);
    ~EffectRenderer();

    // Adds its draw calls to `drawCalls`. Leaves depth writing on, blending off and no program,
    // vertex array or buffer bound.
    void Draw(World& world, const FrameView& frame, int& drawCalls);

    // What the last Draw sent.
    const EffectBatch& batch() const { return batch_; }

private:
    EffectRenderer() = default;
    void Upload();

    EffectBatch batch_;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    size_t bufferVertices_ = 0;  // the GL buffer's size, grown when a frame needs more
    int uViewProj_ = -1;
};

}  // namespace engine
