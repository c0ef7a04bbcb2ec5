/*
 * Lets the keys play the joystick by acting as a finger on it. Each input pass handles Escape
 * first and then turns the held keys into a direction; the first direction sends TouchMove a
 * pointer press, later ones move the shared pointer position, and no direction sends the release.
 * driving_ records that the press came from here, so that it is matched by one release.
 */
#include "game/ui/KeyboardControls.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/player/TouchMove.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<KeyboardControls>("KeyboardControls")
                            .Field("touchArea", &KeyboardControls::touchArea)
                            .Field("pauseButton", &KeyboardControls::pauseButton)
                            .Field("continuePath", &KeyboardControls::continuePath);

// Clicks only what a pointer could: a visible object with an enabled button. Null is allowed, so
// callers can pass a failed lookup straight in.
bool Press(engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    auto* button = object->GetComponent<engine::Button>();
    if (!button || !button->interactable) return false;
    button->Click();
    return true;
}

}  // namespace

glm::vec2 KeyboardControls::KeyDirection(const engine::Input& input) {
    using engine::Key;
    glm::vec2 d(0.0f);
    if (input.GetKey(Key::Left) || input.GetKey(Key::A)) d.x -= 1;
    if (input.GetKey(Key::Right) || input.GetKey(Key::D)) d.x += 1;
    if (input.GetKey(Key::Up) || input.GetKey(Key::W)) d.y += 1;
    if (input.GetKey(Key::Down) || input.GetKey(Key::S)) d.y -= 1;
    // Opposite keys cancel out, and Right with Up gives about (0.71, 0.71), so diagonals are no
    // stronger than straight moves. Zero is returned as it is, since normalizing it would divide
    // by a zero length.
    return d == glm::vec2(0.0f) ? d : glm::normalize(d);
}

void KeyboardControls::OnCreate() { TakeInput(InputStage::Bindings); }

void KeyboardControls::OnInput() {
    if (world().input().GetKeyDown(engine::Key::Escape)) HandleEscape();
    Drive();  // the mouse may have moved since the last frame: the keys put the finger back
}

void KeyboardControls::OnHide() { Release(); }

bool KeyboardControls::PanelOpen() const {
    engine::GameObject* panel = UIManager::GetInstance().PauseUI.get();
    return panel && panel->activeInHierarchy();
}

void KeyboardControls::HandleEscape() {
    // One press does one thing: continue while the panel is open, else pause.
    if (PanelOpen()) {
        // PanelOpen() has just shown that the panel exists, so only the result of Find() can be
        // null, and Press() accepts that.
        Press(UIManager::GetInstance().PauseUI.get()->Find(continuePath));
        return;
    }
    Press(pauseButton.get());
}

void KeyboardControls::Drive() {
    engine::Input& input = world().input();
    const glm::vec2 d = KeyDirection(input);
    if (d == glm::vec2(0.0f)) {
        Release();
        return;
    }
    direction_ = d;
    if (!driving_) {
        // A finger or the mouse on the joystick has it; the keys wait for it to let go. The
        // pause panel covers the joystick for the keys as it does for a finger.
        if (input.pointerHeld || PanelOpen()) return;
        engine::GameObject* area = touchArea.get();
        TouchMove* touch = area ? area->GetComponent<TouchMove>() : nullptr;
        GameUIManager* screen = GameUIManager::instance;
        if (!touch || !screen) return;
        // The press lands on the joystick's rest point and PlaceFinger() moves it in the same
        // pass, so the drag begins from the centre.
        input.pointerPosition = screen->JoystickRestScreenPoint();
        driving_ = true;
        touch->OnPointerDown(engine::PointerEvent{input.pointerPosition});
    }
    PlaceFinger();
}

void KeyboardControls::PlaceFinger() {
    GameUIManager* screen = GameUIManager::instance;
    if (!screen) return;
    float scale = 1.0f;
    if (const engine::Canvas* canvas = engine::FindCanvas(gameObject())) scale = canvas->scale();
    // The reach is scaled by the canvas to match screen coordinates; at a scale of 2 the finger
    // sits twice as far out.
    world().input().pointerPosition = screen->JoystickRestScreenPoint() + direction_ * kReach * scale;
}

void KeyboardControls::Release() {
    // Without a press of its own there is nothing to lift, so a real finger on the joystick is
    // left alone.
    if (!driving_) return;
    driving_ = false;
    engine::GameObject* area = touchArea.get();
    if (TouchMove* touch = area ? area->GetComponent<TouchMove>() : nullptr)
        touch->OnPointerUp(engine::PointerEvent{world().input().pointerPosition});
}

}  // namespace game
