/*
 * Defines one function pointer per entry of the header's list, null until Load asks SDL for each
 * in list order and stops at the first it cannot get.
 */
#include "engine/render/GlFunctions.h"

#include <SDL.h>

namespace engine::gl {

#define STILLFIRE_GL_DEFINE(name, upper) PFNGL##upper##PROC name = nullptr;
STILLFIRE_GL_FUNCTIONS(STILLFIRE_GL_DEFINE)
#undef STILLFIRE_GL_DEFINE

std::string Load() {
#define STILLFIRE_GL_LOAD(name, upper)                                                         \
    name = reinterpret_cast<PFNGL##upper##PROC>(SDL_GL_GetProcAddress("gl" #name));            \
    if (!name) return "gl" #name;
    STILLFIRE_GL_FUNCTIONS(STILLFIRE_GL_LOAD)
#undef STILLFIRE_GL_LOAD
    return {};
}

}  // namespace engine::gl
