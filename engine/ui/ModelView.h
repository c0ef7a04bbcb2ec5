#pragma once
// A rectangle of the interface that shows a set of 3D objects through a camera of its own: the
// skins screen's turning soldier, the weapons screen's gun. The renderer draws the object named
// by `model` (with everything under it) at the element's place in the canvas's draw order, lit
// as the game is, depth-tested among its own parts only; elements after it are drawn over it.
//
// The camera stands `distance` in front of the model (along the model's +z, the way a figure
// faces), `height` above the model's origin, and looks at the point `aimHeight` above the
// origin. A `fieldOfView` in degrees (vertical) gives a perspective view; an `orthographicSize`
// above 0 (half the height seen, in world units) gives a flat one instead. The model turns
// about its up axis at `turnSpeed` degrees per real second, starting from its own facing each
// time the element is shown.
//
// `model` names the root to draw; or, when it is none, `modelName` names a shown object of the
// scene, looked up when the view is first drawn (a screen's template cannot point at another
// root of the scene: the skins screen names "UIShowModel").
//
// The model is meant to live outside the level: a root object on the UI layer, which the main
// camera never draws, with no colliders. It is drawn only while this element is shown.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class ModelView : public Component {
public:
    ObjectRef model;
    std::string modelName;
    // The defaults frame the soldier (about 1.95 m tall) whole in a portrait rectangle.
    float distance = 3.6f;
    float height = 1.3f;
    float aimHeight = 0.95f;
    float fieldOfView = 35.0f;
    float orthographicSize = 0.0f;
    float turnSpeed = 30.0f;

    // The model drawn: `model`, or the object named `modelName` (found once, then kept).
    GameObject* Model() const;
    // How far the model has turned since the element was last shown, in degrees.
    float TurnDegrees() const;

protected:
    void OnShow() override;

private:
    double shownAt_ = 0.0;  // the world's real time at the last show
    mutable ObjectRef named_;  // what `modelName` found
};

}  // namespace engine
