#pragma once
// A part's material instance: its colour and the named float properties the game sets (its
// hit flash, whose name the game gives the renderer in its SceneLook). Every object has its
// own, so a flash on one soldier's body never shows on another's; the renderer reads them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Material : public Component {
public:
    glm::vec4 color{1.0f};

    // Sets a float property, adding it the first time (no allocation once it exists).
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float otherwise = 0.0f) const;
    bool HasFloat(std::string_view name) const;
    // The hit flash (the SceneLook's flash property), 0 without one; found by name once.
    float Flash() const;
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

    // Template form: "floatNames": ["..."], "floatValues": [0].
    std::vector<std::string> floatNames;
    std::vector<float> floatValues;

protected:
    void OnCreate() override;

private:
    std::vector<std::pair<std::string, float>> floats_;
    // Where the flash float is in floats_ (-1: not there), as found for a scene look and a
    // number of floats: floats are only ever added, so it is looked for again only after that.
    mutable int flashSlot_ = -1;
    mutable int flashLookGeneration_ = -1;
    mutable size_t flashSearchedFloats_ = 0;
};

}  // namespace engine
