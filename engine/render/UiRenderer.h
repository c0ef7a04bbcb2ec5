#pragma once
// The interface: every Canvas's images and texts in hierarchy order (hidden objects skipped),
// over the world, in screen pixels (origin bottom left, y up), blended, with no depth. What
// lies under a ScrollRect shows only inside the scroll view's rectangle.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Expected.h"

namespace engine {

class World;
class GameObject;
class Canvas;
class Image;
class Text;
class QuadBatch;
struct FrameView;
struct FlatAssets;

class UiRenderer {
public:
    static Expected<std::unique_ptr<UiRenderer>> Create(bool gles, std::shared_ptr<FlatAssets> assets);
    ~UiRenderer();

    // Adds its draw calls to `drawCalls`.
    void Draw(World& world, const FrameView& frame, int& drawCalls);

private:
    UiRenderer() = default;
    void FindCanvases(const GameObject& object);
    void AddImage(const Image& image, const glm::vec4& tint);
    void AddRadial(const Image& image, const glm::vec4& color);
    void AddSliced(const Image& image, const glm::vec4& color);
    void AddText(const Text& text, const glm::vec4& tint);

    std::shared_ptr<FlatAssets> assets_;
    std::unique_ptr<QuadBatch> batch_;
    std::vector<const Canvas*> canvases_;
    std::vector<const GameObject*> order_;
};

}  // namespace engine
