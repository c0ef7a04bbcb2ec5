/*
 * Advance runs the pieces in order, parsing first, and once none is left a later call hands the
 * template to World::LoadScene. done_ and a non-empty error_ are end states: further calls return
 * at once.
 */
#include "engine/core/SceneLoad.h"

#include <chrono>
#include <utility>

#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The share of the bar the pieces fill; the rest is the activation.
constexpr float kHeldBackProgress = 0.9f;
}  // namespace

SceneLoad::SceneLoad(World& world, std::string sceneTemplatePath) : world_(world), path_(std::move(sceneTemplatePath)) {
    // The piece captures `this`, so the SceneLoad must not be copied or moved while it loads.
    AddPiece(1.0f, [this]() -> Status {
        auto scene = world_.resources().LoadTemplate(path_);
        if (!scene) return Error{scene.error()};
        scene_ = *scene;
        return Ok();
    });
}

void SceneLoad::AddPiece(float weight, Piece piece) {
    const float w = weight > 0 ? weight : 0;
    pieces_.push_back({w, std::move(piece)});
    totalWeight_ += w;
}

void SceneLoad::Advance() {
    if (done_ || failed()) return;
    if (next_ < pieces_.size()) {
        const auto start = std::chrono::steady_clock::now();
        do {
            Weighted& piece = pieces_[next_];
            Status status = piece.run();
            if (!status.ok()) {
                Fail(status.error());
                return;
            }
            doneWeight_ += piece.weight;
            ++next_;
        } while (next_ < pieces_.size() &&
                 std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count() < frameBudgetSeconds);
        // Activation waits for the next call even when the last piece has just run, so the full
        // 0.9 can be drawn first.
        return;
    }
    if (!allowSceneActivation) return;
    world_.LoadScene(*scene_);
    done_ = true;
}

float SceneLoad::progress() const {
    if (done_) return 1.0f;
    if (totalWeight_ <= 0) return 0.0f;
    // With one added piece of weight 3, finishing the parsing gives 0.9 * 1 / 4 = 0.225.
    return kHeldBackProgress * (doneWeight_ / totalWeight_);
}

void SceneLoad::Fail(std::string message) {
    // The prefix keeps error_ non-empty even for an empty message, and failed() relies on that.
    error_ = "scene \"" + path_ + "\": " + std::move(message);
}

}  // namespace engine
