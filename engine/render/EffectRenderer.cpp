#include "engine/render/EffectRenderer.h"

#include "engine/render/FrameView.h"

namespace engine {

Expected<std::unique_ptr<EffectRenderer>> EffectRenderer::Create(bool) { return std::unique_ptr<EffectRenderer>(new EffectRenderer()); }

EffectRenderer::~EffectRenderer() = default;

// PENDING: the effects are not drawn yet; the frame shows the opaque world only.
void EffectRenderer::Draw(World&, const FrameView&, int&) {}

}  // namespace engine
