#pragma once
// A scene loaded a piece per frame while the current scene keeps running, so a loading screen
// can draw its bar in between. The pieces are the scene template's parsing and whatever work
// the caller adds (warming caches the scene will need); the scene activates, replacing the
// current one, only once every piece has run and `allowSceneActivation` is set.
//
// Progress follows the pieces by weight up to 0.9 and stays there while activation is held
// back; it is 1 once the scene is active. A piece that fails stops the load where it is: the
// error (naming the file) is kept in error() for the caller to report.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Expected.h"

namespace engine {

class GameObject;
class World;

class SceneLoad {
public:
    using Piece = std::function<Status()>;

    // The scene template is parsed by the first Advance.
    SceneLoad(World& world, std::string sceneTemplatePath);

    // Work run after the parsing, in order, one piece per Advance. Weights are relative to the
    // parsing's weight of 1.
    void AddPiece(float weight, Piece piece);

    bool allowSceneActivation = true;
    // Pieces run in one Advance while they have taken less than this much time (at least one
    // runs): a frame of the loading screen stays short, yet a long list of small pieces is not
    // stretched over as many frames. 0 runs one piece per Advance.
    float frameBudgetSeconds = 0;

    // Runs the next pieces within the frame budget, or activates the scene once all have run and activation is allowed.
    // Nothing once done or failed.
    void Advance();

    float progress() const;
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // The parsed scene template; null until the first Advance has parsed it.
    const GameObject* sceneTemplate() const { return scene_; }

private:
    struct Weighted {
        float weight;
        Piece run;
    };
    void Fail(std::string message);

    World& world_;
    std::string path_;
    std::vector<Weighted> pieces_;  // [0] is the parsing
    size_t next_ = 0;
    float doneWeight_ = 0;
    float totalWeight_ = 0;
    const GameObject* scene_ = nullptr;
    bool done_ = false;
    std::string error_;
};

}  // namespace engine
