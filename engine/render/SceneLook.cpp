#include "engine/render/SceneLook.h"

#include <utility>

namespace engine {

namespace {
SceneLook& Look() {
    static SceneLook look;
    return look;
}
}  // namespace

void SetSceneLook(SceneLook look) { Look() = std::move(look); }

const SceneLook& CurrentSceneLook() { return Look(); }

}  // namespace engine
