/*
 * Copies values component by component between glm and Bullet, with no change of axes or units.
 */
#include "engine/physics/BulletMath.h"

#include <btBulletDynamicsCommon.h>

namespace engine::bullet {

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// glm's constructor takes w first, Bullet's takes it last.
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine::bullet
