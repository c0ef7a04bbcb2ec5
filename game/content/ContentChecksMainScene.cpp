// The content check of the main scene: the managers' fields, and the tables, lists and panels
// the screens index. What a screen finds by name on its objects its registration declares
// (checked with every template).
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/content/ContentChecker.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/player/MoveController.h"
#include "game/projectiles/ExplodingProjectileExplosion2.h"
#include "game/ui/GetNewGunUIManager.h"
#include "game/ui/GetSkinManager.h"
#include "game/ui/SkinItem.h"
#include "game/ui/SkinUIManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/WeaponItem.h"
#include "game/ui/WeaponLevelUp.h"
#include "game/ui/WeaponUIManager.h"

namespace game {

namespace {
using SizedTable = std::pair<const char*, std::pair<const std::vector<std::string>*, size_t>>;
}  // namespace

// Goes from the three managers down to what they refer to. Require only records a fault and
// returns, so the checks go on after a failure and one run lists as many faults as it can. For
// that reason everything read through a pointer sits behind its own null test.
void ContentChecker::CheckMainScene() {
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
        // The table holds pointers to the fields, so each name in a fault is paired with the
        // reference it describes. A template field added to MapManager is checked here only once
        // it has a row.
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
        // Only the length is compared: four or six entries fail alike, and the entries themselves
        // are not examined here.
        Require(map->bulletImpact.size() == 5, file, "MapManager: field \"bulletImpact\" needs 5 templates");
        // The enemies' grenade must warn of where it lands.
        if (const engine::GameObject* grenade = map->EnemyGrenade.get()) {
            // The ring component may sit below the grenade's root. The fault names the grenade's
            // own template instead of the main scene, because that is where boomScope has to be
            // set.
            const auto* shot = grenade->GetComponentInChildren<ExplodingProjectileExplosion2>(true);
            Require(shot && shot->boomScope, "prefabs/" + map->EnemyGrenade.path + ".json",
                    "the enemy grenade has no landing ring (ExplodingProjectileExplosion2.boomScope)");
        }
        Require(static_cast<bool>(map->propParent), file, "MapManager: field \"propParent\" is not set");
        Require(static_cast<bool>(map->bulletParent), file, "MapManager: field \"bulletParent\" is not set");
    }
    if (ui) {
        // GetNewGunUI has no row here, because CheckNewGunOffer reports it when it is unset.
        const std::pair<const char*, const engine::ObjectRef*> screens[] = {
            {"StartUI", &ui->StartUI},     {"GameUI", &ui->GameUI}, {"PauseUI", &ui->PauseUI},
            {"SuccessUI", &ui->SuccessUI}, {"FailUI", &ui->FailUI}, {"SkipAnimationUI", &ui->SkipAnimationUI},
            {"SkinUI", &ui->SkinUI},       {"GetSkinUI", &ui->GetSkinUI}, {"WeaponUI", &ui->WeaponUI},
        };
        for (const auto& [name, ref] : screens)
            Require(static_cast<bool>(*ref), file, std::string("UIManager: field \"") + name + "\" is not set");
        Require(ui->SkinName.size() == 40, file, "UIManager: field \"SkinName\" needs 40 pictures");
        // An unset screen was already reported by the loop above, so its contents are passed over
        // without a second fault.
        if (const engine::GameObject* skins = ui->SkinUI.get()) CheckSkinScreen(*skins, file);
        if (const engine::GameObject* offer = ui->GetSkinUI.get()) CheckSkinOffer(*offer, file);
        CheckNewGunOffer(*ui, file);  // also the gun pictures and names both screens use
        // A lower bound, unlike the exact SkinName count above: a longer list passes.
        Require(ui->gunMsgImg.size() >= 3u, file, "UIManager: field \"gunMsgImg\" is too short for the weapons screen");
        if (const engine::GameObject* weapons = ui->WeaponUI.get()) CheckWeaponScreen(*weapons, file);
    }
}

// The weapons screen and its upgrade panel: the tables, cards, tabs and panel they index.
void ContentChecker::CheckWeaponScreen(const engine::GameObject& o, const std::string& file) {
    // The component must be on the screen object itself. Without it there is nothing to read the
    // tables from, so one fault is recorded and the rest is skipped.
    const auto* screen = o.GetComponent<WeaponUIManager>();
    const std::string where = "object \"" + o.name() + "\": WeaponUIManager: ";
    if (!screen) {
        Fault(file + ": object \"" + o.name() + "\" has no WeaponUIManager");
        return;
    }
    // Each row gives the field's name, a pointer to its list and the exact length it must have.
    const SizedTable tables[] = {
        {"weaponIndexImgs", {&screen->weaponIndexImgs, 2}},
        {"weaponNumberImgs", {&screen->weaponNumberImgs, 9}},
        {"weaponEquipMsgImgs", {&screen->weaponEquipMsgImgs, 4}},
        {"weaponSpecialProImgs", {&screen->weaponSpecialProImgs, 5}},
    };
    // A list that is too long fails like one that is too short: ten weaponNumberImgs are reported
    // as needing 9 entries.
    for (const auto& [name, table] : tables)
        Require(table.first->size() == table.second, file,
                where + "field \"" + name + "\" needs " + std::to_string(table.second) + " entries");
    constexpr size_t kTabs = WeaponUIManager::kSlotCount;
    size_t tabs = 0;
    // Each set reference adds one. Comparing both the length and this count catches a list of the
    // right length that has an empty entry.
    for (const auto& tab : screen->weaponIndexBtn) tabs += static_cast<bool>(tab);
    Require(screen->weaponIndexBtn.size() == kTabs && tabs == kTabs, file,
            where + "field \"weaponIndexBtn\" needs 4 images");
    // Card i is gun kind i: one card per gun the soldier can hold.
    const engine::GameObject* content = screen->weaponContent.get();
    size_t cards = 0;
    // With weaponContent unset the loop does not run, and the count check after it reports the
    // fault. Children without a WeaponItem are left out of the count but keep their index, so the
    // card number in a fault is the child's position, starting at 0.
    for (size_t i = 0; content && i < content->childCount(); ++i) {
        const auto* card = content->child(i)->GetComponent<WeaponItem>();
        if (!card) continue;
        ++cards;
        // One fault covers the whole card, so it tells which card is incomplete but not which
        // field.
        Require(card->gunMsgBg && card->gunAtk && card->gunBulletNum && card->gunSpecialPro && card->gunSpecialIcon &&
                    card->gunIcon && card->useIng && card->btnLevelUp && card->star && card->canLevelUp &&
                    card->unlockWeapon,
                file, where + "card " + std::to_string(i) + ": every WeaponItem field must be set");
    }
    // Both counts are needed. Seven children with six cards would pass on the card count alone,
    // yet the extra child could shift the cards after it away from their gun kinds.
    Require(content && content->childCount() == 6 && cards == 6, file,
            where + "field \"weaponContent\" needs 6 children, each with a WeaponItem");
    Require(screen->weaponScroll && screen->goldNum && screen->diamondNum && screen->weaponNameImg, file,
            where + "the scroll view, the name picture and the two balances must be set");
    if (!screen->weaponIconAnim) Fault(file + ": " + where + "field \"weaponIconAnim\" is not set");
    const engine::GameObject* panelObject = screen->GunLevelUp.get();
    // An unset field and an object without the component end in the same fault. The return that
    // follows protects the checks below, which all read through the panel.
    const auto* panel = panelObject ? panelObject->GetComponent<WeaponLevelUp>() : nullptr;
    if (!panel) {
        Fault(file + ": " + where + "field \"GunLevelUp\" needs an object with a WeaponLevelUp");
        return;
    }
    const std::string p = "object \"" + panelObject->name() + "\": WeaponLevelUp: ";
    // The names may be more than six, while the special names on the next line must be exactly
    // four.
    Require(panel->WeaponName.size() >= 6, file, p + "field \"WeaponName\" needs 6 pictures");
    Require(panel->SpecialNameImgs.size() == 4, file, p + "field \"SpecialNameImgs\" needs 4 pictures");
    // The set tests come first in each pair, so childCount is not asked of an unset reference.
    // More than five children are accepted.
    Require(panel->star && panel->star->childCount() >= 5 && panel->pro && panel->pro->childCount() >= 5, file,
            p + "fields \"star\" and \"pro\" need five children each");
    Require(panel->weaponName && panel->gunAtk && panel->gunBulletNum && panel->gunSpecialPro &&
                panel->gunSpecialName && panel->gunSpecialIcon && panel->gunIcon && panel->ProAddNum &&
                panel->levelUp && panel->levelBreak && panel->levelMax && panel->lvUpSpendMoneyNum &&
                panel->lvBreakSpendGoldNum,
            file, p + "every picture, text and button group must be set");
}

// The skins screen: the tables and lists it indexes.
void ContentChecker::CheckSkinScreen(const engine::GameObject& o, const std::string& file) {
    // Looked up on the screen object only; when it is missing, that single fault stands for the
    // whole screen.
    const auto* skins = o.GetComponent<SkinUIManager>();
    const std::string where = "object \"" + o.name() + "\": SkinUIManager: ";
    if (!skins) {
        Fault(file + ": object \"" + o.name() + "\" has no SkinUIManager");
        return;
    }
    // These lengths are exact as well, so adding a skin picture means changing the number here
    // together with the list.
    const SizedTable tables[] = {
        {"skinBg", {&skins->skinBg, 3}},           {"skinBtnBg", {&skins->skinBtnBg, 2}},
        {"skinTypeIcon", {&skins->skinTypeIcon, 4}}, {"headIcon", {&skins->headIcon, 20}},
        {"headUnIcon", {&skins->headUnIcon, 20}},   {"bodyIcon", {&skins->bodyIcon, 20}},
        {"bodyUnIcon", {&skins->bodyUnIcon, 20}},   {"skinNameText", {&skins->skinNameText, 48}},
    };
    for (const auto& [name, table] : tables)
        Require(table.first->size() == table.second, file,
                where + "field \"" + name + "\" needs " + std::to_string(table.second) + " entries");
    const std::pair<const char*, const engine::ObjectRef*> lists[] = {{"skinHeadGroup", &skins->skinHeadGroup},
                                                                      {"skinBodyGroup", &skins->skinBodyGroup}};
    // The head and body lists go through the same test, and an unset group reaches it with no
    // cards counted.
    for (const auto& [name, ref] : lists) {
        const engine::GameObject* group = ref->get();
        size_t cards = 0;
        // The comparison gives 0 or 1, so the sum is the number of children that carry a SkinItem.
        for (size_t i = 0; group && i < group->childCount(); ++i)
            cards += group->child(i)->GetComponent<SkinItem>() != nullptr;
        // Requiring 20 for both counts means that every child is a card: 21 children with 20 cards
        // fail, and so do 20 children with 19 cards.
        Require(group && group->childCount() == 20 && cards == 20, file,
                where + "field \"" + name + "\" needs 20 children, each with a SkinItem");
    }
    // The pairs are built in place and hold the fields' addresses. Both must have the same type
    // for the list to compile, so a field of another type needs a check of its own.
    for (const auto& [name, ref] : {std::pair{"headBtn", &skins->headBtn}, std::pair{"bodyBtn", &skins->bodyBtn}})
        Require(static_cast<bool>(*ref), file, where + "field \"" + name + "\" is not set");
    Require(skins->skinHeadScroll && skins->skinBodyScroll && skins->skinName && skins->goldNum && skins->diamondNum,
            file, where + "the scroll views, the name picture and the two balances must be set");
}

// Needs a GetSkinManager on the offer object itself, and reports its three references together in
// one fault if any is unset.
void ContentChecker::CheckSkinOffer(const engine::GameObject& o, const std::string& file) {
    const auto* offer = o.GetComponent<GetSkinManager>();
    if (!offer) {
        Fault(file + ": object \"" + o.name() + "\" has no GetSkinManager");
        return;
    }
    Require(offer->rewardImg && offer->rewardSkinName && offer->lightAnim, file,
            "object \"" + o.name() + "\": GetSkinManager: rewardImg, rewardSkinName and lightAnim must be set");
}

// The new-gun offer shows the gun of level counts 1..5 from the screen manager's tables.
void ContentChecker::CheckNewGunOffer(const UIManager& ui, const std::string& file) {
    // Takes the whole UIManager and not just the offer object, because the gun pictures and names
    // belong to the manager.
    const engine::GameObject* o = ui.GetNewGunUI.get();
    if (!o) {
        Fault(file + ": UIManager: field \"GetNewGunUI\" is not set");
        return;
    }
    // The tables are indexed by gun kind, so the length needed is the highest kind used plus one:
    // a last kind of value 5 needs 6 entries.
    constexpr size_t kGuns = static_cast<size_t>(GunType::GrenadeDefault) + 1;
    // Checked before the offer component is looked up, so short tables are reported even when that
    // component is missing.
    Require(ui.gunImg.size() >= kGuns && ui.gunNameImg.size() >= kGuns, file,
            "UIManager: fields \"gunImg\" and \"gunNameImg\" need a picture for each of the six guns");
    const auto* offer = o->GetComponent<GetNewGunUIManager>();
    if (!offer) {
        Fault(file + ": object \"" + o->name() + "\" has no GetNewGunUIManager");
        return;
    }
    const std::string where = "object \"" + o->name() + "\": GetNewGunUIManager: ";
    // The position in btnImg carries the meaning, plain first and the video sign second, but only
    // the length can be tested here.
    Require(offer->btnImg.size() == 2, file, where + "field \"btnImg\" needs 2 entries (plain, with the video sign)");
    Require(offer->gunIcon && offer->gunName && offer->noThank && offer->getGun && offer->lightAnim, file,
            where + "gunIcon, gunName, noThank, getGun and lightAnim must be set");
}

}  // namespace game
