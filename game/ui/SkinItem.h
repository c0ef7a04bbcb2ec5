#pragma once
// One card of a skins-screen list: an owned skin (picture, name, bonus) that a tap puts on, or
// a locked one (grey picture, the condition that unlocks it) whose video button wins it once
// the level count has passed its threshold.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SkinItem : public engine::Component {
public:
    static constexpr const char* kBonusText = "PerText";  // per's child: the Text of the bonus

    engine::ComponentRef<engine::Image> skinBg;   // the card background
    engine::ComponentRef<engine::Image> luck;     // the lock sign
    engine::ComponentRef<engine::Text> luckText;  // the unlock condition
    engine::ComponentRef<engine::Image> use;      // the worn sign
    engine::ComponentRef<engine::Image> skinImg;  // the skin picture
    engine::ComponentRef<engine::Text> nameText;  // the skin's name
    engine::ObjectRef per;                        // the bonus; its child kBonusText is a text
    engine::ObjectRef videoBtn;                   // the video button of an available locked skin
    bool mLock = false;                           // true when the skin is owned
    int mSkinIndex = 0;
    int mGroupIndex = 0;                          // the card's place in its list
    bool isHead = false;

    // Sets the card up: skinType 1 a body, 0 a head; isLock true for an owned skin.
    void Init(int skinIndex, int groupIndex, int skinType, bool isLock);
    // The card's tap: wears an owned skin, or asks for the video of an available locked one.
    void SetUse();
    // Wins the skin by a rewarded video.
    void GetSkin();
    // Shows the card as owned and not worn.
    void Default();
    // Shows the card as the worn one: the worn sign and the raised background.
    void ShowWorn();

    // The level count after which a locked skin can be won: 2k - 2 for body k, 2k - 1 for head k.
    static int Threshold(int skinIndex, bool head);
    // The lock text of a locked skin.
    static std::string LockText(int skinIndex, bool head);
};

}  // namespace game
