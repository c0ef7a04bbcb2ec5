// Writes saved keys in an endless loop and prints each one after its set has returned, so a
// test can kill it at any moment and know which values were confirmed.
//   stillfire_killed_writer <save file> <first step>
// Step n writes the key and value of StepOf(n), then prints "n". Every 400 steps it
// checkpoints, as the game does at transitions.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "WriterSteps.h"
#include "engine/store/KeyValueStore.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: stillfire_killed_writer <save file> <first step>\n";
        return 2;
    }
    auto store = engine::KeyValueStore::Open(argv[1]);
    if (!store) {
        std::cerr << store.error() << "\n";
        return 1;
    }
    for (long step = std::atol(argv[2]);; ++step) {
        const WriterStep s = StepOf(step);
        if (s.isString) {
            (*store)->SetString(s.key, s.text);
        } else {
            (*store)->SetInt(s.key, s.number);
        }
        if (step % 400 == 0 && !(*store)->Checkpoint()) return 1;
        // Unbuffered: the line is out as soon as the set has returned.
        const std::string line = std::to_string(step) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            return 1;
        }
    }
}
