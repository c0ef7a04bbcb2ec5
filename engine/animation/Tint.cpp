/*
 * Registers the Tint component and its color field by name at start-up.
 */
#include "engine/animation/Tint.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {
namespace {

const bool registered = RegisterComponent<Tint>("Tint").Field("color", &Tint::color);

}  // namespace
}  // namespace engine
