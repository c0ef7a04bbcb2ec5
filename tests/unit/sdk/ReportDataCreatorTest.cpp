// The analytics documents, byte for byte, and the reporter that feeds them.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "game/sdk/ReportDataCreator.h"
#include "game/sdk/SdkCapabilities.h"
#include "game/sdk/ShuShu.h"

namespace {

using Value = std::variant<std::string, int, float>;

// One report and the exact text it must become. The alternative held by the value picks the
// overload of CreateReportJson under test.
struct DocumentCase {
    const char* label;
    std::string eventName;
    std::string fieldName;
    Value value;
    std::string expected;
};

std::string Create(game::ReportDataCreator& creator, const DocumentCase& c) {
    // The generic lambda is compiled once for each alternative, so text, int and float each reach
    // their own overload with no conversion between them.
    return std::visit([&](const auto& v) { return creator.CreateReportJson(c.eventName, c.fieldName, v); }, c.value);
}

TEST(ReportDataCreator, WritesCompactDocumentsInMemberOrder) {
    // The comparison is on whole strings, so member order and the lack of spaces count too. A
    // field name made only of white space, ASCII or not, gives an empty data object and drops the
    // value, while spaces around real text are kept. A float is widened to double before it is
    // written, so 0.1f comes out as 0.10000000149011612, the double nearest to what the float
    // really holds.
    const std::vector<DocumentCase> cases = {
        {"int value", "levelpro", "win", 5, R"({"eventName":"levelpro","data":{"win":5}})"},
        {"text value", "btnclick", "revive_click", std::string("1"), R"({"eventName":"btnclick","data":{"revive_click":"1"}})"},
        {"text 5 is not int 5", "levelpro", "win", std::string("5"), R"({"eventName":"levelpro","data":{"win":"5"}})"},
        {"negative int", "btnclick", "skinheadindex", -3, R"({"eventName":"btnclick","data":{"skinheadindex":-3}})"},
        {"level text", "levelpro", "gameLevelPro", std::string("12/2"), R"({"eventName":"levelpro","data":{"gameLevelPro":"12/2"}})"},
        {"float widened", "video", "revive_video", 2.5f, R"({"eventName":"video","data":{"revive_video":2.5}})"},
        {"float keeps its double digits", "video", "revive_video", 0.1f,
         R"({"eventName":"video","data":{"revive_video":0.10000000149011612}})"},
        {"empty field", "levelpro", "", 5, R"({"eventName":"levelpro","data":{}})"},
        {"spaces field", "levelpro", "   ", std::string("1"), R"({"eventName":"levelpro","data":{}})"},
        {"tabs and newlines field", "levelpro", "\t\r\n", 2.0f, R"({"eventName":"levelpro","data":{}})"},
        {"ideographic space field", "levelpro", "\u3000", 1, R"({"eventName":"levelpro","data":{}})"},
        {"field with inner space kept", "levelpro", " a b ", 1, R"({"eventName":"levelpro","data":{" a b ":1}})"},
        {"Chinese stays raw UTF-8", "btnclick", "皮肤", std::string("头部3"),
         "{\"eventName\":\"btnclick\",\"data\":{\"皮肤\":\"头部3\"}}"},
        {"quotes escaped", "btnclick", "weaponui", std::string("a\"b"), R"({"eventName":"btnclick","data":{"weaponui":"a\"b"}})"},
        {"empty event name", "", "win", 1, R"({"eventName":"","data":{"win":1}})"},
    };
    // A single creator serves all the cases, so a field left over from one would also spoil the
    // next.
    game::ReportDataCreator creator;
    for (const auto& c : cases) EXPECT_EQ(Create(creator, c), c.expected) << c.label;
}

TEST(ReportDataCreator, ReusedCreatorCarriesNothingOver) {
    game::ReportDataCreator creator;
    // The result is thrown away on purpose; the call only gives the creator something it could
    // carry over. The next document must hold "win" alone, and the blank field after it must empty
    // the data again.
    creator.CreateReportJson("btnclick", "revive_click", std::string("1"));
    EXPECT_EQ(creator.CreateReportJson("levelpro", "win", 7), R"({"eventName":"levelpro","data":{"win":7}})");
    EXPECT_EQ(creator.CreateReportJson("levelpro", " ", 7), R"({"eventName":"levelpro","data":{}})");
}

TEST(ReportDataCreator, InvalidUtf8IsReplacedNotThrown) {
    game::ReportDataCreator creator;
    std::string doc;
    // The byte FF can never occur in valid UTF-8. It must come out as the replacement character
    // U+FFFD, whose bytes are EF BF BD, so that bad text in a value cannot stop a report with an
    // exception.
    EXPECT_NO_THROW(doc = creator.CreateReportJson("btnclick", "weaponui", std::string("a\xFF")));
    EXPECT_EQ(doc, "{\"eventName\":\"btnclick\",\"data\":{\"weaponui\":\"a\xEF\xBF\xBD\"}}");
}

TEST(IsBlankText, TellsWhiteSpaceFromText) {
    EXPECT_TRUE(game::IsBlankText(""));
    EXPECT_TRUE(game::IsBlankText(" \t\v\f\r\n"));
    // These spaces take two or three bytes each in UTF-8, so the check has to decode whole
    // characters; looking at single bytes would miss them.
    EXPECT_TRUE(game::IsBlankText("\u00A0\u2003\u3000"));
    EXPECT_FALSE(game::IsBlankText(" x "));
    EXPECT_FALSE(game::IsBlankText("\xA0"));   // a stray byte, not a no-break space
    EXPECT_FALSE(game::IsBlankText("\xE3\x80"));  // a cut-off ideographic space
}

// Records each call in the form it arrived in.
class RecordingCaller : public game::IShuShuDotEventCaller {
public:
    std::vector<std::string> calls;
    // The leading word records which overload was called, because the value alone would not show
    // it: text "5" and int 5 would otherwise give the same line.
    void ShuShuDotEvent(const std::string& e, const std::string& d, const std::string& v) override {
        calls.push_back("text " + e + " " + d + " " + v);
    }
    void ShuShuDotEvent(const std::string& e, const std::string& d, float v) override {
        // std::to_string writes a float with six decimals, which is why 0.5f is expected as
        // 0.500000.
        calls.push_back("float " + e + " " + d + " " + std::to_string(v));
    }
    void ShuShuDotEvent(const std::string& e, const std::string& d, int v) override {
        calls.push_back("int " + e + " " + d + " " + std::to_string(v));
    }
};

TEST(ShuShu, PassesMemberNamesInTheSameValueForm) {
    // The caller is declared before the reporter, which keeps only a pointer to it, so it is
    // destroyed last.
    RecordingCaller caller;
    game::ShuShu shuShu(&caller);
    // The enum members arrive as text spelled exactly as in the code, so renaming a member would
    // change the name that is reported.
    shuShu.DotEvent(game::ShuShuEventName::levelpro, game::ShuShuFieldName::win, 5);
    shuShu.DotEvent(game::ShuShuEventName::btnclick, game::ShuShuFieldName::revive_click, std::string("1"));
    shuShu.DotEvent(game::ShuShuEventName::video, game::ShuShuFieldName::getweaponui_getweapon_video_complete, 0.5f);
    shuShu.DotEvent(game::ShuShuEventName::levelpro, game::ShuShuFieldName::gameLevelPro, std::string("3/1"));
    EXPECT_EQ(caller.calls, (std::vector<std::string>{
                                "int levelpro win 5",
                                "text btnclick revive_click 1",
                                "float video getweaponui_getweapon_video_complete 0.500000",
                                "text levelpro gameLevelPro 3/1",
                            }));
}

TEST(ShuShu, WithoutCallerReportsNothing) {
    // The reporter accepts a null caller, and each of the three value forms must check for it,
    // since each would otherwise call through a null pointer.
    game::ShuShu shuShu(nullptr);
    shuShu.DotEvent(game::ShuShuEventName::levelpro, game::ShuShuFieldName::win, 5);
    shuShu.DotEvent(game::ShuShuEventName::levelpro, game::ShuShuFieldName::win, 5.0f);
    shuShu.DotEvent(game::ShuShuEventName::levelpro, game::ShuShuFieldName::win, std::string("5"));
    EXPECT_EQ(shuShu.Caller, nullptr);
}

}  // namespace
