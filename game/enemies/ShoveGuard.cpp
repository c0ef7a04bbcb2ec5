#include "game/enemies/ShoveGuard.h"

namespace game {

namespace {
// Where a shoved body may stand and still be found on the mesh: as far off it as an enemy of a
// level map may be placed.
constexpr glm::vec3 kFindHalfExtents{1.0f, 1.0f, 1.0f};

float Horizontal(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

void ShoveGuard::Start(const engine::NavMesh* mesh, const glm::vec3& at) {
    left_ = 0;
    if (!mesh || !mesh->Locate(at, kFindHalfExtents, from_)) return;
    meshId_ = mesh->id();
    left_ = kWatchSeconds;
}

bool ShoveGuard::Check(const engine::NavMesh* mesh, const glm::vec3& at, float stepSeconds, glm::vec3& back) {
    if (!watching()) return false;
    left_ -= stepSeconds;
    // Another mini level's mesh knows nothing of where the body was.
    if (!mesh || mesh->id() != meshId_) {
        left_ = 0;
        return false;
    }
    // The walk stops at the mesh's edges: at walls, at the level's edge and at drops.
    from_ = mesh->MoveAlongSurface(from_, at);
    const bool gone = Horizontal(from_.position, at) > kSlack || at.y < from_.position.y - kDrop;
    if (gone) back = from_.position;
    return gone;
}

}  // namespace game
