/*
 * Finds the object to show and computes its turn from the clock. Nothing is advanced per frame:
 * OnShow stores the start time and TurnDegrees derives the angle from the time since then. The
 * object found by name is kept in named_.
 */
#include "engine/ui/ModelView.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
const bool registered = RegisterComponent<ModelView>("ModelView")
                            .Field("model", &ModelView::model)
                            .Field("modelName", &ModelView::modelName)
                            .Field("distance", &ModelView::distance)
                            .Field("height", &ModelView::height)
                            .Field("aimHeight", &ModelView::aimHeight)
                            .Field("fieldOfView", &ModelView::fieldOfView)
                            .Field("orthographicSize", &ModelView::orthographicSize)
                            .Field("turnSpeed", &ModelView::turnSpeed);
}  // namespace

GameObject* ModelView::Model() const {
    if (GameObject* given = model.get()) return given;
    if (modelName.empty()) return nullptr;
    // Searches again on each call until something is found; after that a changed modelName has no
    // effect while named_ still refers to an object.
    if (!named_.get()) named_ = ObjectRef(world().Find(modelName));
    return named_.get();
}

void ModelView::OnShow() { shownAt_ = world().time().unscaledTime; }

float ModelView::TurnDegrees() const {
    // Kept within one turn, so a screen left open for hours keeps float precision.
    const double turned = double(turnSpeed) * (world().time().unscaledTime - shownAt_);
    // 30 degrees per second for 13 seconds is 390, returned as 30; a negative speed gives a
    // negative angle.
    return float(std::fmod(turned, 360.0));
}

}  // namespace engine
