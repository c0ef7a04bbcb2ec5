#pragma once
// The built-in player's finger on the screens, through the pointer as a person's would be: a
// tap on something shown once it has stood still for a moment (its screen's opening animation
// done) - down on one frame, up on the next - and a sideways drag across a list.
#include <glm/glm.hpp>

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

class Finger {
public:
    explicit Finger(engine::World& world);

    // Mid tap or drag: call Continue() this frame instead of starting anything.
    bool busy() const { return stage_ != Stage::Idle; }
    void Continue();

    // Watches `target` and, once it has stood still, puts the finger down on its middle (the
    // lift follows on the next Continue()). Until then the finger stays up. Returns true when
    // the finger went down.
    bool Tap(const engine::GameObject& target);
    // Presses at `from` and slides to `to` over a few frames, then lifts (through Continue()).
    void Drag(glm::vec2 from, glm::vec2 to);
    // Drags the horizontal `list` a swipe at a time until `item` on it is wholly in view;
    // true when it is (nothing dragged then).
    bool BringIntoView(const engine::GameObject& list, const engine::GameObject& item);
    // Forgets what it was watching: the next Tap waits for its target to settle afresh.
    void LookAway() { watched_ = nullptr; }

    int taps() const { return taps_; }

private:
    enum class Stage { Idle, Down, Sliding, Lift };

    engine::World& world_;
    Stage stage_ = Stage::Idle;
    const engine::GameObject* watched_ = nullptr;  // the target seen last frame
    glm::vec2 watchedAt_{0};
    float stillFor_ = 0;  // real seconds the watched target has stood where it is
    glm::vec2 dragAt_{0}, dragTo_{0};
    int taps_ = 0;
};

}  // namespace app
