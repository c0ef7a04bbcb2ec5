#pragma once
// The interface: every Canvas's images and texts in hierarchy order (hidden objects skipped),
// over the world, in screen pixels (origin bottom left, y up), blended, with no depth. What
// lies under a ScrollRect shows only inside the scroll view's rectangle. An element whose
// Transform turns about z (the off-screen arrows) is drawn turned about its pivot, children too;
// the layout and the pointer ignore the turn. A ModelView draws its model at its place in the
// order (ModelViewPass): what comes before it lies under the model, what comes after over it.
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
class ModelViewPass;
struct FrameView;
struct FlatAssets;

class UiRenderer {
public:
    static Expected<std::unique_ptr<UiRenderer>> Create(bool gles, std::shared_ptr<FlatAssets> assets);
    ~UiRenderer();

    // Adds its draw calls to `drawCalls`.
    void Draw(World& world, const FrameView& frame, int& drawCalls);
    // What draws the models of ModelView elements; without one they show nothing.
    void SetModelViews(ModelViewPass* pass) { modelViews_ = pass; }

private:
    UiRenderer() = default;
    void FindCanvases(const GameObject& object);
    void FindTurn(const GameObject& object);
    void Flush(const FrameView& frame, int& drawCalls);  // draws and empties the batch
    glm::vec3 At(glm::vec2 screen) const;  // through the element's turn
    void AddImage(const Image& image, const glm::vec4& tint);
    void AddRadial(const Image& image, const glm::vec4& color);
    void AddSliced(const Image& image, const glm::vec4& color);
    void AddText(const Text& text, const glm::vec4& tint);

    std::shared_ptr<FlatAssets> assets_;
    std::unique_ptr<QuadBatch> batch_;
    ModelViewPass* modelViews_ = nullptr;
    std::vector<const Canvas*> canvases_;
    std::vector<const GameObject*> order_;
    glm::mat3 turn_{1.0f};  // the current element's turn about its pivots, screen to screen
    bool turned_ = false;
};

}  // namespace engine
