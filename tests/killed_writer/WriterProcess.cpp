/*
 * Runs the writer program with its stdout joined to a pipe that the parent reads line by line. A
 * test reads until it has seen enough, kills the child, then drains the pipe and reaps it; the
 * destructor does the killing and reaping if the test left early.
 */
#include "WriterProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

WriterProcess::WriterProcess(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv{const_cast<char*>(STILLFIRE_KILLED_WRITER)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, STILLFIRE_KILLED_WRITER, &actions, nullptr, argv.data(), environ) != 0) {
        pid_ = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end, or reading would never reach end of file
    // after the child dies.
    close(pipeFds[1]);
    lines_ = fdopen(pipeFds[0], "r");
}

WriterProcess::~WriterProcess() {
    if (started() && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (lines_ != nullptr) std::fclose(lines_);
}

bool WriterProcess::ReadLine(std::string& line) {
    line.clear();
    if (lines_ == nullptr) return false;
    for (int c; (c = std::fgetc(lines_)) != EOF;) {
        if (c == '\n') return true;
        line.push_back(static_cast<char>(c));
    }
    // Text cut off before its newline still counts as a last line.
    return !line.empty();
}

void WriterProcess::Kill() {
    if (started()) kill(pid_, SIGKILL);
}

bool WriterProcess::DrainAndWaitForKill(std::vector<std::string>* rest) {
    for (std::string line; ReadLine(line);) {
        if (rest != nullptr) rest->push_back(line);
    }
    if (!started() || reaped_) return false;
    int status = 0;
    waitpid(pid_, &status, 0);
    // Keeps the destructor from signalling a process id the system may have reused.
    reaped_ = true;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
