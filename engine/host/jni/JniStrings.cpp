/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, putting U+FFFD where the input
 * is malformed instead of failing. ToJava decodes with NextCodePoint and splits points above
 * U+FFFF into surrogate pairs; FromJava joins such pairs again and encodes with AppendUtf8.
 */
#include "engine/host/jni/JniStrings.h"

#include <vector>

namespace engine::jni {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at `text[i]`, advancing `i` past it.
char32_t NextCodePoint(const std::string& text, size_t& i) {
    // Read as unsigned, since a plain char may be negative and would then fail the comparisons
    // below.
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t point = 0;
    char32_t least = 0;  // the smallest code point this length may carry (no overlong forms)
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, point = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, point = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, point = lead & 0x07, least = 0x10000;
    } else {
        // A continuation byte without a lead, or a byte from F8 up, costs one byte and gives one
        // replacement.
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed and is read as a new start: E2 82 41
        // gives U+FFFD, then "A".
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        point = (point << 6) | (byte(i++) & 0x3F);
    }
    // C0 80 decodes to 0, below the 0x80 that two bytes must reach, and is refused as overlong.
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return kReplacement;
    return point;
}

void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

jstring ToJava(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> units;
    // Enough for any input: a unit pair comes only from four bytes, any other unit from at least
    // one.
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t point = NextCodePoint(utf8, i);
        if (point < 0x10000) {
            units.push_back(static_cast<jchar>(point));
        } else {
            // U+1F600 leaves 0xF600 after the subtraction, which gives D83D and DE00.
            units.push_back(static_cast<jchar>(0xD800 + ((point - 0x10000) >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + ((point - 0x10000) & 0x3FF)));
        }
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

std::string FromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) return {};
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        char32_t point = units[i];
        // A high surrogate in last place has no partner to read, hence the length check; `++i`
        // below steps over the low half.
        if (point >= 0xD800 && point <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (point >= 0xD800 && point <= 0xDFFF)
            point = kReplacement;  // a lone surrogate
        AppendUtf8(out, point);
    }
    env->ReleaseStringChars(text, units);
    return out;
}

}  // namespace engine::jni
