/*
 * Keeps the single table from adapter name to factory, filled by registrations and read by
 * CreateSdkInstance. Find goes from the exact name to looser matches. The pointer it returns stays
 * valid through later registrations, because map nodes do not move and nothing is erased.
 */
#include "game/sdk/SdkAdapterRegistry.h"

namespace game {

SdkAdapterRegistry& SdkAdapterRegistry::Get() {
    // Made on first use: adapters register from static initialisers in any order.
    static SdkAdapterRegistry registry;
    return registry;
}

bool SdkAdapterRegistry::Register(std::string fullName, Factory factory) {
    return factories_.try_emplace(std::move(fullName), std::move(factory)).second;
}

const SdkAdapterRegistry::Factory* SdkAdapterRegistry::Find(std::string_view className) const {
    if (auto it = factories_.find(className); it != factories_.end()) return &it->second;

    const size_t dot = className.rfind('.');
    const std::string_view shortName = dot == std::string_view::npos ? className : className.substr(dot + 1);
    // A name that is empty or ends in '.' stops here.
    if (shortName.empty()) return nullptr;
    if (auto it = factories_.find(shortName); it != factories_.end()) return &it->second;

    // "Other.OroSdkInstance" finds "Quill.OroSdkInstance" here; the test for '.' keeps out a name
    // such as "Quill.MyOroSdkInstance".
    for (const auto& [name, factory] : factories_) {
        if (name.size() > shortName.size() && name.ends_with(shortName) &&
            name[name.size() - shortName.size() - 1] == '.')
            return &factory;
    }
    return nullptr;
}

std::string SdkInstanceErrorMessage(std::string_view className, std::string_view interfaceName) {
    std::string message;
    message.append(className).append(" 不可转为 ").append(interfaceName).append(",请检查是否引入").append(className);
    return message;
}

}  // namespace game
