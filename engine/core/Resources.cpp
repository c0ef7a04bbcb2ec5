/*
 * File requests pass through CheckPath and Inside, which confines the result to a root, while
 * ResolveFile tries the content root before the generated one. LoadText reads its file anew on
 * each call. LoadTemplate keeps what it made and can be re-entered by a loader for a nested
 * template, with loading_ as the stack of those in progress. Refused and failed requests come back
 * as Error values.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLoader.h"

namespace engine {

namespace fs = std::filesystem;

// An empty file and an unreadable one both give an empty string; `ok` tells them apart.
std::string ReadFileOrEmpty(const fs::path& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (ok) *ok = false;
        return {};
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (ok) *ok = true;
    return ss.str();
}

Resources::Resources(fs::path contentRoot, fs::path generatedRoot)
    : contentRoot_(std::move(contentRoot)), generatedRoot_(std::move(generatedRoot)) {}

// Defined here because deleting the entries of templates_ needs the complete GameObject, which the
// header only declares.
Resources::~Resources() = default;

Status Resources::CheckPath(std::string_view path) {
    auto refuse = [&](const char* why) {
        return Error{"resource path \"" + std::string(path) + "\" " + why};
    };
    if (path.empty()) return refuse("is empty");
    if (path.find('\\') != std::string_view::npos) return refuse("contains a backslash");
    if (path.find('\0') != std::string_view::npos) return refuse("contains a NUL character");
    // The second test catches drive prefixes such as "C:".
    if (path.front() == '/' || (path.size() > 1 && path[1] == ':')) return refuse("is absolute");
    size_t start = 0;
    // The <= makes a trailing slash count: for "a/" start becomes 2, equal to the size, and the
    // empty last part is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty()) return refuse("has an empty part");
        if (part == "..") return refuse("leaves the content root");
        if (part == ".") return refuse("has a \".\" part");
        start = end + 1;
    }
    return Ok();
}

Expected<fs::path> Resources::Inside(const fs::path& root, std::string_view rel) const {
    if (Status s = CheckPath(rel); !s) return Error{s.error()};
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(root, ec);
    // weakly_canonical resolves links in the part that exists and accepts a missing rest, so
    // ResolveFile can go on to the next root.
    const fs::path full = fs::weakly_canonical(root / fs::path(std::string(rel)), ec);
    // A link inside the content root must not lead out of it either.
    auto mismatch = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    // The whole base must match part by part, so "/content2/x" does not pass as inside "/content"
    // as it would in a plain text comparison.
    if (ec || mismatch.first != base.end())
        return Error{"resource path \"" + std::string(rel) + "\" leaves the content root"};
    return full;
}

Expected<fs::path> Resources::ResolveFile(std::string_view relativePath) const {
    for (const fs::path* root : {&contentRoot_, &generatedRoot_}) {
        if (root->empty()) continue;
        auto full = Inside(*root, relativePath);
        // A refused path ends the search; only a missing file moves on to the generated root.
        if (!full) return full;
        std::error_code ec;
        if (fs::is_regular_file(*full, ec)) return full;
    }
    return Error{"resource \"" + std::string(relativePath) + "\" not found under " + contentRoot_.string() +
                 (generatedRoot_.empty() ? "" : " or " + generatedRoot_.string())};
}

Expected<std::string> Resources::LoadText(std::string_view path) {
    if (Status s = CheckPath(path); !s) return Error{s.error()};
    std::string rel = "data/" + std::string(path);
    // A name such as "levels.v2" already has an extension and gets no ".json".
    if (fs::path(rel).extension().empty()) rel += ".json";
    auto file = ResolveFile(rel);
    if (!file) return Error{"text resource \"" + std::string(path) + "\": " + file.error()};
    bool ok = false;
    std::string text = ReadFileOrEmpty(*file, &ok);
    if (!ok) return Error{"text resource \"" + std::string(path) + "\": cannot read " + file->string()};
    return text;
}

void Resources::RegisterTemplateLoader(std::string prefix, TemplateLoaderFn loader) {
    loaders_[std::move(prefix)] = std::move(loader);
}

Expected<const GameObject*> Resources::LoadTemplate(std::string_view path) {
    if (Status s = CheckPath(path); !s) return Error{s.error()};
    if (auto it = templates_.find(path); it != templates_.end()) return static_cast<const GameObject*>(it->second.get());
    const std::string key(path);
    // A template being loaded is not in templates_ yet, so without this check A nesting B nesting
    // A would recurse without end.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end())
        return Error{"template \"" + key + "\" contains itself"};

    loading_.push_back(key);
    Expected<std::unique_ptr<GameObject>> made = Error{""};
    const TemplateLoaderFn* custom = nullptr;
    // The longest matching prefix wins: with "a/" and "a/b/" registered, "a/b/c" goes to "a/b/".
    // The >= below lets an empty prefix match at length 0, as a catch-all.
    size_t longest = 0;
    for (auto& [prefix, fn] : loaders_)
        if (path.substr(0, prefix.size()) == prefix && prefix.size() >= longest) {
            custom = &fn;
            longest = prefix.size();
        }
    if (custom) {
        made = (*custom)(path, *this);
    } else {
        const std::string rel = "prefabs/" + key + ".json";
        auto file = ResolveFile(rel);
        if (!file) {
            made = Error{"template \"" + key + "\": " + file.error()};
        } else {
            bool ok = false;
            std::string text = ReadFileOrEmpty(*file, &ok);
            made = ok ? TemplateLoader::FromText(text, rel, *this)
                      : Expected<std::unique_ptr<GameObject>>(Error{"cannot read " + file->string()});
        }
    }
    // Popped before the error return, so a later try at a failed template is not mistaken for one
    // that contains itself.
    loading_.pop_back();
    if (!made) return Error{made.error()};
    // Moving the unique_ptr into the map leaves the object at its address, so this pointer stays
    // valid.
    const GameObject* result = made->get();
    templates_.emplace(key, std::move(*made));
    return result;
}

}  // namespace engine
