// Registration of the data components the renderer draws.
#include "engine/core/ComponentRegistry.h"
#include "engine/render/FloorFan.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {
namespace {
// The registrations run while static objects are initialised, with no call from elsewhere. The
// string in a Field is the key and the member pointer says where its value goes, so a member can
// be renamed freely while a changed string no longer matches the templates using it. The && chain
// fits four components into one initialiser, in this order; a registration that came out false
// would keep the ones after it from running.
const bool registered = RegisterComponent<SpriteRenderer>("SpriteRenderer")
                            .Field("sprite", &SpriteRenderer::sprite)
                            .Field("size", &SpriteRenderer::size)
                            .Field("color", &SpriteRenderer::color)
                            .Field("pivot", &SpriteRenderer::pivot)
                            .Field("floorOnly", &SpriteRenderer::floorOnly) &&
                        RegisterComponent<TextMesh>("TextMesh")
                            .Field("text", &TextMesh::text)
                            .Field("size", &TextMesh::size)
                            .Field("color", &TextMesh::color)
                            .Field("outlineColor", &TextMesh::outlineColor)
                            .Field("outlineWidth", &TextMesh::outlineWidth) &&
                        RegisterComponent<LineRenderer>("LineRenderer")
                            .Field("positions", &LineRenderer::positions)
                            .Field("width", &LineRenderer::width)
                            .Field("color", &LineRenderer::color) &&
                        RegisterComponent<FloorFan>("FloorFan").Field("color", &FloorFan::color);
}  // namespace
}  // namespace engine
