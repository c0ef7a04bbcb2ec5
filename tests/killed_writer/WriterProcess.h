#pragma once
// The killed writer as a child process: started with its arguments, its printed lines read as
// they come, killed with SIGKILL at a moment the test picks.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

class WriterProcess {
public:
    // Starts stillfire_killed_writer with `args` after the program's name.
    explicit WriterProcess(const std::vector<std::string>& args);
    // Kills it if it still runs.
    ~WriterProcess();
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The next line it printed, without its newline; false once it has exited and every line
    // was read.
    bool ReadLine(std::string& line);
    // Sends SIGKILL (lines already printed can still be read).
    void Kill();
    // Reads the lines left, waits for it, and tells whether it died of the kill.
    bool DrainAndWaitForKill(std::vector<std::string>* rest = nullptr);

private:
    pid_t pid_ = 0;
    FILE* lines_ = nullptr;
    bool reaped_ = false;
};
