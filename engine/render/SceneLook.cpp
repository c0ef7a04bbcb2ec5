/*
 * Keeps one look for the whole program, handed out by reference, and a count that rises with each
 * replacement.
 */
#include "engine/render/SceneLook.h"

#include <utility>

namespace engine {

namespace {
SceneLook& Look() {
    static SceneLook look;
    return look;
}
int generation = 0;
}  // namespace

void SetSceneLook(SceneLook look) {
    Look() = std::move(look);
    ++generation;
}

int SceneLookGeneration() { return generation; }

const SceneLook& CurrentSceneLook() { return Look(); }

}  // namespace engine
