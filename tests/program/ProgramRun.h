#pragma once
// Running the game program as a player or CI would: its exit code and what it printed, its
// JSON files, and a fresh folder for each test's saves, copies and reports.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace program_test {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
    // How many lines of the output contain `text`.
    size_t LinesWith(const std::string& text) const {
        std::istringstream in(output);
        size_t count = 0;
        for (std::string line; std::getline(in, line);) count += line.find(text) != std::string::npos;
        return count;
    }
};

inline int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Runs the program with `args` and keeps what it printed.
inline RunResult RunGame(const std::string& args) {
    RunResult r;
    FILE* pipe = popen((std::string(STILLFIRE_PROGRAM) + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
    r.exitCode = ExitCodeOf(pclose(pipe));
    return r;
}

// Runs the program with `args`, its output going to the file `log`; for runs side by side.
inline int RunGameLogged(const std::string& args, const fs::path& log) {
    const std::string command = std::string(STILLFIRE_PROGRAM) + " " + args + " > " + log.string() + " 2>&1";
    return ExitCodeOf(std::system(command.c_str()));
}

inline nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

// A test with a folder of its own, emptied before and removed after.
class ProgramDir : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("stillfire-" + std::string(test->test_suite_name()) + "-" +
                                           std::to_string(::getpid()) + "-" + test->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace program_test
