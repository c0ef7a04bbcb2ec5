#pragma once
// The loading scene's screen: a bar that follows the main scene's load in the background and
// lets the scene activate once the load is ready. The game starts in this scene.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/Sequence.h"

namespace game {

class LoadingUIManager : public engine::Component {
public:
    engine::ObjectRef pro;  // the bar: an Image whose fill amount is the progress (0 empty, 1 full)
    // Load work per frame, in seconds: most of a frame, so the bar still moves at 60 Hz.
    float loadFrameBudget = 0.012f;

    // The load under way, null before the first frame.
    const engine::SceneLoad* load() const { return load_.get(); }
    // The bar's fill amount now.
    float fill() const;

protected:
    void OnFirstFrame() override;

private:
    engine::Sequence LoadingScene();
    void SetFill(float amount);
    // What the main scene needs before it can run smoothly, as pieces of the load: the first
    // mini level's map and the sounds (decoded on the audio device's worker meanwhile).
    // Pictures are packed by the renderer on first draw.
    void AddWarmUps(engine::SceneLoad& load);

    std::unique_ptr<engine::SceneLoad> load_;
};

}  // namespace game
