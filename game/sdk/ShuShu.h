#pragma once
// The analytics reporter: turns an event of the game's vocabulary into the names the host
// understands and hands it to the host adapter. Without an adapter it reports nothing.
#include <string>

#include "game/sdk/ShuShuNames.h"

namespace game {

class IShuShuDotEventCaller;

class ShuShu {
public:
    explicit ShuShu(IShuShuDotEventCaller* caller) : Caller(caller) {}

    void DotEvent(ShuShuEventName eventName, ShuShuFieldName field, const std::string& value);
    void DotEvent(ShuShuEventName eventName, ShuShuFieldName field, float value);
    void DotEvent(ShuShuEventName eventName, ShuShuFieldName field, int value);

    // Not owned: the facade's adapter, which outlives the reporter.
    IShuShuDotEventCaller* Caller = nullptr;
};

}  // namespace game
