#pragma once
// The run's chart, written beside the report as SVG (r.json -> r.svg): the soldier's hit
// points, the money and the enemies alive over the time played, with each mini level's start,
// each death and each level won marked. Sampled once a second of time played into a store
// sized once: when it is full, every other sample is let go and the sampling slows to half,
// so a run of any length keeps the same room and the chart the whole run.
#include <array>
#include <cstddef>
#include <string>

#include "engine/core/Handle.h"

namespace engine {
class World;
}

namespace app {

class RunChart {
public:
    struct Sample {
        float t = 0;       // seconds played (the world's unscaled clock)
        float hp = -1;     // the soldier's hit points, -1 when there is none
        float maxHp = 0;
        int money = 0;
        int enemies = 0;   // alive in the mini level
    };
    enum class MarkKind { MiniLevel, Death, Won };
    struct Mark {
        MarkKind kind = MarkKind::MiniLevel;
        float t = 0;
        int LevelNum = 0, miniLevel = 0;
    };
    static constexpr size_t kSamples = 2048;
    static constexpr size_t kMarks = 1024;

    // Called after every frame.
    void AfterFrame(engine::World& world);

    size_t sampleCount() const { return samples_used_; }
    size_t markCount() const { return marks_used_; }
    const Sample& sample(size_t i) const { return samples_[i]; }
    const Mark& mark(size_t i) const { return marks_[i]; }

    // The chart as an SVG document; `title` heads it.
    std::string Svg(const std::string& title) const;
    // Writes Svg() to `path`; false (said on stderr) when it cannot.
    bool Write(const std::string& path, const std::string& title) const;

    // The chart's file beside a report: the report's path with its extension made ".svg".
    static std::string PathBeside(const std::string& reportPath);

private:
    void AddMark(MarkKind kind, float t);

    std::array<Sample, kSamples> samples_{};
    size_t samples_used_ = 0;
    std::array<Mark, kMarks> marks_{};
    size_t marks_used_ = 0;
    size_t marksDropped_ = 0;
    double interval_ = 1.0;  // seconds between samples
    double nextSample_ = 0;
    // What the last frame showed.
    engine::Handle levelModel_;
    int deaths_ = 0, won_ = 0;
    int LevelNum_ = 0, miniLevel_ = 0;  // the mini level being played
};

}  // namespace app
