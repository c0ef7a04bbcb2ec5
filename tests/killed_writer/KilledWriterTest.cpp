// A writer killed with SIGKILL at a random moment loses no value whose set had returned, and
// leaves a file that passes the integrity check. Three rounds on one file: every round
// starts from what the killed one left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>

#include "SaveFileCheck.h"
#include "WriterProcess.h"
#include "WriterSteps.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

struct Confirmed {
    std::map<std::string, int> numbers;
    std::map<std::string, std::string> texts;
    long last = -1;

    void Add(long step) {
        const WriterStep s = StepOf(step);
        if (s.isString) {
            texts[s.key] = s.text;
        } else {
            numbers[s.key] = s.number;
        }
        last = step;
    }
};

// Runs the writer from `first`, kills it after it has confirmed `count` steps, and records
// every step it confirmed, including lines still in the pipe when it died.
void RunAndKill(const fs::path& file, long first, long count, Confirmed& confirmed) {
    WriterProcess writer({file.string(), std::to_string(first)});
    ASSERT_TRUE(writer.started());
    long seen = 0;
    bool killed = false;
    for (std::string line; writer.ReadLine(line);) {
        const long step = std::stol(line);
        EXPECT_EQ(step, first + seen) << "the writer skipped a step";
        confirmed.Add(step);
        if (++seen == count && !killed) {
            writer.Kill();
            killed = true;
        }
    }
    ASSERT_TRUE(killed) << "the writer stopped after " << seen << " steps";
    ASSERT_TRUE(writer.DrainAndWaitForKill());
}

}  // namespace

TEST(KilledWriter, EveryConfirmedValueSurvivesAndTheFileStaysSound) {
    const fs::path folder =
        fs::temp_directory_path() / ("stillfire-killed-writer-" + std::to_string(getpid()));
    fs::remove_all(folder);
    const fs::path file = folder / "save.db";

    Confirmed confirmed;
    for (long count : {1500, 2700, 900}) {
        // The step after the last confirmed one may have committed before the kill: skip it.
        const long first = confirmed.last + 2;
        RunAndKill(file, first, count, confirmed);
        if (HasFatalFailure()) break;
        ASSERT_GE(confirmed.last, first + count - 1);

        ASSERT_EQ(IntegrityCheck(file), "ok");
        auto store = engine::KeyValueStore::Open(file);
        ASSERT_TRUE(store.ok()) << store.error();
        const WriterStep inFlight = StepOf(confirmed.last + 1);
        for (const auto& [key, number] : confirmed.numbers) {
            const int stored = (*store)->GetInt(key);
            if (!inFlight.isString && key == inFlight.key && stored == inFlight.number) continue;
            EXPECT_EQ(stored, number) << key;
        }
        for (const auto& [key, text] : confirmed.texts) {
            const std::string& stored = (*store)->GetString(key);
            if (inFlight.isString && key == inFlight.key && stored == inFlight.text) continue;
            EXPECT_EQ(stored, text) << key;
        }
    }
    fs::remove_all(folder);
}
