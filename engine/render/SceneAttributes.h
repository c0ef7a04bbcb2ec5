#pragma once
// The vertex attribute slots the scene shaders read, shared by the instanced parts and the baked
// level geometry. Instanced parts take the model matrix and colours per instance; baked level
// boxes take them per vertex (with an identity model matrix).
namespace engine::SceneAttribute {

constexpr unsigned Position = 0;  // vec3
constexpr unsigned Normal = 1;    // vec3
constexpr unsigned Model = 2;     // mat4: four vec4 columns in slots 2..5
constexpr unsigned Color = 6;     // vec4, alpha below 1 blends
constexpr unsigned TopColor = 7;  // vec3, for faces pointing up
constexpr unsigned Grid = 8;      // float: 1 draws the floor's cell grid (unset slots read 0)

}  // namespace engine::SceneAttribute
