#pragma once
// Conversions between glm and the physics library's maths types. Declared against forward
// declarations so that no header includes the library; only the adapter's .cpp files call them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class btVector3;
class btQuaternion;
class btTransform;

namespace engine::bullet {

btVector3 ToBt(const glm::vec3& v);
btQuaternion ToBt(const glm::quat& q);
btTransform ToBt(const glm::vec3& position, const glm::quat& rotation);
glm::vec3 ToGlm(const btVector3& v);
glm::quat ToGlm(const btQuaternion& q);

}  // namespace engine::bullet
