/*
 * Samples hit points, money and enemies alive while a run plays, marks mini level starts, deaths
 * and wins, and draws it all as an SVG of three stacked panels over one time scale. AfterFrame
 * gathers the data frame by frame into two capped stores; Svg only reads them, so it can be called
 * at any point, and Write puts its text into a file. A full sample store is thinned to make room,
 * while a full mark store keeps its earliest marks and counts the rest.
 */
#include "app/RunChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"

namespace app {

void RunChart::AddMark(MarkKind kind, float t) {
    // The marks already held stay and the new one is only counted; Svg prints that count in the
    // bottom corner.
    if (marks_used_ == kMarks) {
        ++marksDropped_;
        return;
    }
    marks_[marks_used_++] = {kind, t, LevelNum_, miniLevel_};
}

void RunChart::AfterFrame(engine::World& world) {
    const double now = world.time().unscaledTime;
    const game::GameManager* gm = game::GameManager::instance;
    if (!gm) return;  // the loading screen
    const float t = static_cast<float>(now);
    const game::MapManager* map = game::MapManager::instance;
    const engine::Handle level = map ? map->levelModel.handle() : engine::Handle{};
    // The handle is stored even when no model is loaded, so a level going away adds no mark but
    // the next one to appear does.
    if (!(level == levelModel_)) {
        levelModel_ = level;
        if (map && map->levelModel.get()) {
            if (world.hasStore()) {
                // The numbers are read only when the model changes, and AddMark stamps them on
                // each later mark. A win is thus labelled with the count read when its level
                // appeared, whatever the save says by then.
                const game::GameData& data = game::GameData::GetInstance();
                LevelNum_ = data.LevelNum();
                miniLevel_ = data.MiniLevelNum();
            }
            AddMark(MarkKind::MiniLevel, t);
        }
    }
    // Comparing totals gives one mark a frame however far the count rose. Storing the total even
    // when it fell lets counting go on from a reset.
    if (gm->deathsThisRun > deaths_) AddMark(MarkKind::Death, t);
    deaths_ = gm->deathsThisRun;
    if (gm->levelsWonThisRun > won_) AddMark(MarkKind::Won, t);
    won_ = gm->levelsWonThisRun;

    // Marks are handled above this return, so they keep the exact frame's time while samples wait
    // for their interval.
    if (now < nextSample_) return;
    if (samples_used_ == kSamples) {
        // Full: keep every other sample and sample half as often from here on.
        for (size_t i = 0; i < kSamples / 2; ++i) samples_[i] = samples_[2 * i];
        // With 8 slots, samples 0, 2, 4 and 6 move to slots 0 to 3 and the next goes into slot 4.
        // Doubling the interval keeps the spacing about even along the whole run, which still
        // starts at its first sample.
        samples_used_ = kSamples / 2;
        interval_ *= 2;
    }
    // Values not set below keep the defaults of Sample; Svg leaves a gap wherever a value is
    // negative.
    Sample s;
    s.t = t;
    const game::MoveController* move = game::GameManager::PlayerController();
    if (move && move->playerPro.MaxHp > 0) {  // (not before the soldier's start has set his hit points)
        s.hp = move->playerPro.Hp;
        s.maxHp = move->playerPro.MaxHp;
    }
    if (world.hasStore()) s.money = game::GameData::GetInstance().Money();
    s.enemies = gm->EnemyNum;
    samples_[samples_used_++] = s;
    // Counted from now and not from the time that was due, so a long frame isn't followed by a
    // burst of catch-up samples.
    nextSample_ = now + interval_;
}

namespace {
// Round steps for an axis: 1, 2 or 5 times a power of ten, so that `span` takes at most `most`.
double NiceStep(double span, int most) {
    // Also catches NaN, which would fail any comparison. For a span of 130 and at most 4 steps,
    // raw is 32.5 and power 10; 10 and 20 are too small, so the step is 50.
    if (!(span > 0)) return 1;
    const double raw = span / most;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    // Reached only if rounding in log10 or pow leaves ten times the power just under raw.
    return 10 * power;
}

std::string Escape(const std::string& text) {
    // Each input character is looked at once, so the ampersands put in here are not escaped again.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}
std::string Label(double v) {
    char b[32];
    // Whole values print in full, 1000000 and not 1e+06. The tolerance and the six digits of %g
    // hide the drift of repeated adding, so three steps of 0.2 read 0.6.
    if (std::fabs(v - std::round(v)) < 1e-9) std::snprintf(b, sizeof b, "%.0f", v);
    else std::snprintf(b, sizeof b, "%g", v);
    return b;
}

constexpr double kWidth = 1000, kLeft = 80, kRight = 24, kTop = 92, kPanel = 170, kGap = 34, kBottom = 56;
constexpr const char* kHpColour = "#d7263d";
constexpr const char* kMoneyColour = "#e0a100";
constexpr const char* kEnemyColour = "#1b75bc";
constexpr const char* kDeathColour = "#7a0010";
constexpr const char* kWonColour = "#1e9e4a";
constexpr const char* kMiniColour = "#9aa0a6";
}  // namespace

std::string RunChart::Svg(const std::string& title) const {
    // 92 + 510 + 68 + 56 = 726 units high; the panels start at 92, 296 and 500.
    const double height = kTop + 3 * kPanel + 2 * kGap + kBottom;
    const double plotWidth = kWidth - kLeft - kRight;
    // Starting from 1 keeps the divisions below away from zero when nothing was recorded. Marks
    // count too, since one can come after the last sample.
    double end = 1;
    if (samples_used_ > 0) end = std::max(end, static_cast<double>(samples_[samples_used_ - 1].t));
    for (size_t i = 0; i < marks_used_; ++i) end = std::max(end, static_cast<double>(marks_[i].t));
    // Minutes on the time axis once the run is longer than three of them.
    const bool minutes = end > 180;
    const double unit = minutes ? 60 : 1;
    // A run of 400 s is 6.67 minutes: the step is 1 and the axis ends at 7, a whole number of
    // steps. X takes seconds, so 210 s is 3.5 minutes and lands at 80 + 896 * 3.5 / 7 = 528.
    const double xStep = NiceStep(end / unit, 10);
    const double xEnd = std::ceil(end / unit / xStep) * xStep;
    const auto X = [&](double t) { return kLeft + plotWidth * (t / unit) / xEnd; };

    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" + Num(height) +
         "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(height) + "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    s += "<text x=\"" + Num(kLeft) + "\" y=\"26\" font-size=\"18\" font-weight=\"bold\">" + Escape(title) + "</text>\n";

    // The legend.
    struct Entry { const char* colour; const char* text; bool line; const char* dash; };
    const Entry legend[] = {{kHpColour, "hit points", true, ""},
                            {kMoneyColour, "money (coins)", true, ""},
                            {kEnemyColour, "enemies alive", true, ""},
                            {kMiniColour, "mini level starts", true, "4 3"},
                            {kDeathColour, "death", true, ""},
                            {kWonColour, "level won (its level count)", true, ""}};
    s += "<g id=\"legend\">\n";
    double lx = kLeft;
    for (const Entry& e : legend) {
        s += "<line x1=\"" + Num(lx) + "\" y1=\"52\" x2=\"" + Num(lx + 22) + "\" y2=\"52\" stroke=\"" + e.colour +
             "\" stroke-width=\"3\"" + (e.dash[0] ? std::string(" stroke-dasharray=\"") + e.dash + "\"" : "") + "/>\n";
        s += "<text x=\"" + Num(lx + 28) + "\" y=\"56\">" + e.text + "</text>\n";
        // The text's width can't be measured here, so it is estimated at 7.2 units a character:
        // "money (coins)" has 13 and moves the next entry on by 133.6.
        lx += 40 + 7.2 * static_cast<double>(std::string(e.text).size());
    }
    s += "</g>\n";

    struct Series { const char* id; const char* name; const char* unitText; const char* colour; };
    const Series series[] = {{"hitPoints", "hit points", "HP", kHpColour},
                             {"money", "money", "coins", kMoneyColour},
                             {"enemiesAlive", "enemies alive", "enemies", kEnemyColour}};
    // The index follows the order of the series array, and the test for panel 0 below relies on
    // hit points being first; reorder them together.
    const auto valueOf = [&](int which, const Sample& v) -> double {
        return which == 0 ? v.hp : which == 1 ? v.money : v.enemies;
    };
    for (int p = 0; p < 3; ++p) {
        const double top = kTop + p * (kPanel + kGap), bottom = top + kPanel;
        // At least 1, so a panel with no positive values still has a scale. Hit points also count
        // the maximum, so the axis reaches full health even if the soldier was never sampled at
        // it.
        double most = 1;
        for (size_t i = 0; i < samples_used_; ++i) {
            most = std::max(most, valueOf(p, samples_[i]));
            if (p == 0) most = std::max(most, static_cast<double>(samples_[i].maxHp));
        }
        const double yStep = NiceStep(most, 4);
        // A highest value of 130 gives steps of 50 and an axis to 150. SVG's y grows downwards, so
        // in the top panel, whose bottom is 262, the value 75 sits at 262 - 85 = 177.
        const double yEnd = std::ceil(most / yStep) * yStep;
        const auto Y = [&](double v) { return bottom - kPanel * v / yEnd; };
        s += std::string("<g id=\"panel-") + series[p].id + "\">\n";
        s += "<rect x=\"" + Num(kLeft) + "\" y=\"" + Num(top) + "\" width=\"" + Num(plotWidth) + "\" height=\"" +
             Num(kPanel) + "\" fill=\"#f7f7f9\" stroke=\"#c8c8cc\"/>\n";
        // The small margin keeps the top line when adding fractional steps overshoots yEnd by a
        // rounding error.
        for (double v = 0; v <= yEnd + 1e-9; v += yStep) {
            s += "<line x1=\"" + Num(kLeft) + "\" y1=\"" + Num(Y(v)) + "\" x2=\"" + Num(kLeft + plotWidth) + "\" y2=\"" +
                 Num(Y(v)) + "\" stroke=\"#e2e2e6\"/>\n";
            s += "<text x=\"" + Num(kLeft - 6) + "\" y=\"" + Num(Y(v) + 4) + "\" text-anchor=\"end\">" + Label(v) + "</text>\n";
        }
        // The axis title, upright beside the axis.
        const std::string mid = Num(top + kPanel / 2);
        s += "<text x=\"22\" y=\"" + mid + "\" text-anchor=\"middle\" font-weight=\"bold\" fill=\"" + series[p].colour +
             "\" transform=\"rotate(-90 22 " + mid + ")\">" + series[p].name + " (" + series[p].unitText + ")</text>\n";
        // Time ticks under each panel, labelled under the last.
        for (double v = 0; v <= xEnd + 1e-9; v += xStep) {
            // Here v is already in the axis's unit, so X, which would divide seconds by that unit
            // again, is not used.
            const double x = kLeft + plotWidth * v / xEnd;
            s += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(bottom) + "\" x2=\"" + Num(x) + "\" y2=\"" + Num(bottom + 5) +
                 "\" stroke=\"#555\"/>\n";
            if (p == 2)
                s += "<text x=\"" + Num(x) + "\" y=\"" + Num(bottom + 20) + "\" text-anchor=\"middle\">" + Label(v) + "</text>\n";
        }
        // The marks, drawn under the series.
        for (size_t i = 0; i < marks_used_; ++i) {
            const Mark& m = marks_[i];
            const double x = X(m.t);
            const char* colour = m.kind == MarkKind::MiniLevel ? kMiniColour : m.kind == MarkKind::Death ? kDeathColour : kWonColour;
            const char* cls = m.kind == MarkKind::MiniLevel ? "mark-miniLevel" : m.kind == MarkKind::Death ? "mark-death" : "mark-won";
            s += std::string("<line class=\"") + cls + "\" x1=\"" + Num(x) + "\" y1=\"" + Num(top) + "\" x2=\"" + Num(x) +
                 "\" y2=\"" + Num(bottom) + "\" stroke=\"" + colour + "\"" +
                 (m.kind == MarkKind::MiniLevel ? " stroke-dasharray=\"4 3\" stroke-width=\"1\"" : " stroke-width=\"2\"") + "/>\n";
        }
        // The series: a line broken where there is no value (no soldier between levels).
        s += std::string("<g class=\"series\" id=\"series-") + series[p].id + "\" fill=\"none\" stroke=\"" + series[p].colour +
             "\" stroke-width=\"2\">\n";
        std::string points;
        // Ends the current stretch of line, and does nothing when no points are waiting. Hit
        // points of 100, 80, -1, 60, 50 come out as two lines of two points each.
        const auto flush = [&]() {
            if (!points.empty()) s += "<polyline points=\"" + points + "\"/>\n";
            points.clear();
        };
        for (size_t i = 0; i < samples_used_; ++i) {
            const double v = valueOf(p, samples_[i]);
            if (v < 0) {
                flush();
                continue;
            }
            if (!points.empty()) points += ' ';
            points += Num(X(samples_[i].t)) + "," + Num(Y(v));
        }
        // Writes the last stretch, which no gap has ended.
        flush();
        // Closes the series group and then the panel group opened at the top of the loop.
        s += "</g>\n</g>\n";
    }
    // The marks' labels: the level won, a cross for each death.
    const double firstTop = kTop;
    // Labels are written once, above the top panel, and after all panels so that they lie over
    // them. Mini level starts get none.
    for (size_t i = 0; i < marks_used_; ++i) {
        const Mark& m = marks_[i];
        const double x = X(m.t);
        if (m.kind == MarkKind::Won) {
            // Over the top panel: "guide" or "L3", the level count the win was played at.
            const std::string name = m.LevelNum == 0 ? "guide" : "L" + std::to_string(m.LevelNum);
            s += "<text class=\"label-won\" x=\"" + Num(x + 3) + "\" y=\"" + Num(firstTop - 6) + "\" fill=\"" + kWonColour +
                 "\" font-size=\"12\" font-weight=\"bold\">" + name + "</text>\n";
        } else if (m.kind == MarkKind::Death) {
            s += "<text class=\"label-death\" x=\"" + Num(x) + "\" y=\"" + Num(firstTop - 5) +
                 "\" text-anchor=\"middle\" fill=\"" + kDeathColour + "\" font-size=\"15\" font-weight=\"bold\">x</text>\n";
        }
    }
    const double axisY = kTop + 3 * kPanel + 2 * kGap + 40;
    s += "<text x=\"" + Num(kLeft + plotWidth / 2) + "\" y=\"" + Num(axisY) + "\" text-anchor=\"middle\">time played (" +
         (minutes ? "minutes" : "seconds") + ")</text>\n";
    if (marksDropped_ > 0)
        s += "<text x=\"" + Num(kWidth - kRight) + "\" y=\"" + Num(axisY) + "\" text-anchor=\"end\" fill=\"#777\">" +
             std::to_string(marksDropped_) + " later marks not shown</text>\n";
    s += "</svg>\n";
    return s;
}

bool RunChart::Write(const std::string& path, const std::string& title) const {
    // An existing chart is replaced. If the file can't be opened, the SVG is not built and the
    // check below reports it.
    std::ofstream out(path, std::ios::trunc);
    if (out) out << Svg(title);
    if (!out) {
        std::fprintf(stderr, "stillfire: cannot write the run's chart to %s\n", path.c_str());
        return false;
    }
    return true;
}

std::string RunChart::PathBeside(const std::string& reportPath) {
    // "out/run.json" becomes "out/run.svg", and a name without an extension gains one.
    return std::filesystem::path(reportPath).replace_extension(".svg").string();
}

}  // namespace app
