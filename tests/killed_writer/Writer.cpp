// Writes saved keys in an endless loop and prints each step after it has returned, so a test
// can kill it at any moment and know which values were confirmed.
//   stillfire_killed_writer <save file> <first step>
//       Step n writes the key and value of StepOf(n), then prints "n".
//   stillfire_killed_writer <save file> wins [stop after]
//       Each step saves a win as one group (WriteWin), then prints the level count it reached.
//       With `stop after` k, the first win stops inside its group after its k-th write, prints
//       "inside" and waits there to be killed.
// Every 400 steps it checkpoints, as the game does at transitions.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "WriterSteps.h"
#include "engine/store/KeyValueStore.h"

namespace {

// Unbuffered: the line is out as soon as the step has returned.
bool Print(const std::string& text) {
    const std::string line = text + "\n";
    return write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

int WriteSets(engine::KeyValueStore& store, long first) {
    for (long step = first;; ++step) {
        const WriterStep s = StepOf(step);
        if (s.isString) {
            store.SetString(s.key, s.text);
        } else {
            store.SetInt(s.key, s.number);
        }
        if (step % 400 == 0 && !store.Checkpoint()) return 1;
        if (!Print(std::to_string(step))) return 1;
    }
}

int WriteWins(engine::KeyValueStore& store, int stopAfter) {
    for (long step = 1;; ++step) {
        WriteWin(store, [&](int written) {
            if (written != stopAfter) return;
            Print("inside");
            for (;;) pause();
        });
        stopAfter = 0;
        if (step % 400 == 0 && !store.Checkpoint()) return 1;
        if (!Print(std::to_string(store.GetInt("LevelNum")))) return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: stillfire_killed_writer <save file> <first step>\n"
                     "       stillfire_killed_writer <save file> wins [stop after]\n";
        return 2;
    }
    auto store = engine::KeyValueStore::Open(argv[1]);
    if (!store) {
        std::cerr << store.error() << "\n";
        return 1;
    }
    if (std::string(argv[2]) == "wins")
        return WriteWins(**store, argc == 4 ? std::atoi(argv[3]) : 0);
    return WriteSets(**store, std::atol(argv[2]));
}
