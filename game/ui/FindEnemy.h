#pragma once
// Arrows on the screen's border for the living enemies of the mini level that lie out of view:
// each points from the character toward its enemy. The border is the canvas with its bottom
// edge raised by 320 units, so the strip under the gun slots counts as out of view; it is laid
// out again whenever the canvas changes size (a resized window, full screen). One arrow per
// enemy, kept under `find` and reused from one mini level to the next.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ChildRef.h"
#include "engine/core/TaggedRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace game {

class FindEnemy : public engine::Component {
public:
    static constexpr float kBottomStrip = 320.0f;
    static constexpr const char* kArrowImage = "Image";  // the arrow's child: its picture, kept upright

    engine::TemplateRef arrow;                    // one arrow: an image with a child kArrowImage
    engine::ComponentRef<engine::Canvas> canvas;  // its rectangle gives the border (the nearest canvas when unset)
    engine::ObjectRef cam;                        // the camera projecting into the canvas (the "MainCamera" when unset)
    engine::ObjectRef find;                       // child i is the arrow of enemy i
    std::vector<engine::ObjectRef> target;        // the enemies, in GameManager.EnemyList order
    std::vector<glm::vec3> points;                // border corners, canvas-local (centre origin)
    float targetOffset = 0;                       // world distance an enemy's point is pulled toward the character

    // The 2D cross product of the first two components.
    static float Cross(const glm::vec3& a, const glm::vec3& b) { return a.x * b.y - a.y * b.x; }
    // True when segments a-b and c-d cross properly (touching is not crossing), with the
    // crossing point (third component 0).
    static bool SegmentsInterPoint(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                                   glm::vec3& IntrPos);
    // The border of a canvas of size `size`: bottom left, bottom right, top right, top left.
    static std::vector<glm::vec3> BorderPoints(glm::vec2 size);
    // Turns the arrow's `lookAxis` onto `dir` in the screen's plane; its child kArrowImage stays upright.
    static void UILookAt(engine::Transform& transform, const glm::vec3& dir, const glm::vec3& lookAxis);
    // Places arrow i on the border where the line from `worldPoint` (the character, canvas-local)
    // to enemy i leaves it, or hides it when that line does not cross the border.
    void SetArrow(int arrowIndex, const glm::vec3& worldPoint);
    // A world point in canvas-local units (centre origin), as the camera shows it.
    glm::vec3 WorldToCanvas(const glm::vec3& world) const;
    // Makes hidden arrows until there are `count`, with room for as many enemies: called while
    // a mini level is built, so that the game screen's showing and play copy no arrow.
    void PrepareArrows(size_t count);

protected:
    void OnShow() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // Takes the mini level's enemies and hands each its arrow.
    void TakeEnemies();
    // Lays the border on the canvas as it is now, when its size changed since the last time.
    void FollowCanvasSize();
    engine::Canvas* TheCanvas() const;
    engine::GameObject* Arrow(size_t index) const;
    // A new arrow under `parent`, sized and laid flat on the canvas (nullptr without a template).
    engine::GameObject* MakeArrow(engine::GameObject& parent);

    void TurnArrow(size_t index, const glm::vec3& dir);
    // UILookAt with the part to keep upright given (nullptr: none).
    static void TurnInScreenPlane(engine::Transform& transform, const glm::vec3& dir, const glm::vec3& lookAxis,
                                  engine::GameObject* upright);

    glm::vec2 borderSize_{0.0f};  // the canvas size `points` was laid out for
    mutable engine::TaggedRef mainCamera_;  // when `cam` is unset
    std::vector<engine::ChildRef> arrowImages_;  // each arrow's child kArrowImage
};

}  // namespace game
