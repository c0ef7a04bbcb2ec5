// The content check finds what a component's code looks up on the objects its reference fields
// point to and on its children: a copy of the shipped content with one such name taken away is
// reported on one line naming the template, the object, the field or child and the missing name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/content/ContentValidator.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

void WriteJson(const fs::path& file, const json& j) { std::ofstream(file, std::ios::trunc) << j.dump(2); }

// The object at `path` ("Root/Child/Grandchild", the root's own name first) of a template.
json* ObjectAt(json& t, const std::string& path) {
    json* o = &t;
    std::string rest = path.substr(path.find('/') + 1);
    for (size_t at; !rest.empty(); rest = at == std::string::npos ? "" : rest.substr(at + 1)) {
        at = rest.find('/');
        json* next = nullptr;
        for (json& child : (*o)["children"])
            if (child.value("name", "") == rest.substr(0, at)) next = &child;
        if (!next) {
            ADD_FAILURE() << "the template has no " << path;
            return nullptr;
        }
        o = next;
    }
    return o;
}

void RenameObject(const fs::path& file, const std::string& path, const std::string& to) {
    json t = ReadJson(file);
    if (json* o = ObjectAt(t, path)) (*o)["name"] = to;
    WriteJson(file, t);
}

// Sets the controller of the Animator on the object at `path` of a template.
void SetController(const fs::path& file, const std::string& path, const std::string& controller) {
    json t = ReadJson(file);
    if (json* o = ObjectAt(t, path))
        for (json& component : (*o)["components"])
            if (component["type"] == "Animator") component["controller"] = controller;
    WriteJson(file, t);
}

// Renames a state on every layer of an animation controller.
void RenameState(const fs::path& file, const std::string& from, const std::string& to) {
    json c = ReadJson(file);
    bool renamed = false;
    for (json& layer : c["layers"])
        for (json& state : layer["states"])
            if (state["name"] == from) {
                state["name"] = to;
                renamed = true;
            }
    EXPECT_TRUE(renamed) << file << " has no state " << from;
    WriteJson(file, c);
}

struct MissingNeed {
    const char* what;
    std::function<void(const fs::path& content)> breakIt;
    const char* fault;
};

TEST(ContentCheckFieldNeeds, ANameMissingWhereAComponentLooksThroughAFieldOrAChildIsReportedWithFileObjectAndName) {
    const MissingNeed cases[] = {
        {"a child of the object an object field points to",
         [](const fs::path& c) { RenameObject(c / "prefabs/UI/WeaponItem.json", "WeaponItem/UseIng/Text", "Label"); },
         "prefabs/UI/WeaponItem.json: object \"WeaponItem\": WeaponItem.useIng \"UseIng\" has no child \"Text\""},
        {"a child of one object of a list of component references",
         [](const fs::path& c) { RenameObject(c / "prefabs/UI/WeaponUI.json", "WeaponUI/Tabs/Tab2/Num", "Number"); },
         "prefabs/UI/WeaponUI.json: object \"WeaponUI\": WeaponUIManager.weaponIndexBtn \"Tab2\" has no child \"Num\""},
        {"a state of the animator a component reference points to",
         [](const fs::path& c) { RenameState(c / "animations/UI/SkinLight.json", "Light", "Glow"); },
         "prefabs/UI/GetSkinUI.json: object \"GetSkinUI\": GetSkinManager.lightAnim \"Light\": controller "
         "\"UI/SkinLight\" has no state \"Light\""},
        {"a parameter of the animator on a child of the component's object",
         [](const fs::path& c) { SetController(c / "prefabs/Player.json", "Player/Model", "Character/NoAmmun"); },
         "prefabs/Player.json: object \"Player\": MoveController child \"Model\": controller \"Character/NoAmmun\" "
         "has no bool \"Run\""},
    };
    const fs::path folder = fs::temp_directory_path() / ("stillfire-field-needs-" + std::to_string(::getpid()));
    for (const MissingNeed& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        const fs::path content = folder / "content";
        fs::create_directories(folder);
        fs::copy(STILLFIRE_CONTENT_DIR, content, fs::copy_options::recursive);
        c.breakIt(content);

        const game::ContentReport report = game::ValidateContent(content, STILLFIRE_GENERATED_DIR);
        std::string all;
        for (const std::string& f : report.faults) all += f + "\n";
        EXPECT_NE(all.find(std::string(c.fault) + "\n"), std::string::npos) << "faults:\n" << all;
    }
    fs::remove_all(folder);
}

}  // namespace
