#pragma once
// Running the game program as a player or CI would: its exit code and what it printed, its
// JSON files, and a fresh folder for each test's saves, copies and reports.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

// Starts the program in the background with its output to `log`; its process id.
inline pid_t StartGame(const std::string& args, const fs::path& log) {
    const std::string command = "exec " + std::string(STILLFIRE_PROGRAM) + " " + args + " > " + log.string() + " 2>&1";
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The exit code, or -1 when it did not end within `seconds` (it is then killed).
inline int WaitForExit(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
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
