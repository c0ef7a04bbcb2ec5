#pragma once
// Transparent effects drawn after the opaque world: particles of every ParticleSystem and the lines of every LineRenderer (the sniper's aiming line), blended, depth tested but not depth written.
#include <memory>

#include "engine/core/Expected.h"

namespace engine {

class World;
struct FrameView;

class EffectRenderer {
public:
    static Expected<std::unique_ptr<EffectRenderer>> Create(bool gles);
    ~EffectRenderer();

    // Adds its draw calls to `drawCalls`.
    void Draw(World& world, const FrameView& frame, int& drawCalls);

private:
    EffectRenderer() = default;
};

}  // namespace engine
