#pragma once
// The colours a mini level is drawn in, carried by the root of its template: while the copy is
// shown the renderer paints the level's floors, ramps and walls in them, and its cover boxes
// too unless the zone's props stand for them. Hidden or gone, it hands the game's own look
// back - unless the next mini level has handed over its own since, as it does when it is
// built before the last one is torn down.
// Template form: {"type": "ZoneLook", "zone": 2, "floor": [r, g, b], "slope": [...],
//                 "wallSide": [...], "wallTop": [...], "cover": [...], "coverDrawn": false}.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class ZoneLook : public engine::Component {
public:
    ~ZoneLook() override;

    int zone = 1;
    glm::vec3 floor{0.78f, 0.75f, 0.70f};
    glm::vec3 slope{0.86f, 0.84f, 0.80f};
    glm::vec3 wallSide{0.24f, 0.28f, 0.34f};
    glm::vec3 wallTop{0.52f, 0.57f, 0.64f};
    glm::vec3 cover{0.50f, 0.46f, 0.28f};
    bool coverDrawn = true;

    // The look handed over is still this one's.
    bool InForce() const;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void HandBack();
    int handedOver_ = -1;  // the scene look's generation this one set, -1: none
};

}  // namespace game
