#include "game/content/ContentValidator.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataTables.h"
#include "game/core/GameManager.h"
#include "game/core/GameWorld.h"
#include "game/level/LevelNavigation.h"
#include "game/level/MapEnd.h"
#include "game/level/MapEndAnimator.h"
#include "game/level/MapManager.h"
#include "game/level/MapStart.h"
#include "game/level/map/LevelMapCheck.h"
#include "game/level/map/LevelMapTemplate.h"
#include "game/player/MoveController.h"
#include "game/projectiles/ExplodingProjectileExplosion2.h"
#include "game/ui/GetNewGunUIManager.h"
#include "game/ui/GetSkinManager.h"
#include "game/ui/SkinItem.h"
#include "game/ui/SkinUIManager.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/WeaponItem.h"
#include "game/ui/WeaponLevelUp.h"
#include "game/ui/WeaponUIManager.h"
#include "game/ui/UIManager.h"
#include "game/level/LiftNames.h"

namespace game {

namespace {

namespace fs = std::filesystem;

constexpr const char* kGrenadeRingState = "FX_Wepn_Scope_01";

class Checker {
public:
    Checker(const fs::path& contentRoot, const fs::path& generatedRoot)
        : root_(contentRoot), world_(Settings(contentRoot, generatedRoot)), modules_(world_) {}

    ContentReport Run() {
        CheckTables();
        CheckTemplates();
        CheckAnimations();
        CheckMainScene();
        CheckLifts();
        CheckLevels();
        return std::move(report_);
    }

private:
    static engine::WorldSettings Settings(const fs::path& contentRoot, const fs::path& generatedRoot) {
        engine::WorldSettings s;
        s.contentRoot = contentRoot;
        s.generatedRoot = generatedRoot;
        return s;
    }

    void Fault(std::string text) { report_.faults.push_back(std::move(text)); }

    // Every resource path of one kind under a content folder, without its extension.
    std::vector<std::string> ResourcesUnder(const char* folder, const char* extension) const {
        std::vector<std::string> paths;
        const fs::path dir = root_ / folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) return paths;
        for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
            fs::path rel = fs::relative(entry.path(), dir, ec);
            rel.replace_extension();
            paths.push_back(rel.generic_string());
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // --- the four tables: every row the game forms, read by member name ---
    void CheckTables() {
        using Check = std::function<std::string(std::string_view)>;
        const std::pair<const char*, Check> tables[] = {
            {"GunData", [](std::string_view t) { auto r = ParseGunTable(t); return r ? std::string() : r.error(); }},
            {"HeadData", [](std::string_view t) { auto r = ParseHeadTable(t); return r ? std::string() : r.error(); }},
            {"BodyData", [](std::string_view t) { auto r = ParseBodyTable(t); return r ? std::string() : r.error(); }},
            {"LevelData", [](std::string_view t) { auto r = ParseLevelTable(t); return r ? std::string() : r.error(); }},
        };
        for (const auto& [name, check] : tables) {
            ++report_.tables;
            auto text = world_.resources().LoadText(name);
            if (!text) {
                Fault(text.error());
                continue;
            }
            if (std::string error = check(*text); !error.empty())
                Fault("data/" + std::string(name) + ".json: " + error);
        }
        if (auto text = world_.resources().LoadText("LevelData"))
            if (auto table = ParseLevelTable(*text)) levels_ = std::move(*table);
    }

    // --- every template loads, strictly: known types, fields, references, nested templates ---
    void CheckTemplates() {
        for (const std::string& path : ResourcesUnder("prefabs", ".json")) {
            ++report_.templates;
            auto loaded = world_.resources().LoadTemplate(path);
            if (!loaded) {
                Fault(loaded.error());
                continue;
            }
            CheckAnimatorsIn(**loaded, "prefabs/" + path + ".json");
            CheckGrenadeRings(**loaded, "prefabs/" + path + ".json");
            CheckDeclaredNeeds(**loaded, "prefabs/" + path + ".json");
        }
    }

    // What each component declared at its registration that it finds by name on its object:
    // children, and the parameters, states and events of the Animator beside it.
    void CheckDeclaredNeeds(const engine::GameObject& o, const std::string& file) {
        for (size_t i = 0; i < o.componentCount(); ++i) {
            const engine::ComponentType* type = o.component(i)->type();
            if (!type || type->needs.Empty()) continue;
            const engine::ComponentNeeds& needs = type->needs;
            const std::string where = "object \"" + o.name() + "\": " + type->name + " ";
            for (const std::string& child : needs.children)
                Require(o.Find(child) != nullptr, file, where + "has no child \"" + child + "\"");
            for (const std::string& name : needs.descendants)
                Require(o.FindInDescendants(name) != nullptr, file, where + "has no child \"" + name + "\"");
            if (needs.Animation()) CheckController(o, file, needs.bools, needs.triggers, needs.states, needs.events);
        }
        for (size_t i = 0; i < o.childCount(); ++i) CheckDeclaredNeeds(*o.child(i), file);
    }

    // A grenade's landing ring: its animator plays "FX_Wepn_Scope_01" on the first layer when
    // the grenade is armed.
    void CheckGrenadeRings(const engine::GameObject& root, const std::string& file) {
        std::vector<ExplodingProjectileExplosion2*> grenades;
        root.GetComponentsInChildren<ExplodingProjectileExplosion2>(grenades, true);
        for (const ExplodingProjectileExplosion2* grenade : grenades) {
            const engine::GameObject* scope = grenade->boomScope.get();
            if (!scope) continue;
            const std::string where = file + ": ExplodingProjectileExplosion2.boomScope \"" + scope->name() + "\": ";
            const auto* anim = scope->GetComponent<engine::Animator>();
            if (!anim) {
                Fault(where + "no Animator");
                continue;
            }
            auto controller = modules_.animation.LoadController(anim->controllerPath());
            if (!controller) continue;  // reported with the template
            const engine::AnimatorController& c = **controller;
            if (c.layers.empty() || c.layers[0].FindState(kGrenadeRingState) < 0)
                Fault(where + "controller \"" + anim->controllerPath() + "\" has no state \"" + kGrenadeRingState +
                      "\" on its first layer");
        }
    }

    void CheckAnimatorsIn(const engine::GameObject& root, const std::string& file) {
        std::vector<engine::Animator*> animators;
        root.GetComponentsInChildren<engine::Animator>(animators, true);
        for (const engine::Animator* anim : animators) {
            const std::string& path = anim->controllerPath();
            if (path.empty()) continue;
            const std::string where = file + ": object \"" + anim->gameObject().name() + "\": ";
            auto controller = modules_.animation.LoadController(path);
            if (!controller) Fault(where + "Animator: " + controller.error());
            else CheckEventsReach(anim->gameObject(), **controller, where);
        }
    }

    // --- every controller file parses ---
    void CheckAnimations() {
        for (const std::string& path : ResourcesUnder("animations", ".json")) {
            ++report_.animations;
            auto controller = modules_.animation.LoadController(path);
            if (!controller) Fault(controller.error());
        }
    }

    const engine::GameObject* Template(const std::string& path) {
        auto loaded = world_.resources().LoadTemplate(path);
        return loaded ? *loaded : nullptr;
    }

    void Require(bool ok, const std::string& file, const std::string& what) {
        if (!ok) Fault(file + ": " + what);
    }

    // --- what the managers of the main scene look up ---
    void CheckMainScene() {
        const std::string file = "prefabs/Main.json";
        const engine::GameObject* main = Template("Main");
        if (!main) return;  // its load error is already reported
        const auto* gm = main->GetComponentInChildren<GameManager>(true);
        Require(gm != nullptr, file, "no GameManager");
        const auto* map = main->GetComponentInChildren<MapManager>(true);
        Require(map != nullptr, file, "no MapManager");
        const auto* ui = main->GetComponentInChildren<UIManager>(true);
        Require(ui != nullptr, file, "no UIManager");
        if (gm) {
            const engine::GameObject* player = gm->Player.get();
            Require(player != nullptr, file, "GameManager: field \"Player\" is not set");
            if (player) {
                Require(player->GetComponent<MoveController>() != nullptr, file, "object \"Player\" has no MoveController");
                Require(player->GetComponent<engine::Collider>() != nullptr, file, "object \"Player\" has no collider");
            }
        }
        if (map) {
            const std::pair<const char*, const engine::TemplateRef*> refs[] = {
                {"propFxModel", &map->propFxModel},
                {"moneyModel", &map->moneyModel},
                {"enemy", &map->enemy},
                {"AssaultRiflebulletFire", &map->AssaultRiflebulletFire},
                {"SniperRiflebullet", &map->SniperRiflebullet},
                {"HuntingRiflebullet", &map->HuntingRiflebullet},
                {"Grenade", &map->Grenade},
                {"MiniGunbullet", &map->MiniGunbullet},
                {"EnemyGrenade", &map->EnemyGrenade},
                {"AssaultRiflebulletFireFx", &map->AssaultRiflebulletFireFx},
                {"SniperRiflebulletFireFx", &map->SniperRiflebulletFireFx},
                {"HuntingRiflebulletFireFx", &map->HuntingRiflebulletFireFx},
                {"MiniGunbulletFireFx", &map->MiniGunbulletFireFx},
            };
            for (const auto& [name, ref] : refs)
                Require(static_cast<bool>(*ref), file, std::string("MapManager: field \"") + name + "\" is not set");
            Require(map->bulletImpact.size() == 5, file, "MapManager: field \"bulletImpact\" needs 5 templates");
            // The enemies' grenade must warn of where it lands.
            if (const engine::GameObject* grenade = map->EnemyGrenade.get()) {
                const auto* shot = grenade->GetComponentInChildren<ExplodingProjectileExplosion2>(true);
                Require(shot && shot->boomScope, "prefabs/" + map->EnemyGrenade.path + ".json",
                        "the enemy grenade has no landing ring (ExplodingProjectileExplosion2.boomScope)");
            }
            Require(static_cast<bool>(map->propParent), file, "MapManager: field \"propParent\" is not set");
            Require(static_cast<bool>(map->bulletParent), file, "MapManager: field \"bulletParent\" is not set");
        }
        if (ui) {
            const std::pair<const char*, const engine::ObjectRef*> screens[] = {
                {"StartUI", &ui->StartUI}, {"GameUI", &ui->GameUI},     {"PauseUI", &ui->PauseUI},
                {"SuccessUI", &ui->SuccessUI}, {"FailUI", &ui->FailUI}, {"SkipAnimationUI", &ui->SkipAnimationUI},
                {"SkinUI", &ui->SkinUI}, {"GetSkinUI", &ui->GetSkinUI}, {"WeaponUI", &ui->WeaponUI},
            };
            for (const auto& [name, ref] : screens)
                Require(static_cast<bool>(*ref), file, std::string("UIManager: field \"") + name + "\" is not set");
            Require(ui->SkinName.size() == 40, file, "UIManager: field \"SkinName\" needs 40 pictures");
            if (const engine::GameObject* skins = ui->SkinUI.get()) CheckSkinScreen(*skins, file);
            if (const engine::GameObject* offer = ui->GetSkinUI.get()) CheckSkinOffer(*offer, file);
            CheckNewGunOffer(*ui, file);  // also the gun pictures and names both screens use
            Require(ui->gunMsgImg.size() >= 3u, file,
                    "UIManager: field \"gunMsgImg\" is too short for the weapons screen");
            if (const engine::GameObject* weapons = ui->WeaponUI.get()) CheckWeaponScreen(*weapons, file);
        }
    }

    // --- the weapons screen and its upgrade panel: the tables, cards, tabs and panel they index ---
    void CheckWeaponScreen(const engine::GameObject& o, const std::string& file) {
        const auto* screen = o.GetComponent<WeaponUIManager>();
        const std::string where = "object \"" + o.name() + "\": WeaponUIManager: ";
        if (!screen) {
            Fault(file + ": object \"" + o.name() + "\" has no WeaponUIManager");
            return;
        }
        const std::pair<const char*, std::pair<const std::vector<std::string>*, size_t>> tables[] = {
            {"weaponIndexImgs", {&screen->weaponIndexImgs, 2}},
            {"weaponNumberImgs", {&screen->weaponNumberImgs, 9}},
            {"weaponEquipMsgImgs", {&screen->weaponEquipMsgImgs, 4}},
            {"weaponSpecialProImgs", {&screen->weaponSpecialProImgs, 5}},
        };
        for (const auto& [name, table] : tables)
            Require(table.first->size() == table.second, file,
                    where + "field \"" + name + "\" needs " + std::to_string(table.second) + " entries");
        size_t tabs = 0;
        for (const auto& tab : screen->weaponIndexBtn) tabs += tab && tab->gameObject().Find("Num");
        Require(screen->weaponIndexBtn.size() == 4 && tabs == 4, file,
                where + "field \"weaponIndexBtn\" needs 4 images, each with a child \"Num\"");
        // Card i is gun kind i: one card per gun the soldier can hold.
        const engine::GameObject* content = screen->weaponContent.get();
        size_t cards = 0;
        for (size_t i = 0; content && i < content->childCount(); ++i) {
            const auto* card = content->child(i)->GetComponent<WeaponItem>();
            if (!card) continue;
            ++cards;
            Require(card->gunMsgBg && card->gunAtk && card->gunBulletNum && card->gunSpecialPro && card->gunSpecialIcon &&
                        card->gunIcon && card->useIng && card->useIng->Find("Text") && card->btnLevelUp && card->star &&
                        card->canLevelUp && card->unlockWeapon,
                    file, where + "card " + std::to_string(i) + ": every WeaponItem field must be set (useIng with a child \"Text\")");
        }
        Require(content && content->childCount() == 6 && cards == 6, file,
                where + "field \"weaponContent\" needs 6 children, each with a WeaponItem");
        Require(screen->weaponScroll && screen->goldNum && screen->diamondNum && screen->weaponNameImg, file,
                where + "the scroll view, the name picture and the two balances must be set");
        if (const engine::Animator* light = screen->weaponIconAnim.get())
            CheckController(light->gameObject(), file, {}, {}, {"Light"}, {});
        else
            Fault(file + ": " + where + "field \"weaponIconAnim\" is not set");
        const engine::GameObject* panelObject = screen->GunLevelUp.get();
        const auto* panel = panelObject ? panelObject->GetComponent<WeaponLevelUp>() : nullptr;
        if (!panel) {
            Fault(file + ": " + where + "field \"GunLevelUp\" needs an object with a WeaponLevelUp");
            return;
        }
        const std::string p = "object \"" + panelObject->name() + "\": WeaponLevelUp: ";
        Require(panel->WeaponName.size() >= 6, file, p + "field \"WeaponName\" needs 6 pictures");
        Require(panel->SpecialNameImgs.size() == 4, file, p + "field \"SpecialNameImgs\" needs 4 pictures");
        Require(panel->star && panel->star->childCount() >= 5 && panel->pro && panel->pro->childCount() >= 5, file,
                p + "fields \"star\" and \"pro\" need five children each");
        Require(panel->weaponName && panel->gunAtk && panel->gunBulletNum && panel->gunSpecialPro && panel->gunSpecialName &&
                    panel->gunSpecialIcon && panel->gunIcon && panel->ProAddNum && panel->levelUp && panel->levelBreak &&
                    panel->levelMax && panel->lvUpSpendMoneyNum && panel->lvBreakSpendGoldNum,
                file, p + "every picture, text and button group must be set");
    }

    // --- the skins screen and the skin offer: the tables, lists and animations they index ---
    void CheckSkinScreen(const engine::GameObject& o, const std::string& file) {
        const auto* skins = o.GetComponent<SkinUIManager>();
        const std::string where = "object \"" + o.name() + "\": SkinUIManager: ";
        if (!skins) {
            Fault(file + ": object \"" + o.name() + "\" has no SkinUIManager");
            return;
        }
        const std::pair<const char*, std::pair<const std::vector<std::string>*, size_t>> tables[] = {
            {"skinBg", {&skins->skinBg, 3}},         {"skinBtnBg", {&skins->skinBtnBg, 2}},
            {"skinTypeIcon", {&skins->skinTypeIcon, 4}}, {"headIcon", {&skins->headIcon, 20}},
            {"headUnIcon", {&skins->headUnIcon, 20}}, {"bodyIcon", {&skins->bodyIcon, 20}},
            {"bodyUnIcon", {&skins->bodyUnIcon, 20}}, {"skinNameText", {&skins->skinNameText, 48}},
        };
        for (const auto& [name, table] : tables)
            Require(table.first->size() == table.second, file,
                    where + "field \"" + name + "\" needs " + std::to_string(table.second) + " entries");
        const std::pair<const char*, const engine::ObjectRef*> lists[] = {{"skinHeadGroup", &skins->skinHeadGroup},
                                                                          {"skinBodyGroup", &skins->skinBodyGroup}};
        for (const auto& [name, ref] : lists) {
            const engine::GameObject* group = ref->get();
            size_t cards = 0;
            for (size_t i = 0; group && i < group->childCount(); ++i) cards += group->child(i)->GetComponent<SkinItem>() != nullptr;
            Require(group && group->childCount() == 20 && cards == 20, file,
                    where + "field \"" + name + "\" needs 20 children, each with a SkinItem");
        }
        for (const auto& [name, ref] : {std::pair{"headBtn", &skins->headBtn}, std::pair{"bodyBtn", &skins->bodyBtn}})
            Require(ref->get() && ref->get()->Find("Icon"), file, where + "field \"" + name + "\" needs a child \"Icon\"");
        Require(skins->skinHeadScroll && skins->skinBodyScroll && skins->skinName && skins->goldNum && skins->diamondNum,
                file, where + "the scroll views, the name picture and the two balances must be set");
    }

    void CheckSkinOffer(const engine::GameObject& o, const std::string& file) {
        const auto* offer = o.GetComponent<GetSkinManager>();
        if (!offer) {
            Fault(file + ": object \"" + o.name() + "\" has no GetSkinManager");
            return;
        }
        Require(offer->rewardImg && offer->rewardSkinName && offer->lightAnim, file,
                "object \"" + o.name() + "\": GetSkinManager: rewardImg, rewardSkinName and lightAnim must be set");
        if (const engine::Animator* light = offer->lightAnim.get())
            CheckController(light->gameObject(), file, {}, {}, {"Light"}, {});
    }

    // The new-gun offer shows the gun of level counts 1..5 from the screen manager's tables.
    void CheckNewGunOffer(const UIManager& ui, const std::string& file) {
        const engine::GameObject* o = ui.GetNewGunUI.get();
        if (!o) {
            Fault(file + ": UIManager: field \"GetNewGunUI\" is not set");
            return;
        }
        constexpr size_t kGuns = static_cast<size_t>(GunType::GrenadeDefault) + 1;
        Require(ui.gunImg.size() >= kGuns && ui.gunNameImg.size() >= kGuns, file,
                "UIManager: fields \"gunImg\" and \"gunNameImg\" need a picture for each of the six guns");
        const auto* offer = o->GetComponent<GetNewGunUIManager>();
        if (!offer) {
            Fault(file + ": object \"" + o->name() + "\" has no GetNewGunUIManager");
            return;
        }
        const std::string where = "object \"" + o->name() + "\": GetNewGunUIManager: ";
        Require(offer->btnImg.size() == 2, file, where + "field \"btnImg\" needs 2 entries (plain, with the video sign)");
        Require(offer->gunIcon && offer->gunName && offer->noThank && offer->getGun && offer->lightAnim, file,
                where + "gunIcon, gunName, noThank, getGun and lightAnim must be set");
        if (const engine::Animator* light = offer->lightAnim.get())
            CheckController(light->gameObject(), file, {}, {}, {"Light"}, {});
    }

    // An animator on `o` whose controller has the parameters, states and events the code uses.
    void CheckController(const engine::GameObject& o, const std::string& file, std::vector<std::string> bools,
                         std::vector<std::string> triggers, std::vector<std::string> states,
                         std::vector<std::string> events) {
        const std::string where = file + ": object \"" + o.name() + "\": ";
        const auto* anim = o.GetComponent<engine::Animator>();
        if (!anim) {
            Fault(where + "no Animator");
            return;
        }
        auto controller = modules_.animation.LoadController(anim->controllerPath());
        if (!controller) return;  // reported with the template
        const engine::AnimatorController& c = **controller;
        const std::string named = where + "controller \"" + anim->controllerPath() + "\" ";
        auto hasParameter = [&](const std::string& name, engine::ParameterKind kind) {
            const int i = c.FindParameter(name);
            return i >= 0 && c.parameters[static_cast<size_t>(i)].kind == kind;
        };
        for (const std::string& p : bools)
            if (!hasParameter(p, engine::ParameterKind::Bool)) Fault(named + "has no bool \"" + p + "\"");
        for (const std::string& p : triggers)
            if (!hasParameter(p, engine::ParameterKind::Trigger)) Fault(named + "has no trigger \"" + p + "\"");
        for (const std::string& name : states) {
            bool found = false;
            for (const engine::AnimatorLayer& layer : c.layers) found = found || layer.FindState(name) >= 0;
            if (!found) Fault(named + "has no state \"" + name + "\"");
        }
        const std::vector<std::string> methods = EventMethods(c);
        for (const std::string& e : events)
            if (std::find(methods.begin(), methods.end(), e) == methods.end()) Fault(named + "calls no \"" + e + "\"");
    }

    static std::vector<std::string> EventMethods(const engine::AnimatorController& c) {
        std::vector<std::string> methods;
        for (const engine::AnimationClip& clip : c.clips)
            for (const engine::AnimationEvent& e : clip.events)
                if (std::find(methods.begin(), methods.end(), e.method) == methods.end()) methods.push_back(e.method);
        return methods;
    }

    // Every event of the controller must reach a method of a component on the animator's object.
    void CheckEventsReach(const engine::GameObject& o, const engine::AnimatorController& c, const std::string& where) {
        for (const std::string& method : EventMethods(c)) {
            bool found = false;
            for (size_t i = 0; i < o.componentCount() && !found; ++i)
                if (const engine::ComponentType* type = o.component(i)->type()) found = type->FindMethod(method) != nullptr;
            if (!found)
                Fault(where + "controller \"" + c.path + "\" has an event \"" + method +
                      "\" that reaches no component of the object");
        }
    }

    // --- the lifts: the children and animations the lift code drives by name ---
    void CheckLifts() {
        if (const engine::GameObject* start = Template("Lifts/StartLift")) {
            const std::string file = "prefabs/Lifts/StartLift.json";
            const auto* lift = start->GetComponentInChildren<MapStart>(true);
            Require(lift != nullptr, file, "no MapStart");
        }
        if (const engine::GameObject* end = Template("Lifts/EndLift")) {
            const std::string file = "prefabs/Lifts/EndLift.json";
            Require(end->GetComponent<engine::BoxCollider>() != nullptr, file, "the lift has no blocking BoxCollider");
            const engine::GameObject* cabin = end->Find(lift_names::kEndCabin);
            Require(cabin != nullptr, file, std::string("no child \"") + lift_names::kEndCabin + "\"");
            if (cabin) {
                const auto* lights = cabin->GetComponent<MapEndAnimator>();
                Require(lights != nullptr, file, "\"SM_Env_End_01\" has no MapEndAnimator");
                if (lights) {
                    Require(static_cast<bool>(lights->parFx), file, "MapEndAnimator: field \"parFx\" is not set");
                    if (const engine::GameObject* arrow = lights->Arrow.get())
                        CheckController(*arrow, file, {}, {}, {"FX_Upward_01_Idle", "FX_Upward_01_Close"}, {});
                    else
                        Fault(file + ": MapEndAnimator: field \"Arrow\" is not set");
                }
            }
            const auto* trigger = end->GetComponentInChildren<MapEnd>(true);
            Require(trigger != nullptr, file, "no MapEnd");
            if (trigger) {
                const auto* collider = trigger->GetComponent<engine::Collider>();
                Require(collider && collider->isTrigger, file, "MapEnd needs a trigger collider on its object");
            }
        }
    }

    // --- every mini level of every level: the map itself, its template, its navmesh ---
    void CheckLevels() {
        for (std::string& fault : CheckLevelMaps(root_)) Fault(std::move(fault));
        for (int level = 0; level < LevelRowCount; ++level) {
            auto row = levels_.find("Level" + std::to_string(level));
            if (row == levels_.end()) continue;  // the table's own check names it
            const int count = static_cast<int>(row->second.MiniLevel.size());
            for (int mini = 0; mini < count; ++mini) CheckLevel(level, mini, mini == count - 1);
        }
    }

    void CheckLevel(int level, int mini, bool last) {
        ++report_.levelMaps;
        const std::string path = MapManager::LevelTemplatePath(level, mini);
        const std::string file =
            LevelMapDisplayName(root_, "Level" + std::to_string(level) + "_" + std::to_string(mini));
        auto loaded = world_.resources().LoadTemplate(path);
        if (!loaded) {
            // A map the map check passed can still fail as a template (a lift or enemy template
            // it nests is broken): say so once per map.
            const std::string name = "Level" + std::to_string(level) + "_" + std::to_string(mini) + ".map";
            const bool named = std::any_of(report_.faults.begin(), report_.faults.end(),
                                           [&](const std::string& f) { return f.find(name) != std::string::npos; });
            if (!named) Fault(file + ": " + loaded.error());
            return;
        }
        const engine::GameObject& t = **loaded;
        const engine::GameObject* enemies = t.Find("EnemyParent");
        Require(enemies != nullptr, file, "the template has no \"EnemyParent\"");
        const engine::GameObject* start = t.Find("Env_Start");
        Require(start && start->GetComponentInChildren<MapStart>(true), file, "the template has no start lift with MapStart");
        const engine::GameObject* end = t.Find("Env_End");
        if (!last) Require(end != nullptr, file, "the template has no \"Env_End\" (only a level's last mini level may lack it)");
        if (mini == 0 && level == 0) {
            Require(t.Find("01") != nullptr, file, "the guide level's first mini level has no hint \"01\"");
            Require(t.Find("02") != nullptr, file, "the guide level's first mini level has no hint \"02\"");
        }
        auto mesh = BuildLevelNavMesh(t);
        if (!mesh) {
            Fault(file + ": no navmesh: " + mesh.error());
            return;
        }
        const glm::vec3 origin(0.0f);
        if (end && !last) {
            const engine::GameObject* point = end->FindInDescendants(lift_names::kPlayerPoint);
            if (point && !(*mesh)->IsReachable(origin, point->transform().position(), 1.0f))
                Fault(file + ": the end lift cannot be reached on the navmesh from the start lift");
        }
        if (enemies)
            for (size_t i = 0; i < enemies->childCount(); ++i) {
                const engine::GameObject* e = enemies->child(i);
                glm::vec3 onMesh;
                if (!(*mesh)->SamplePosition(e->transform().position(), 1.0f, onMesh))
                    Fault(file + ": enemy \"" + e->name() + "\" does not stand on the navmesh");
            }
    }

    fs::path root_;
    engine::World world_;
    GameWorld modules_;
    LevelTable levels_;
    ContentReport report_;
};

}  // namespace

ContentReport ValidateContent(const fs::path& contentRoot, const fs::path& generatedRoot) {
    return Checker(contentRoot, generatedRoot).Run();
}

}  // namespace game
