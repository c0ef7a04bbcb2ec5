/*
 * Registers both test adapters during static initialisation, so tests can create them by name
 * alone.
 */
#include "ScriptedOroSdk.h"

namespace sdk_test {
namespace {
[[maybe_unused]] const bool scriptedRegistered = game::RegisterSdkAdapter<ScriptedOroSdk>(kScriptedOroSdkName);
[[maybe_unused]] const bool bannerOnlyRegistered = game::RegisterSdkAdapter<BannerOnlyAdapter>(kBannerOnlyAdapterName);
}  // namespace
}  // namespace sdk_test
