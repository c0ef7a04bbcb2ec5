#pragma once
// What the killed writer writes at each step, shared by the writer and the test that checks
// its file. Most steps overwrite one of a few keys, as the game does; every fifth step writes
// a key of its own, so that each of those confirmed sets is checked one by one.
#include <cstdio>
#include <string>

struct WriterStep {
    bool isString = false;
    std::string key;
    int number = 0;
    std::string text;
};

inline WriterStep StepOf(long step) {
    WriterStep s;
    char text[32];
    switch (step % 5) {
        case 4:
            s.isString = true;
            std::snprintf(text, sizeof text, "Name%ld", step % 7);
            s.key = text;
            std::snprintf(text, sizeof text, "v%ld", step);
            s.text = text;
            break;
        case 2:
            std::snprintf(text, sizeof text, "Step%ld", step);
            s.key = text;
            s.number = static_cast<int>(step);
            break;
        default:
            std::snprintf(text, sizeof text, "Key%ld", step % 97);
            s.key = text;
            s.number = static_cast<int>(step);
    }
    return s;
}
