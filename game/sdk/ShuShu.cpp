/*
 * Reports analytics events as text: each overload drops the event when there is no adapter, and
 * otherwise names both enumerators through NameOf and passes the value on.
 */
#include "game/sdk/ShuShu.h"

#include "game/sdk/SdkCapabilities.h"

namespace game {

void ShuShu::DotEvent(ShuShuEventName eventName, ShuShuFieldName field, const std::string& value) {
    if (!Caller) return;
    Caller->ShuShuDotEvent(NameOf(eventName), NameOf(field), value);
}

// A double argument is ambiguous between this overload and the int one, so a literal needs its
// suffix, as in 1.0f.
void ShuShu::DotEvent(ShuShuEventName eventName, ShuShuFieldName field, float value) {
    if (!Caller) return;
    Caller->ShuShuDotEvent(NameOf(eventName), NameOf(field), value);
}

void ShuShu::DotEvent(ShuShuEventName eventName, ShuShuFieldName field, int value) {
    if (!Caller) return;
    Caller->ShuShuDotEvent(NameOf(eventName), NameOf(field), value);
}

}  // namespace game
