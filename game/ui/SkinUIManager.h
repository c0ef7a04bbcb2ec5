#pragma once
// The skins screen, opened over the start screen: a list of head cards and a list of body cards
// (one per tab, owned skins first), the preview model wearing the chosen skins, the name
// picture of the worn skin, money and diamonds. Also laid out once at start-up, quietly, so
// that the worn skins are on the character and the skin offer finds its tables.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SkinItem;

class SkinUIManager : public engine::Component {
public:
    static SkinUIManager& GetInstance();
    static SkinUIManager* _instance;

    // Picture tables, by sprite name.
    std::vector<std::string> skinBg;        // card backgrounds: [0] locked, [1] owned, [2] worn
    std::vector<std::string> skinBtnBg;     // tab faces: [0] not selected, [1] selected
    // Tab icons: [0] head tab selected, [1] head not selected, [2] body selected, [3] body not.
    std::vector<std::string> skinTypeIcon;
    std::vector<std::string> headIcon;      // head pictures of owned cards, by head index
    std::vector<std::string> headUnIcon;    // and of locked cards
    engine::ObjectRef headBtn;              // the head tab; its child kTabIcon is an image
    std::vector<std::string> bodyIcon;
    std::vector<std::string> bodyUnIcon;
    engine::ObjectRef bodyBtn;
    // The preview model, the object named "UIShowModel" (looked up when the screen is made):
    // children 0..19 the bodies, 20..39 the heads. Absent, the screen runs without a preview.
    engine::ObjectRef skinModel;
    engine::ObjectRef skinHeadGroup;        // the head cards, 20 children with a SkinItem each
    engine::ObjectRef skinHeadScroll;       // the scroll view of the head list
    engine::ObjectRef skinBodyGroup;
    engine::ObjectRef skinBodyScroll;
    engine::ComponentRef<engine::Text> goldNum;
    engine::ComponentRef<engine::Text> diamondNum;
    engine::ComponentRef<engine::Image> skinName;  // name picture of the open tab's worn skin
    int beforeHeadIndex = 0;       // the head on the preview
    int beforeHeadGroupIndex = 0;  // and the list place of its card
    int beforeBodyIndex = 0;
    int beforeBodyGroupIndex = 0;
    // The skin-name table: [2p] name p + "·身", [2p + 1] name p + "·头"; body k is 2k, head k 2k + 1.
    std::vector<std::string> skinNameText;

    static constexpr int kSkinCount = 20;
    static constexpr const char* kTabIcon = "Icon";  // a tab's child (headBtn, bodyBtn): its icon
    static constexpr int kHeadChildOffset = 20;  // preview children of the heads

    // Lay a list out: owned skins first, then locked ones, each by index; the worn card is
    // put on through its SetUse. The skin offer calls them after granting a skin.
    void SetBodyGroup();
    void SetHeadGroup();
    // The two tabs.
    void OpenHeadGroup();
    void OpenBodyGroup();
    // Moves the preview and the worn card to another skin.
    void ChangeIndex(int skinindex, int groupIndex, bool isHead);
    void SetSkinName(int skinIndex);
    std::string GetStringSkinName(int skinIndex) const;
    void ShowMoney();
    // The return button.
    void ReturnBack();

    // A card's video was watched: the skin is owned and worn, its list laid out again, and the
    // character wears it with its hit-point bonus at once.
    void GrantSkin(int skinIndex, bool isHead);
    // The worn head and body as the screen reads them: a saved index outside 0..19 (a damaged
    // save) reads as 0.
    static int WornHeadIndex();
    static int WornBodyIndex();
    // The worn head or body onto the character, and its hit points and head bonus from them.
    static void WearOnCharacter(bool isHead);
    static void RecomputeHitPoints();
    // The card at `groupIndex` of a list, or nullptr.
    SkinItem* CardAt(bool isHead, int groupIndex) const;

    // Set while UIManager lays the screen out at start-up: no click, no analytics, no banner.
    static bool quietShow;

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnDestroyed() override;

private:
    // The layout of SetBodyGroup / SetHeadGroup; `wearThroughSetUse` false puts the worn card
    // on directly (a card's video path).
    void LayOutGroup(bool isHead, bool wearThroughSetUse);
    void ShowTab(bool head);
    void ShowPreviewChild(int child, bool shown);
};

}  // namespace game
