/*
 * Turns the platform's background and foreground events into one matched pair of actions. Going to
 * the background records whether it paused play and whether music was running; coming back acts on
 * those two flags and clears them. OnCreate registers the object as the input's listener and
 * OnDestroyed withdraws it.
 */
#include "game/ui/PhoneLife.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<PhoneLife>("PhoneLife");

bool Shown(const engine::ObjectRef& screen) {
    const engine::GameObject* o = screen.get();
    return o && o->activeInHierarchy();
}

// Play is running: the game screen is up, not paused and not over.
bool InPlay() {
    if (!UIManager::instance) return false;
    const UIManager& ui = *UIManager::instance;
    const GameState state = GameManager::GetInstance().gameState;
    return Shown(ui.GameUI) && !Shown(ui.PauseUI) && (state == GameState::Start || state == GameState::Ready);
}
}  // namespace

void PhoneLife::OnCreate() { world().input().SetAppLifeListener(this); }

void PhoneLife::OnDestroyed() {
    // Clears the listener only while it is still this object, so destroying an old PhoneLife does
    // not unhook one that registered after it.
    if (world().input().appLifeListener() == this) world().input().SetAppLifeListener(nullptr);
}

void PhoneLife::OnAppLife(engine::AppLife event) {
    switch (event) {
        case engine::AppLife::WillEnterBackground:
        case engine::AppLife::DidEnterBackground: EnterBackground(); break;
        case engine::AppLife::DidEnterForeground: EnterForeground(); break;
        default: break;
    }
}

void PhoneLife::EnterBackground() {
    if (background_) return;  // "will" and "did" both come: the first does the work
    background_ = true;
    if (InPlay()) {
        GameManager::GetInstance().gameState = GameState::Pause;
        MapManager::GetInstance().SetPause();
        pausedPlay_ = true;
    }
    musicWasPlaying_ = false;
    if (SoundManager* sound = SoundManager::instance) {
        const engine::AudioSource* source = sound->audioSource.get();
        // Read before StopMusic, since afterwards the source could no longer tell whether music
        // had been playing.
        musicWasPlaying_ = source && source->isPlaying();
        sound->StopMusic();
    }
    if (world().hasStore()) world().store().Checkpoint();
}

void PhoneLife::EnterForeground() {
    // A foreground event with no background before it is ignored, so it cannot restart the music
    // or open the panel.
    if (!background_) return;
    background_ = false;
    if (musicWasPlaying_ && SoundManager::instance) SoundManager::instance->PlayMusic(1.0f);
    musicWasPlaying_ = false;
    // The panel waits for the player; play goes on only from its continue button.
    if (pausedPlay_ && UIManager::instance && !Shown(UIManager::instance->PauseUI) &&
        GameManager::GetInstance().gameState == GameState::Pause)
        UIManager::instance->OpenPauseView();
    pausedPlay_ = false;
}

}  // namespace game
