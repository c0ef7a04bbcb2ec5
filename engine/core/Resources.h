#pragma once
// Content by resource path. Templates live under prefabs/ ("Main" is prefabs/Main.json),
// text resources under data/ ("GunData" is data/GunData.json), other files (clips, sprites)
// anywhere in the content root or in the folder of build-time generated assets. A loader can
// take over a prefix ("LevelScene/" for the level maps). Paths that would leave the content
// root are refused.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Expected.h"

namespace engine {

class GameObject;

class Resources {
public:
    using TemplateLoaderFn = std::function<Expected<std::unique_ptr<GameObject>>(std::string_view path, Resources&)>;

    Resources(std::filesystem::path contentRoot, std::filesystem::path generatedRoot = {});
    ~Resources();

    const std::filesystem::path& contentRoot() const { return contentRoot_; }
    const std::filesystem::path& generatedRoot() const { return generatedRoot_; }

    // A template, parsed once and kept for the life of this Resources.
    Expected<const GameObject*> LoadTemplate(std::string_view path);
    // A text resource from data/ (".json" added when the path has no extension).
    Expected<std::string> LoadText(std::string_view path);
    // A file by path relative to the content root, falling back to the generated folder.
    Expected<std::filesystem::path> ResolveFile(std::string_view relativePath) const;

    // Templates whose path starts with `prefix` are made by `loader` instead of from JSON.
    void RegisterTemplateLoader(std::string prefix, TemplateLoaderFn loader);

    // Checks a resource path: relative, no "..", no backslash, no empty part.
    static Status CheckPath(std::string_view path);

private:
    Expected<std::filesystem::path> Inside(const std::filesystem::path& root, std::string_view rel) const;

    std::filesystem::path contentRoot_;
    std::filesystem::path generatedRoot_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates_;
    std::map<std::string, TemplateLoaderFn, std::less<>> loaders_;
    std::vector<std::string> loading_;  // paths being loaded, to refuse a template that contains itself
};

std::string ReadFileOrEmpty(const std::filesystem::path& path, bool* ok);

}  // namespace engine
