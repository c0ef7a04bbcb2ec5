#pragma once
// What the killed writer writes at each step, shared by the writer and the tests that check
// its file. Most steps overwrite one of a few keys, as the game does; every fifth step writes
// a key of its own, so that each of those confirmed sets is checked one by one.
#include <cstdio>
#include <functional>
#include <string>

#include "engine/store/KeyValueStore.h"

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

// A win as the success screen saves it, inside one write group: the level count raised, the
// money and diamonds it pays, a gun of its own with its unlock flag and slot, the new-gun mark
// and the gun count, and a nested group joining the outer one (as a purchase saved inside the
// win would). After any number of whole wins from an empty save, with L the level count:
// Money = 100 L, Diamond = 10 L, WeaponNum = L, "Inner" = L, the gun "Gun<L>" is unlocked,
// marked and in slot L mod 4, and no "Gun<L+1>" exists.
// `afterWrite(n)` runs after the n-th write of the group (1-based), still inside it.
constexpr int kWinWrites = 8;

inline std::string WinGun(int levelCount) {
    return "Gun" + std::to_string(levelCount);
}
inline std::string WinSlot(int levelCount) {
    return "UseGunIndex" + std::to_string(levelCount % 4);
}

inline void WriteWin(engine::KeyValueStore& store, const std::function<void(int)>& afterWrite) {
    engine::KeyValueStore::WriteGroup win(store);
    const int level = store.GetInt("LevelNum") + 1;
    const std::string gun = WinGun(level);
    store.SetInt("LevelNum", level);
    afterWrite(1);
    store.SetInt("Diamond", store.GetInt("Diamond") + 10);
    afterWrite(2);
    store.SetInt("Money", store.GetInt("Money") + 100);
    afterWrite(3);
    store.SetInt(gun, 1);
    afterWrite(4);
    store.SetString(WinSlot(level), gun);
    afterWrite(5);
    store.SetString("HasNewGunLock", gun);
    afterWrite(6);
    {
        engine::KeyValueStore::WriteGroup inner(store);
        store.SetInt("Inner", level);
        afterWrite(7);
    }
    store.SetInt("WeaponNum", store.GetInt("WeaponNum") + 1);
    afterWrite(8);
}
