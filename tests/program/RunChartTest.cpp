// The chart the report writes beside itself: well-formed SVG with the three series and a mark
// for each mini level started, each death and each level won.
#include <algorithm>
#include <functional>
#include <iterator>
#include <set>

#include "ProgramRun.h"
#include "XmlTree.h"

namespace {

using namespace program_test;

class RunChart : public ProgramDir {};

TEST_F(RunChart, BesideTheReportIsWellFormedSvgWithTheThreeSeriesAndTheRunsMarks) {
    // Seed 2 wins the guide and dies once in level 1 within these frames.
    const fs::path report = dir / "run.json";
    RunResult run = RunGame("--headless --autoplay --seed 2 --frames 11000 --save :memory: --report " + report.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json r = ReadJson(report);
    ASSERT_GE(r["levelsWon"].get<int>(), 1) << r.dump(2);
    ASSERT_GE(r["deaths"].get<int>(), 1) << r.dump(2);

    std::string error;
    std::ifstream in(dir / "run.svg");
    ASSERT_TRUE(in) << "no chart beside the report";
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::unique_ptr<XmlNode> svg = XmlReader::Parse(text, error);
    ASSERT_TRUE(svg) << error;
    EXPECT_EQ(svg->name, "svg");
    EXPECT_EQ(svg->attribute("xmlns"), "http://www.w3.org/2000/svg");

    const auto all = [&](const std::function<bool(const XmlNode&)>& match) {
        std::vector<const XmlNode*> found;
        svg->Collect(match, found);
        return found;
    };
    // Each series is a panel with a line of samples, one a second of the run's 183 s or so.
    for (const char* series : {"hitPoints", "money", "enemiesAlive"}) {
        SCOPED_TRACE(series);
        const auto panel = all([&](const XmlNode& n) { return n.attribute("id") == std::string("panel-") + series; });
        ASSERT_EQ(panel.size(), 1u);
        std::vector<const XmlNode*> lines;
        panel[0]->Collect([](const XmlNode& n) { return n.name == "polyline"; }, lines);
        size_t points = 0;
        for (const XmlNode* line : lines) {
            const std::string p = line->attribute("points");
            points += static_cast<size_t>(std::count(p.begin(), p.end(), ','));
        }
        EXPECT_GT(points, 150u);
        EXPECT_LT(points, 200u);
        // The marks, in each panel: every mini level built, every death, every win.
        const auto count = [&](const char* cls) {
            std::vector<const XmlNode*> found;
            panel[0]->Collect([&](const XmlNode& n) { return n.attribute("class") == cls; }, found);
            return static_cast<long>(found.size());
        };
        EXPECT_EQ(count("mark-miniLevel"), r["performance"]["transitionMs"]["count"].get<long>() + 1);
        EXPECT_EQ(count("mark-death"), r["deaths"].get<long>());
        EXPECT_EQ(count("mark-won"), r["levelsWon"].get<long>());
    }
    // The wins are named over the chart, and the axes and the legend say what is shown.
    std::set<std::string> texts;
    for (const XmlNode* t : all([](const XmlNode& n) { return n.name == "text"; })) texts.insert(t->text);
    EXPECT_TRUE(texts.count("guide")) << "the guide's win is named";
    for (const char* label : {"time played (minutes)", "hit points (HP)", "money (coins)", "enemies alive (enemies)", "death"})
        EXPECT_TRUE(texts.count(label)) << label;
}

TEST(RunChartXml, TheReaderRefusesWhatIsNotWellFormed) {
    for (const char* bad : {"<svg><g></svg>", "<svg a=1/>", "<svg a=\"1\" a=\"2\"/>", "<svg>&nbsp;</svg>", "<svg/><svg/>",
                            "<svg>a < b</svg>", "<svg"}) {
        std::string error;
        EXPECT_FALSE(XmlReader::Parse(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    std::string error;
    EXPECT_TRUE(XmlReader::Parse("<?xml version=\"1.0\"?>\n<svg x='1'><!-- c --><t>a &amp; b</t></svg>\n", error)) << error;
}

}  // namespace
