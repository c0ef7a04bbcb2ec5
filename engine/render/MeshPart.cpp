/*
 * Turns a template's shape name into the enum and registers MeshPart with that as its one field.
 */
#include "engine/render/MeshPart.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

Status FieldCodec<MeshShape, void>::Read(MeshShape& out, const nlohmann::json& j, TemplateContext& ctx) {
    // Anything but a string becomes an empty name, which matches no shape and so gets the same
    // error, with out left unchanged.
    const std::string name = j.is_string() ? j.get<std::string>() : std::string();
    if (name == "box") out = MeshShape::Box;
    else if (name == "cylinder") out = MeshShape::Cylinder;
    else if (name == "sphere") out = MeshShape::Sphere;
    else if (name == "wedge") out = MeshShape::Wedge;
    else return FieldError(ctx, "must be \"box\", \"cylinder\", \"sphere\" or \"wedge\"");
    return Ok();
}

namespace {
const bool registered = RegisterComponent<MeshPart>("MeshPart").Field("shape", &MeshPart::shape);
}  // namespace

}  // namespace engine
