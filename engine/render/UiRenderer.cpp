#include "engine/render/UiRenderer.h"

#include "engine/render/FrameView.h"

namespace engine {

Expected<std::unique_ptr<UiRenderer>> UiRenderer::Create(bool) { return std::unique_ptr<UiRenderer>(new UiRenderer()); }

UiRenderer::~UiRenderer() = default;

// PENDING: the interface are not drawn yet; the frame shows the opaque world only.
void UiRenderer::Draw(World&, const FrameView&, int&) {}

}  // namespace engine
