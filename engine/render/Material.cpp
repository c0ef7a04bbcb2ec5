#include "engine/render/Material.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

namespace {
const bool registered = RegisterComponent<Material>("Material")
                            .Field("color", &Material::color)
                            .Field("floatNames", &Material::floatNames)
                            .Field("floatValues", &Material::floatValues);
}

void Material::OnCreate() {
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

bool Material::HasFloat(std::string_view name) const {
    for (const auto& [n, v] : floats_)
        if (n == name) return true;
    return false;
}

}  // namespace engine
