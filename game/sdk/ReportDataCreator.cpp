#include "game/sdk/ReportDataCreator.h"

namespace game {

namespace {

bool IsUnicodeSpace(char32_t c) {
    switch (c) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
        case 0x85: case 0xA0: case 0x1680:
        case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

// Decodes one UTF-8 sequence at `i`; a malformed one reads as U+FFFD, which is not a space,
// so odd text is simply not blank.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return kReplacement;
    }
    char32_t c = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return c;
}

}  // namespace

bool IsBlankText(std::string_view text) {
    for (size_t i = 0; i < text.size();)
        if (!IsUnicodeSpace(NextCodePoint(text, i))) return false;
    return true;
}

template <class V>
std::string ReportDataCreator::Create(const std::string& eventName, const std::string& fieldName, V&& value) {
    Result.clear();
    Data.clear();
    Result["eventName"] = eventName;
    if (!IsBlankText(fieldName)) Data[fieldName] = std::forward<V>(value);
    Result["data"] = Data;
    // Text from the game is UTF-8 and written as is; a stray invalid byte becomes U+FFFD
    // rather than an exception in the middle of a screen.
    return Result.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string ReportDataCreator::CreateReportJson(const std::string& eventName, const std::string& fieldName,
                                                const std::string& value) {
    return Create(eventName, fieldName, value);
}

std::string ReportDataCreator::CreateReportJson(const std::string& eventName, const std::string& fieldName, int value) {
    return Create(eventName, fieldName, value);
}

std::string ReportDataCreator::CreateReportJson(const std::string& eventName, const std::string& fieldName, float value) {
    return Create(eventName, fieldName, static_cast<double>(value));
}

}  // namespace game
