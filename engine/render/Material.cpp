/*
 * Keeps a material's named floats in a small vector searched from the front, filled from the
 * template's two lists on creation and changed later through SetFloat. Flash remembers the slot of
 * the scene look's flash property, so repeated reads skip the search.
 */
#include "engine/render/Material.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/SceneLook.h"

namespace engine {

namespace {
const bool registered = RegisterComponent<Material>("Material")
                            .Field("color", &Material::color)
                            .Field("floatNames", &Material::floatNames)
                            .Field("floatValues", &Material::floatValues);
}

void Material::OnCreate() {
    // The lists pair by index: a name without a value starts at 0, surplus values are ignored, and
    // a repeated name keeps its last value.
    for (size_t i = 0; i < floatNames.size(); ++i) SetFloat(floatNames[i], i < floatValues.size() ? floatValues[i] : 0.0f);
}

void Material::SetFloat(std::string_view name, float value) {
    for (auto& [n, v] : floats_)
        if (n == name) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float otherwise) const {
    for (const auto& [n, v] : floats_)
        if (n == name) return v;
    return otherwise;
}

float Material::Flash() const {
    const std::string& name = CurrentSceneLook().flashProperty;
    if (name.empty()) return 0.0f;
    // A miss is remembered too, together with the float count, so names are compared again only
    // after a float was added or the look changed.
    if (flashLookGeneration_ != SceneLookGeneration() || (flashSlot_ < 0 && flashSearchedFloats_ != floats_.size())) {
        flashLookGeneration_ = SceneLookGeneration();
        flashSearchedFloats_ = floats_.size();
        flashSlot_ = -1;
        for (size_t i = 0; i < floats_.size(); ++i)
            if (floats_[i].first == name) flashSlot_ = static_cast<int>(i);
    }
    return flashSlot_ >= 0 ? floats_[static_cast<size_t>(flashSlot_)].second : 0.0f;
}

bool Material::HasFloat(std::string_view name) const {
    for (const auto& [n, v] : floats_)
        if (n == name) return true;
    return false;
}

}  // namespace engine
