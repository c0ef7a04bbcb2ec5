// A writer killed with SIGKILL at a random moment loses no value whose set had returned, and
// leaves a file that passes the integrity check. Three rounds on one file: every round
// starts from what the killed one left.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "SaveFileCheck.h"
#include "WriterSteps.h"
#include "engine/store/KeyValueStore.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

struct Confirmed {
    std::map<std::string, int> numbers;
    std::map<std::string, std::string> texts;
    long last = -1;

    void Add(long step) {
        const WriterStep s = StepOf(step);
        if (s.isString) texts[s.key] = s.text; else numbers[s.key] = s.number;
        last = step;
    }
};

// Runs the writer from `first`, kills it after it has confirmed `count` steps, and records
// every step it confirmed, including lines still in the pipe when it died.
void RunAndKill(const fs::path& file, long first, long count, Confirmed& confirmed) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string firstText = std::to_string(first);
    char* args[] = {const_cast<char*>(STILLFIRE_KILLED_WRITER), const_cast<char*>(file.c_str()),
                    const_cast<char*>(firstText.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, STILLFIRE_KILLED_WRITER, &actions, nullptr, args, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);

    FILE* lines = fdopen(pipeFds[0], "r");
    long seen = 0, step = 0;
    bool killed = false;
    while (std::fscanf(lines, "%ld", &step) == 1) {
        EXPECT_EQ(step, first + seen) << "the writer skipped a step";
        confirmed.Add(step);
        if (++seen == count && !killed) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    std::fclose(lines);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(killed) << "the writer stopped after " << seen << " steps";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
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
