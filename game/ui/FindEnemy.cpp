/*
 * Places an arrow on the screen's border for each living enemy whose line from the player leaves
 * the view. One index ties everything together: entry i of the enemy list, of target and child i
 * under find belong to the same enemy, so none of them may be reordered or compacted alone. Each
 * frame the border is refreshed first, then the enemies are taken again if their count changed,
 * and then each arrow is placed or hidden. Placement projects player and enemy into canvas units
 * and intersects the line between them with the four border edges.
 */
#include "game/ui/FindEnemy.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/SignPalette.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
const bool registered = engine::RegisterComponent<FindEnemy>("FindEnemy")
                            .Field("arrow", &FindEnemy::arrow)
                            .Field("canvas", &FindEnemy::canvas)
                            .Field("cam", &FindEnemy::cam)
                            .Field("find", &FindEnemy::find)
                            .Field("targetOffset", &FindEnemy::targetOffset)
                            .NeedsOnField("arrow", engine::Needs().Child(FindEnemy::kArrowImage));

constexpr float kNear = 0.3f, kFar = 1000.0f;  // the renderer's planes; only x and y are read
}  // namespace

// Each product is negative only when the two end points lie on opposite sides of the other
// segment. For a (0,0), b (4,0), c (2,-1), d (2,3) both are negative, t is -8 / -16 = 0.5 and the
// crossing is (2,0). Parallel segments fail the first test, so the division never meets a zero
// divisor. IntrPos is left untouched when the result is false.
bool FindEnemy::SegmentsInterPoint(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                                   glm::vec3& IntrPos) {
    if (Cross(b - a, c - a) * Cross(b - a, d - a) >= 0) return false;
    if (Cross(d - c, a - c) * Cross(d - c, b - c) >= 0) return false;
    const float t = Cross(a - c, d - c) / Cross(d - c, b - a);
    IntrPos = a + (b - a) * t;
    IntrPos.z = 0;
    return true;
}

// Neighbouring corners, with the last joined to the first, form the four edges SetArrow walks, so
// their order matters. A 1920 by 1080 canvas gives x from -960 to 960 and y from -220 (-540 + 320)
// to 540.
std::vector<glm::vec3> FindEnemy::BorderPoints(glm::vec2 size) {
    const float w = size.x, h = size.y;
    return {{-w / 2, -h / 2 + kBottomStrip, 0}, {w / 2, -h / 2 + kBottomStrip, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}};
}

void FindEnemy::UILookAt(engine::Transform& transform, const glm::vec3& dir, const glm::vec3& lookAxis) {
    TurnInScreenPlane(transform, dir, lookAxis, transform.gameObject().Find(kArrowImage));
}

void FindEnemy::TurnInScreenPlane(engine::Transform& transform, const glm::vec3& dir, const glm::vec3& lookAxis,
                                  engine::GameObject* upright) {
    // A turn in the screen's plane only. The arrow is not also flipped about y: showing its back
    // would mirror it across the vertical, so it would point away from its enemy sideways.
    const float angle = std::atan2(dir.y, dir.x) - std::atan2(lookAxis.y, lookAxis.x);
    // With the look axis (0,1,0) and a direction of (1,0,0) the angle is 0 - 90 = -90 degrees, a
    // clockwise quarter turn. The picture is set upright after this; done before, the arrow's turn
    // would carry it along.
    transform.SetRotation(glm::angleAxis(angle, glm::vec3(0, 0, 1)));
    if (upright) upright->transform().SetEulerAngles({0, 0, 0});
}

void FindEnemy::TurnArrow(size_t index, const glm::vec3& dir) {
    // UILookAt's turn, with the arrow's picture found once per arrow.
    engine::GameObject* arrowObject = Arrow(index);
    if (!arrowObject) return;
    // Resizing keeps the slots already filled, so a later arrow does not make earlier ones look up
    // their picture again.
    if (arrowImages_.size() <= index) arrowImages_.resize(index + 1);
    TurnInScreenPlane(arrowObject->transform(), dir, {0, 1, 0}, arrowImages_[index].Get(arrowObject, kArrowImage));
}

engine::Canvas* FindEnemy::TheCanvas() const {
    if (engine::Canvas* c = canvas.get()) return c;
    return engine::FindCanvas(gameObject());
}

glm::vec3 FindEnemy::WorldToCanvas(const glm::vec3& point) const {
    engine::Canvas* c = TheCanvas();
    const glm::vec2 size = c ? c->size() : engine::Canvas::kReferenceSize;
    const glm::vec2 screen = c ? c->screenSize() : engine::Canvas::kReferenceSize;
    engine::GameObject* camera = cam ? cam.get() : mainCamera_.Get(world(), "MainCamera");
    if (!camera) return {0, 0, 0};
    // the same camera the renderer draws with: looking along its +z, 60 degrees high
    const engine::Transform& t = camera->transform();
    const glm::mat4 view = glm::lookAtLH(t.position(), t.position() + t.forward(), t.up());
    // The aspect ratio comes from the screen size while the result is scaled by the canvas size,
    // as the two can differ. A height of 0 falls back to 1 instead of dividing by zero.
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(engine::Renderer::kFieldOfViewDegrees), aspect, kNear, kFar);
    const glm::vec4 clip = projection * view * glm::vec4(point, 1.0f);
    // Dividing by w gives the perspective; a value near 0, for a point level with the camera, is
    // replaced to avoid a division by zero. On a canvas 1920 wide, a quotient of 0.5 lands at x =
    // 480.
    const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    // normalised device x, y in -1..1 cover the canvas; its centre is the local origin
    return {clip.x / w * size.x * 0.5f, clip.y / w * size.y * 0.5f, 0};
}

engine::GameObject* FindEnemy::Arrow(size_t index) const {
    engine::GameObject* parent = find.get();
    return parent && index < parent->childCount() ? parent->child(index) : nullptr;
}

void FindEnemy::OnShow() { TakeEnemies(); }

engine::GameObject* FindEnemy::MakeArrow(engine::GameObject& parent) {
    if (!arrow.get()) return nullptr;
    engine::GameObject* arrowObject = world().Instantiate(*arrow.get(), &parent);
    arrowObject->transform().SetLocalScale({2, 2, 2});
    glm::vec3 local = arrowObject->transform().localPosition();
    arrowObject->transform().SetLocalPosition({local.x, local.y, 0});
    return arrowObject;
}

void FindEnemy::PrepareArrows(size_t count) {
    target.reserve(count);
    arrowImages_.reserve(count);
    engine::GameObject* parent = find.get();
    if (!parent) return;
    // Only the shortfall is made, so repeated calls add nothing once there are enough. The return
    // on nullptr is needed: without a template the child count would never grow and the loop would
    // not end.
    while (parent->childCount() < count) {
        engine::GameObject* made = MakeArrow(*parent);
        if (!made) return;
        made->SetActive(false);
    }
}

// Rebuilds target from the current list, reusing arrows that exist and making those that lack.
void FindEnemy::TakeEnemies() {
    target.clear();
    engine::GameObject* parent = find.get();
    if (!parent) return;
    const auto& enemies = GameManager::GetInstance().EnemyList;
    const UIManager& ui = UIManager::GetInstance();
    // The colour-safe pair follows the usual one in the table (an eye, an exclamation mark).
    const int firstPicture = sign_palette::ColourSafeSignsOn(world()) && ui.arrowImg.size() >= 4 ? 2 : 0;
    for (size_t i = 0; i < enemies.size(); ++i) {
        engine::GameObject* enemy = enemies[i].get();
        // A missing enemy is stored as well: skipping it would shift later entries away from their
        // arrows.
        target.push_back(enemy);
        engine::GameObject* arrowObject = Arrow(i);
        if (!arrowObject) arrowObject = MakeArrow(*parent);
        if (!arrowObject) continue;
        if (enemy)
            if (Enemy* e = enemy->GetComponent<Enemy>()) e->AssignArrow(arrowObject, firstPicture);
        if (auto* image = arrowObject->GetComponent<engine::Image>(); image && !ui.arrowImg.empty())
            image->sprite = ui.arrowImg[static_cast<size_t>(firstPicture)];
    }
    // Arrows left from a mini level with more enemies are hidden here, because OnFrame only visits
    // indices within target.
    for (size_t i = enemies.size(); i < parent->childCount(); ++i) parent->child(i)->SetActive(false);
}

void FindEnemy::OnFirstFrame() { FollowCanvasSize(); }

void FindEnemy::FollowCanvasSize() {
    engine::Canvas* c = TheCanvas();
    const glm::vec2 size = c ? c->size() : engine::Canvas::kReferenceSize;
    // The corner count is tested too, so the first call always builds the border, whatever the
    // canvas size.
    if (points.size() == 4 && size == borderSize_) return;
    borderSize_ = size;
    points = BorderPoints(size);
}

void FindEnemy::OnFrame() {
    // A resized window or a switch to full screen gives the canvas another size.
    FollowCanvasSize();
    engine::GameObject* player = GameManager::GetInstance().Player.get();
    if (!player || points.size() != 4) return;
    // A screen shown before the mini level registered its enemies takes them once they are there.
    if (target.size() != GameManager::GetInstance().EnemyList.size()) TakeEnemies();
    const glm::vec3 P = WorldToCanvas(player->transform().position());
    for (size_t i = 0; i < target.size(); ++i) {
        engine::GameObject* enemyObject = target[i].get();
        const Enemy* enemy = enemyObject ? enemyObject->GetComponent<Enemy>() : nullptr;
        // A dead or vanished enemy keeps its slot and only has its arrow hidden, so the other
        // indices stay valid.
        if (!enemy || enemy->IsDeath()) {
            if (engine::GameObject* a = Arrow(i)) a->SetActive(false);
            continue;
        }
        SetArrow(static_cast<int>(i), P);
    }
}

// The player's canvas point is passed in, so OnFrame projects it once per frame and not once per
// enemy.
void FindEnemy::SetArrow(int arrowIndex, const glm::vec3& worldPoint) {
    engine::GameObject* arrowObject = Arrow(static_cast<size_t>(arrowIndex));
    engine::GameObject* enemy = static_cast<size_t>(arrowIndex) < target.size() ? target[arrowIndex].get() : nullptr;
    engine::GameObject* player = GameManager::GetInstance().Player.get();
    if (!arrowObject || !enemy || !player) return;
    const glm::vec3 E = enemy->transform().position();
    const glm::vec3 toEnemy = E - player->transform().position();
    const float length = glm::length(toEnemy);
    // Guards against dividing by zero when enemy and player stand on the same spot; the offset
    // then has no effect. Otherwise, with the player at the origin, an enemy at (10,0,0) and an
    // offset of 2, the projected point is (8,0,0).
    const glm::vec3 u = length > 0 ? toEnemy / length : glm::vec3(0);
    const glm::vec3 Q = WorldToCanvas(E - targetOffset * u);
    glm::vec3 crossing(0);
    bool crossed = false;
    // Stops at the first edge crossed; the remainder joins corner 3 back to corner 0. An enemy
    // inside the border gives a segment that crosses no edge, and its arrow is hidden below.
    for (size_t k = 0; k < 4 && !crossed; ++k)
        crossed = SegmentsInterPoint(Q, worldPoint, points[k], points[(k + 1) % 4], crossing);
    if (!crossed) {
        arrowObject->SetActive(false);
        return;
    }
    if (auto* rect = arrowObject->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {crossing.x, crossing.y};
    arrowObject->SetActive(true);
    // The direction is taken between the canvas points, not the world positions, so the arrow
    // follows the line as it appears on screen.
    TurnArrow(static_cast<size_t>(arrowIndex), Q - worldPoint);
}

}  // namespace game
