#include "engine/render/WorldSpriteRenderer.h"

#include "engine/render/FrameView.h"

namespace engine {

Expected<std::unique_ptr<WorldSpriteRenderer>> WorldSpriteRenderer::Create(bool) { return std::unique_ptr<WorldSpriteRenderer>(new WorldSpriteRenderer()); }

WorldSpriteRenderer::~WorldSpriteRenderer() = default;

// PENDING: the world sprites are not drawn yet; the frame shows the opaque world only.
void WorldSpriteRenderer::Draw(World&, const FrameView&, int&) {}

}  // namespace engine
