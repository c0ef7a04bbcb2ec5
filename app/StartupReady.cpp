/*
 * Tests whether the start screen is active and, if it is, prints the frame number and the time.
 */
#include "app/StartupReady.h"

#include <chrono>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/render/GlFunctions.h"
#include "game/ui/UIManager.h"

namespace app {

bool StartScreenReady(bool drawn, long frame) {
    const game::UIManager* ui = game::UIManager::instance;
    const engine::GameObject* start = ui ? ui->StartUI.get() : nullptr;
    if (!start || !start->activeInHierarchy()) return false;
    // Finish blocks until the GL work is done, so the clock has to be read after it.
    if (drawn) engine::gl::Finish();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    // Zero padding keeps the fraction right: 5000042 microseconds prints as 5.000042, not 5.42.
    std::fprintf(stderr, "stillfire: ready at frame %ld, wall clock %lld.%06lld s\n", frame, micros / 1000000,
                 micros % 1000000);
    return true;
}

}  // namespace app
