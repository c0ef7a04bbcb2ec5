#pragma once
// Compiling and linking the renderer's shaders. Every shader body is written once in GLSL ES
// 3.00-compatible form; only the header differs between desktop GL 3.3 core and GLES 3.0.
#include <string>
#include <string_view>

#include "engine/core/Expected.h"

namespace engine {

// "#version 330 core" on the desktop, "#version 300 es" with a float precision on phones.
std::string ShaderHeader(bool gles);

// Compiles both stages and links them; the error names `name` and carries the driver's log.
Expected<unsigned> BuildShaderProgram(std::string_view name, bool gles, const char* vertexBody,
                                      const char* fragmentBody);

}  // namespace engine
