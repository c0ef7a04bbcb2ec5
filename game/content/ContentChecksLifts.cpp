// The content check of the two lift templates: the components, colliders and cabin the level
// code reaches on them. What the lift components find by name their registrations declare.
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/content/ContentChecker.h"
#include "game/level/LiftNames.h"
#include "game/level/MapEnd.h"
#include "game/level/MapEndAnimator.h"
#include "game/level/MapStart.h"

namespace game {

// Require records a fault and carries on, so each step that reads through a pointer has its own
// null guard. A template that does not load is skipped here, as its error is reported with the
// templates.
void ContentChecker::CheckLifts() {
    if (const engine::GameObject* start = Template("Lifts/StartLift")) {
        const std::string file = "prefabs/Lifts/StartLift.json";
        const auto* lift = start->GetComponentInChildren<MapStart>(true);
        Require(lift != nullptr, file, "no MapStart");
    }
    if (const engine::GameObject* end = Template("Lifts/EndLift")) {
        const std::string file = "prefabs/Lifts/EndLift.json";
        // This collider must be on the template's root object itself, as children are not searched
        // for it.
        Require(end->GetComponent<engine::BoxCollider>() != nullptr, file, "the lift has no blocking BoxCollider");
        const engine::GameObject* cabin = end->Find(lift_names::kEndCabin);
        const std::string cabinName = std::string("\"") + lift_names::kEndCabin + "\"";
        Require(cabin != nullptr, file, "no child " + cabinName);
        // A missing cabin gives one fault, not a string of further ones about its contents.
        if (cabin) {
            // Looked up on the cabin alone, so an animator placed on a child of the cabin does not
            // count.
            const auto* lights = cabin->GetComponent<MapEndAnimator>();
            Require(lights != nullptr, file, cabinName + " has no MapEndAnimator");
            if (lights) {
                Require(static_cast<bool>(lights->parFx), file, "MapEndAnimator: field \"parFx\" is not set");
                Require(static_cast<bool>(lights->Arrow), file, "MapEndAnimator: field \"Arrow\" is not set");
            }
        }
        const auto* trigger = end->GetComponentInChildren<MapEnd>(true);
        Require(trigger != nullptr, file, "no MapEnd");
        if (trigger) {
            const auto* collider = trigger->GetComponent<engine::Collider>();
            // The collider has to share the object with MapEnd; one that exists but is not a
            // trigger also fails.
            Require(collider && collider->isTrigger, file, "MapEnd needs a trigger collider on its object");
        }
    }
}

}  // namespace game
