#pragma once
// Host adapters by type name. An adapter registers once, next to its definition, under its
// full type name, with a factory that takes the build's SDK_ON switch:
//
//   static const bool registered = game::RegisterSdkAdapter<OroSdkInstance>("Quill.OroSdkInstance");
//
// The facade then asks for one by name and by the capability bundle it needs. Every module of
// the game links into this one registry, so "looking through every loaded module" is a search
// of the same table by the short name.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/sdk/AppConfig.h"

namespace game {

// The common root of every adapter, so that one made by name can be asked for any bundle.
class SdkAdapter {
public:
    virtual ~SdkAdapter() = default;
};

// An adapter that is not registered or does not offer the bundle asked for.
class SdkInstanceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SdkAdapterRegistry {
public:
    using Factory = std::function<std::unique_ptr<SdkAdapter>(bool sdkOn)>;

    static SdkAdapterRegistry& Get();

    // False (and the first registration kept) when the name is taken.
    bool Register(std::string fullName, Factory factory);

    // The factory for `className`: the full name first; then the name after its last '.' as a
    // registered name of its own; then any registered name that ends in "." + that short name
    // (the first of them in name order). Nullptr when none matches.
    const Factory* Find(std::string_view className) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

template <class T>
bool RegisterSdkAdapter(std::string fullName) {
    static_assert(std::is_base_of_v<SdkAdapter, T>, "host adapters derive from SdkAdapter");
    static_assert(std::is_constructible_v<T, bool>, "host adapters are made from the SDK_ON switch");
    return SdkAdapterRegistry::Get().Register(
        std::move(fullName), [](bool sdkOn) { return std::unique_ptr<SdkAdapter>(new T(sdkOn)); });
}

// The message of a failed creation, in the words the team looks for in the device log.
std::string SdkInstanceErrorMessage(std::string_view className, std::string_view interfaceName);

// Makes the adapter registered under `className` with the current SDK_ON and returns it as
// `Interface`. Throws SdkInstanceError when no such adapter exists or it lacks `Interface`.
template <class Interface>
std::unique_ptr<Interface> CreateSdkInstance(std::string_view className) {
    const SdkAdapterRegistry::Factory* factory = SdkAdapterRegistry::Get().Find(className);
    if (factory) {
        std::unique_ptr<SdkAdapter> adapter = (*factory)(AppConfig::SDK_ON);
        if (auto* wanted = dynamic_cast<Interface*>(adapter.get())) {
            adapter.release();
            return std::unique_ptr<Interface>(wanted);
        }
    }
    throw SdkInstanceError(SdkInstanceErrorMessage(className, Interface::InterfaceName));
}

}  // namespace game
