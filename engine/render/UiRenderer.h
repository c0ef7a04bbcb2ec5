#pragma once
// The interface: every Canvas's images and texts in hierarchy order (hidden objects skipped), over the world, in the canvas's scaled coordinates.
#include <memory>

#include "engine/core/Expected.h"

namespace engine {

class World;
struct FrameView;

class UiRenderer {
public:
    static Expected<std::unique_ptr<UiRenderer>> Create(bool gles);
    ~UiRenderer();

    // Adds its draw calls to `drawCalls`.
    void Draw(World& world, const FrameView& frame, int& drawCalls);

private:
    UiRenderer() = default;
};

}  // namespace engine
