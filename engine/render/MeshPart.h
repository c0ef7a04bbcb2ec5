#pragma once
// The shape the renderer gives a part with a Material: a box (the default), a cylinder along
// the object's y axis, a sphere, or a wedge (a ramp whose slope rises toward +z), each filling
// the unit cube before the object's scale.
// Template form: {"type": "MeshPart", "shape": "cylinder"}.
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

enum class MeshShape { Box, Cylinder, Sphere, Wedge };

class MeshPart : public Component {
public:
    MeshShape shape = MeshShape::Box;
};

// Shapes are written by name in templates.
template <>
struct FieldCodec<MeshShape, void> {
    static Status Read(MeshShape& out, const nlohmann::json& j, TemplateContext& ctx);
    static void Remap(MeshShape&, const RefRemap&) {}
};

}  // namespace engine
