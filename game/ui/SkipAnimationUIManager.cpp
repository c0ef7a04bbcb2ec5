/*
 * Swaps the level scene while the cover hides the view. When the sweep in is complete, SkipToIsEnd
 * clears the old scene, resets the player, lets GameManager's returnState pick the next scene and
 * screen, and fires the trigger that sends the cover away; SkipFromIsEnd then hides this screen.
 * The returnState must therefore be set before the cover is complete.
 */
#include "game/ui/SkipAnimationUIManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/KeyValueStore.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/sdk/QuillSdk.h"
#include "game/sdk/QuillSdkExtension.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<SkipAnimationUIManager>("SkipAnimationUIManager")
                            .Method("SkipToIsEnd", &SkipAnimationUIManager::SkipToIsEnd)
                            .Method("SkipFromIsEnd", &SkipAnimationUIManager::SkipFromIsEnd)
                            .NeedsAnimator({}, {SkipAnimationUIManager::kSkipTo, SkipAnimationUIManager::kSkipFrom}, {},
                                           {"SkipToIsEnd"});

// Turns 0 into 1 and any other value into 0, but starts no track. It is called before
// OpenStartView because the start screen plays the music as it is shown.
void FlipMusic() {
    SoundManager& sound = SoundManager::GetInstance();
    sound.MusicIndex = !sound.MusicIndex;
}
}  // namespace

void SkipAnimationUIManager::SkipToIsEnd() {
    MapManager& map = MapManager::GetInstance();
    GameManager& game = GameManager::GetInstance();
    UIManager& ui = UIManager::GetInstance();
    map.DestoryLevelScene();
    map.RecyclingProp();
    engine::GameObject* player = game.Player.get();
    MoveController* move = player ? player->GetComponent<MoveController>() : nullptr;
    if (move) move->Init(0);

    switch (game.returnState) {
        case ReturnState::ReturnStart:
            map.CreateLevelScene();
            ui.HidePauseView();
            ui.HideGameView();
            FlipMusic();
            ui.OpenStartView();
            break;
        case ReturnState::NoReSelf:
            map.CreateLevelScene();
            ui.HideFailView();
            FlipMusic();
            ui.OpenStartView();
            break;
        // Play goes on here, so the music index stays as it is. The mini level number is raised
        // before the scene is created, so going from 2 to 3 has 3 stored when CreateLevelScene
        // runs.
        case ReturnState::ReturnNextScene: {
            GameData& data = GameData::GetInstance();
            data.SetMiniLevelNum(data.MiniLevelNum() + 1);
            map.CreateLevelScene();
            ui.OpenGameView();
            if (QuillSdk::Instance().HasInters()) QuillSdkExtension::ShowInters(IntersSceneName::MiniLevel);
            break;
        }
        case ReturnState::Success:
            map.CreateLevelScene();
            FlipMusic();
            ui.OpenStartView();
            break;
    }
    // Done after the switch, once the listed states have built their scene.
    if (move)
        if (engine::RigidBody* body = move->body()) body->SetUseGravity(true);
    if (auto* anim = GetComponent<engine::Animator>()) anim->SetTrigger(kSkipFrom);
    // A quiet moment: the save's log is folded into the file here, never in the middle of a fight.
    if (world().hasStore()) world().store().Checkpoint();
}

void SkipAnimationUIManager::SkipFromIsEnd() { UIManager::GetInstance().HideSkipAnimationView(); }

}  // namespace game
