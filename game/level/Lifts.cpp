// The lifts between mini levels: the start lift's arrival ride, the end lift's departure.
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "game/audio/SoundManager.h"
#include "game/level/MapManager.h"
#include "game/core/GameManager.h"
#include "game/level/MapEnd.h"
#include "game/level/MapEndAnimator.h"
#include "game/level/MapStart.h"
#include "game/player/MoveController.h"
#include "game/ui/UIManager.h"
#include "game/level/LiftNames.h"
#include "game/level/LiftStandIn.h"

namespace game {

namespace {
// The strings are the names the methods are registered under, apart from the C++ identifiers, so a
// renamed method does not rename its entry here. OpenDoor and MoveEnd are also listed as needs of
// the animator, while Follow is called from code, by MapManager::CreateLevelScene.
const bool registeredStart = engine::RegisterComponent<MapStart>("MapStart")
                                 .Field("playerPoint", &MapStart::playerPoint)
                                 .Method("Follow", &MapStart::Follow)
                                 .Method("OpenDoor", &MapStart::OpenDoor)
                                 .Method("MoveEnd", &MapStart::MoveEnd)
                                 .NeedsDescendant(lift_names::kPlayerPoint)
                                 .NeedsAnimator({lift_names::kMove}, {}, {}, {"OpenDoor", "MoveEnd"});
const bool registeredEnd = engine::RegisterComponent<MapEnd>("MapEnd").NeedsChild(lift_names::kPlayerPoint);
const bool registeredEndAnimator = engine::RegisterComponent<MapEndAnimator>("MapEndAnimator")
                                       .Field("parFx", &MapEndAnimator::parFx)
                                       .Field("Arrow", &MapEndAnimator::Arrow)
                                       .Method("CloseDoor", &MapEndAnimator::CloseDoor)
                                       .Method("MoveDoor", &MapEndAnimator::MoveDoor)
                                       .Method("NextScene", &MapEndAnimator::NextScene)
                                       .NeedsAnimator({lift_names::kGameEnd, lift_names::kMove}, {}, {},
                                                      {"CloseDoor", "MoveDoor", "NextScene"})
                                       .NeedsOnField("Arrow", engine::Needs().States({lift_names::kArrowIdle,
                                                                                      lift_names::kArrowClose}));

// A null object or one without an animator is passed over, so callers can hand in the result of a
// Find that found nothing.
void SetMove(engine::GameObject* o) {
    if (!o) return;
    if (auto* anim = o->GetComponent<engine::Animator>()) anim->SetBool(lift_names::kMove, true);
}

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// The character's model, hit-point bar and aim ring, shown or hidden together for the rides.
void ShowCharacter(bool shown) {
    engine::GameObject* player = GameManager::GetInstance().Player.get();
    if (!player) return;
    // Only the model child is switched; the player object itself stays active during the rides.
    Show(player->Find(MoveController::kModel), shown);
    if (auto* move = player->GetComponent<MoveController>()) {
        Show(move->HpBg.get(), shown);
        Show(move->gunScope.get(), shown);
    }
}

engine::GameObject* CharacterModel() {
    engine::GameObject* player = GameManager::GetInstance().Player.get();
    return player ? player->Find(MoveController::kModel) : nullptr;
}
}  // namespace

// --- the start lift ---

void MapStart::Follow() {
    SetMove(&gameObject());
    engine::GameObject* model = CharacterModel();
    // The standing point rides with the cabin.
    engine::GameObject* point = gameObject().FindInDescendants(lift_names::kPlayerPoint);
    engine::GameObject* copy = model && point ? lift_stand_in::Board(*point, lift_stand_in::Ride::Arrival) : nullptr;
    if (copy) {
        // On the standing point, facing the world's forward, at the model's own scale.
        copy->transform().SetLocalScale(model->transform().localScale());
        copy->transform().SetLocalPosition(glm::vec3(0));
        // The position is local, which keeps the copy on the point as the cabin moves, while the
        // angles are in world space, so a turned lift does not turn the character.
        copy->transform().SetEulerAngles(glm::vec3(0));
        playerModel = copy;
        SetMove(copy);
        // Board returns the copy hidden, so it is placed and set moving first and never shows up
        // where its last ride left it.
        copy->SetActive(true);
    }
    SoundManager::GetInstance().PlaySound(SoundType::ElevatorMove, 1.0f);
}

void MapStart::OpenDoor() { SoundManager::GetInstance().PlaySound(SoundType::ElevatorOpen, 1.0f); }

void MapStart::MoveEnd() {
    Show(playerModel.get(), false);
    ShowCharacter(true);
    GameManager::GetInstance().gameState = GameState::Ready;
}

// --- the end lift ---

void MapEnd::OnTriggerEnter(engine::GameObject& other) {
    engine::GameObject* player = GameManager::GetInstance().Player.get();
    if (!player || other.name() != player->name()) return;  // enemies and bullets do nothing
    engine::GameObject* lift = MapManager::GetInstance().end.get();
    // `end` is null in the last mini level; SetMove ignores the null that follows from it.
    SetMove(lift ? lift->Find(lift_names::kEndCabin) : nullptr);
    engine::GameObject* model = CharacterModel();
    engine::GameObject* point = gameObject().Find(lift_names::kPlayerPoint);
    engine::GameObject* copy = model && point ? lift_stand_in::Board(*point, lift_stand_in::Ride::Departure) : nullptr;
    if (copy) {
        // Where the model stands in the world, on the standing point's scale.
        copy->transform().SetPosition(model->transform().position());
        copy->transform().SetRotation(model->transform().rotation());
        // Dividing by the point's world scale cancels what the copy inherits from it: a model
        // scale of 1 on a point scaled by 2 gives a local 0.5, which shows as 1 again.
        copy->transform().SetLocalScale(model->transform().localScale() / point->transform().lossyScale());
        // This has to be read before ShowCharacter(false) below, which hides the model; afterwards
        // the copy would be hidden as well.
        copy->SetActive(model->activeSelf());
        SetMove(copy);
        playerModel = copy;
        Follow = true;
        pointPos = copy->transform().position() - point->transform().position();
    }
    ShowCharacter(false);
    GameManager::GetInstance().gameState = GameState::End;
    UIManager::GetInstance().HideGameView();
}

void MapEnd::OnFrame() {
    if (!Follow) return;
    engine::GameObject* copy = playerModel.get();
    // Four units a second make the slide last a quarter second. With frames of 0.1 s, time goes
    // 0.4, 0.8, 1.2, and the copy has 60% and then 20% of its offset left before the third frame
    // ends the slide.
    time += world().time().deltaTime * 4;
    if (time >= 1 || !copy) {
        // The last step mostly overshoots 1, where the formula below would carry the copy past the
        // point (at 1.2, by a fifth of the offset), so it is set on the point exactly.
        if (copy) copy->transform().SetLocalPosition(glm::vec3(0));
        Follow = false;
        return;
    }
    copy->transform().SetLocalPosition(pointPos * (1 - time));
}

// --- the end lift's cabin ---

void MapEndAnimator::OnCreate() { Show(Arrow.get(), false); }

// Called by MapManager::MapGameSuccess. OnCreate hid the arrow, so it has to be activated here as
// well as played.
void MapEndAnimator::Open() {
    if (engine::ParticleSystem* fx = parFx.get()) fx->Play();
    if (engine::GameObject* arrow = Arrow.get()) {
        arrow->SetActive(true);
        if (auto* anim = arrow->GetComponent<engine::Animator>()) anim->Play(lift_names::kArrowIdle);
    }
}

void MapEndAnimator::CloseDoor() {
    SoundManager::GetInstance().PlaySound(SoundType::ElevatorClose, 1.0f);
    // The arrow is left active, so that its closing state can be seen as the doors shut.
    if (engine::GameObject* arrow = Arrow.get())
        if (auto* anim = arrow->GetComponent<engine::Animator>()) anim->Play(lift_names::kArrowClose);
}

void MapEndAnimator::MoveDoor() { SoundManager::GetInstance().PlaySound(SoundType::ElevatorMove, 1.0f); }

// Builds nothing itself: it records where to go and opens the transition view. The state is set
// first, so it is already in place when the view opens.
void MapEndAnimator::NextScene() {
    GameManager::GetInstance().returnState = ReturnState::ReturnNextScene;
    UIManager::GetInstance().OpenSkipAnimationView();
}

}  // namespace game
