/*
 * Gives each state its enumerator's spelling as a string literal, which stays valid for the whole
 * run and is not to be freed.
 */
#include "game/core/GameState.h"

namespace game {

const char* GameStateName(GameState s) {
    switch (s) {
        case GameState::Ready: return "Ready";
        case GameState::Start: return "Start";
        case GameState::Pause: return "Pause";
        case GameState::End: return "End";
    }
    // Reached only by a value outside the enum.
    return "?";
}

const char* ReturnStateName(ReturnState s) {
    switch (s) {
        case ReturnState::ReturnStart: return "ReturnStart";
        case ReturnState::NoReSelf: return "NoReSelf";
        case ReturnState::ReturnNextScene: return "ReturnNextScene";
        case ReturnState::Success: return "Success";
    }
    return "?";
}

}  // namespace game
