#pragma once
// Small helpers shared by the files of the character controller (MoveController*.cpp).
#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace game::move_parts {

inline void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

inline float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// Zero for a vector too short to have a direction.
inline glm::vec3 Normalized(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0);
}

// Plays an effect's or a sign's state from its start.
inline void PlayFrom(engine::GameObject* o, const char* state) {
    if (!o) return;
    if (auto* a = o->GetComponent<engine::Animator>()) a->Play(state, 0, 0.0f);
}

}  // namespace game::move_parts
