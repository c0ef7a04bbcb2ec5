#pragma once
// The content check's shared state and helpers, private to game/content: each
// ContentChecks*.cpp file holds the checks of one part of the content.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "game/content/ContentValidator.h"
#include "game/core/DataTables.h"
#include "game/core/GameWorld.h"

namespace engine {
class AudioDevice;
class GameObject;
struct AnimatorController;
struct ObjectNeeds;
}  // namespace engine

namespace game {

class UIManager;

class ContentChecker {
public:
    ContentChecker(const std::filesystem::path& contentRoot, const std::filesystem::path& generatedRoot);

    ContentReport Run();

private:
    // --- the tables and the animations (ContentChecksTablesAndAnimations.cpp) ---
    void CheckTables();
    void CheckAnimations();
    void CheckAnimatorsIn(const engine::GameObject& root, const std::string& file);
    void CheckEventsReach(const engine::GameObject& o, const engine::AnimatorController& c, const std::string& where);
    // The Animator on `o` has what `needs` names; each fault starts with `where`.
    void CheckController(const engine::GameObject& o, const std::string& where, const engine::ObjectNeeds& needs);
    static std::vector<std::string> EventMethods(const engine::AnimatorController& c);

    // --- every template, and what its components declared they find (ContentChecksTemplates.cpp) ---
    void CheckTemplates();
    void CheckDeclaredNeeds(const engine::GameObject& o, const std::string& file);
    void CheckObjectNeeds(const engine::GameObject& target, const std::string& file, const std::string& childWhere,
                          const std::string& animatorWhere, const engine::ObjectNeeds& needs);

    // --- the main scene and its screens (ContentChecksMainScene.cpp) ---
    void CheckMainScene();
    void CheckWeaponScreen(const engine::GameObject& o, const std::string& file);
    void CheckSkinScreen(const engine::GameObject& o, const std::string& file);
    void CheckSkinOffer(const engine::GameObject& o, const std::string& file);
    void CheckNewGunOffer(const UIManager& ui, const std::string& file);

    // --- the lifts (ContentChecksLifts.cpp) ---
    void CheckLifts();

    // --- the pictures and sounds that content names (ContentChecksPicturesAndSounds.cpp) ---
    void CheckPictures();
    void CheckPicturesIn(const engine::GameObject& o, const std::string& file);
    void CheckPicture(const std::string& name, const std::string& where);
    void CheckSounds();
    void CheckSoundsIn(const engine::GameObject& o, const std::string& file, engine::AudioDevice& device);
    void CheckSound(std::string_view path, const std::string& where, engine::AudioDevice& device);

    // --- the levels and their navmeshes (ContentChecksLevels.cpp) ---
    void CheckLevels();
    void CheckLevel(int level, int mini, bool last);

    // --- shared (ContentValidator.cpp) ---
    void Fault(std::string text) { report_.faults.push_back(std::move(text)); }
    void Require(bool ok, const std::string& file, const std::string& what) {
        if (!ok) Fault(file + ": " + what);
    }
    // A template by resource path; null when it does not load (its error is reported with the templates).
    const engine::GameObject* Template(const std::string& path);
    // Every resource path of one kind under a content folder, without its extension.
    std::vector<std::string> ResourcesUnder(const char* folder, const char* extension) const;

    std::filesystem::path root_;
    engine::World world_;
    GameWorld modules_;
    LevelTable levels_;
    ContentReport report_;
    std::set<std::string, std::less<>> checkedPictures_, checkedSounds_;  // each name checked once
};

}  // namespace game
