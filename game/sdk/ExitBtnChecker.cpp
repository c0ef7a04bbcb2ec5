#include "game/sdk/ExitBtnChecker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/sdk/QuillSdk.h"

namespace game {

namespace {
[[maybe_unused]] const bool registered = engine::RegisterComponent<ExitBtnChecker>("ExitBtnChecker");
}  // namespace

void ExitBtnChecker::OnFrame() {
    // The key is read first: most frames it is not down and the facade is not touched.
    if (!world().input().GetKeyDown(engine::Key::Back)) return;
    QuillSdk& sdk = QuillSdk::Instance();
    if (sdk.HasExit()) sdk.Exit();
}

}  // namespace game
