// The content check holds the enemy templates to what the enemy code finds by name: an enemy
// template whose body child, body animator's parameters, recoil trigger or strike event went missing is reported with the
// template's file, the object, the component and the missing name.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "game/content/ContentValidator.h"
#include "game/enemies/EnemyNames.h"

namespace {

namespace fs = std::filesystem;
namespace names = game::enemy_names;

// Every occurrence of `from` in a content file becomes `to`; the file must hold at least one.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The whole file is read into memory first, since opening it for writing below empties it.
    std::string s = text.str();
    // A failed ASSERT leaves only this function, with the file untouched; the test has to ask
    // HasFatalFailure() itself before going on.
    ASSERT_NE(s.find(from), std::string::npos) << file << " has no " << from;
    // The search resumes after the inserted text, so a `to` that contains `from` cannot loop
    // forever: "a" to "aa" turns "aba" into "aabaa" and ends.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // check reads it.
    std::ofstream(file, std::ios::trunc) << s;
}

// The whole line must be equal: a fault with other words before or after the expected ones does
// not count.
bool Reported(const game::ContentReport& report, const std::string& fault) {
    for (const std::string& f : report.faults)
        if (f == fault) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
}

// Each case edits one template in a fresh copy of the shipped content, runs the whole check on
// that copy and looks for its faults among those reported. Further faults in the report do not
// fail the case.
TEST(EnemyNeedsCheck, AnEnemyTemplateMissingANameItsCodeFindsIsReportedWithTheFileAndTheName) {
    struct Case {
        const char* what;
        const char* kind;  // the template under prefabs/Enemies
        // Pairs of from and to, applied in order to the same file, so a later pair sees the text
        // the earlier ones left.
        std::vector<std::pair<std::string, std::string>> edits;
        std::vector<std::string> faults;  // after "prefabs/Enemies/<kind>.json: "
    };
    // A std::string, so that the literals below can be joined to it with +.
    const std::string model = names::kModel;
    const Case cases[] = {
        {"the body renamed",
         "Pistol",
         {{"\"name\": \"" + model + "\"", "\"name\": \"Figure\""}, {"\"" + model + "/", "\"Figure/"}},
         {"object \"Pistol\": Enemy has no child \"" + model + "\"",
          "object \"Pistol\": EnemyDemo has no child \"" + model + "\""}},
        {"a recoil controller without the recoil trigger",
         "Sniper",
         {{"\"controller\": \"Enemies/Recoil\"", "\"controller\": \"Enemies/Face\""}},
         {"object \"Sniper\": controller \"Enemies/Face\" has no trigger \"" + std::string(names::kRecoilTrigger) +
          "\""}},
        {"a melee body whose clips never land the strike",
         "Melee",
         {{"\"controller\": \"Enemies/Melee\"", "\"controller\": \"Character/Pistol\""}},
         {"object \"" + model + "\": controller \"Character/Pistol\" calls no \"" +
          std::string(names::kStrikeHitEvent) + "\""}},
        {"a body controller that neither holds still to shoot nor dies",
         "Pistol",
         {{"\"controller\": \"Character/Pistol\"", "\"controller\": \"Enemies/Face\""}},
         {"object \"Pistol\": Enemy child \"" + model + "\": controller \"Enemies/Face\" has no bool \"" +
              names::kSurprisedBool + "\"",
          "object \"Pistol\": Enemy child \"" + model + "\": controller \"Enemies/Face\" has no trigger \"" +
              names::kDeath2Trigger + "\"",
          "object \"Pistol\": EnemyDemo child \"" + model + "\": controller \"Enemies/Face\" has no bool \"" +
              names::kRunBool + "\""}},
    };
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("stillfire-enemy-needs-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's copy, so its edits cannot leak into this one.
        fs::remove_all(folder);
        // fs::copy creates the content folder itself but not its parent.
        fs::create_directories(folder);
        const fs::path content = folder / "content";
        fs::copy(STILLFIRE_CONTENT_DIR, content, fs::copy_options::recursive);
        const std::string file = "prefabs/Enemies/" + std::string(c.kind) + ".json";
        for (const auto& [from, to] : c.edits) Replace(content / file, from, to);
        // Leaves the loop rather than the test, so the folder is still removed below.
        if (HasFatalFailure()) break;

        const game::ContentReport report = game::ValidateContent(content, STILLFIRE_GENERATED_DIR);
        for (const std::string& fault : c.faults)
            EXPECT_TRUE(Reported(report, file + ": " + fault))
                << file << ": " << fault << "\nin:\n" << Joined(report.faults);
    }
    fs::remove_all(folder);
}

}  // namespace
