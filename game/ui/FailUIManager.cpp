/*
 * Runs the screen shown after a lost level. Showing it fills in the level picture, zone text and
 * progress bar, offers the revival button if a video is available, then plays the fail sound,
 * requests the ads and reports the loss. The bar is filled by a sequence that spans a frame, so it
 * finishes after OnShow has returned. From there the player either watches a video to revive in
 * place or returns to the start, and both ways act through the game's singletons instead of state
 * kept here.
 */
#include "game/ui/FailUIManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/level/MapManager.h"
#include "game/sdk/QuillSdk.h"
#include "game/sdk/QuillSdkExtension.h"
#include "game/ui/LevelProItem.h"
#include "game/ui/LevelProgressBar.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// The strings are independent of the C++ names: renaming a member leaves its registered name as it
// was. Methods published here can be reached by name, so a search for direct calls does not prove
// one unused.
const bool registered = engine::RegisterComponent<FailUIManager>("FailUIManager")
                            .Field("noCreateOrSuccess", &FailUIManager::noCreateOrSuccess)
                            .Field("levelImg", &FailUIManager::levelImg)
                            .Field("levelGroup", &FailUIManager::levelGroup)
                            .Field("levelPoints", &FailUIManager::levelPoints)
                            .Field("levelNumText", &FailUIManager::levelNumText)
                            .Field("levelProLight", &FailUIManager::levelProLight)
                            .Field("levelProLine", &FailUIManager::levelProLine)
                            .Field("Video", &FailUIManager::Video)
                            .Method("Continue", &FailUIManager::Continue)
                            .Method("Return", &FailUIManager::Return)
                            .Method("CreateLevel", &FailUIManager::CreateLevel)
                            .Method("ResumeLevelMsg", &FailUIManager::ResumeLevelMsg)
                            .NeedsAnimator({}, {}, {FailUIManager::kShowState}, {})
                            .NeedsOnField("levelProLight", engine::Needs().States({kLevelHighlightState}));

// Switches the whole object that carries the referenced component, not just the component. An
// unset reference is skipped.
template <class T>
void ShowOwner(const engine::ComponentRef<T>& ref, bool shown) {
    if (T* c = ref.get()) c->gameObject().SetActive(shown);
}
}  // namespace

// Subtracting 1 before dividing keeps the fourth level in its own zone: level 4 gives zone 1,
// place 4, and level 5 gives zone 2, place 1. Level 6 reads "第 2 区（2/4）". Levels count from 1; a 0
// would give place 0.
std::string FailUIManager::LevelNumText(int levelNum) {
    const int zone = (levelNum - 1) / 4 + 1;
    const int place = (levelNum - 1) % 4 + 1;
    return "第 " + std::to_string(zone) + " 区（" + std::to_string(place) + "/4）";
}

void FailUIManager::OnShow() {
    GameData& data = GameData::GetInstance();
    QuillSdk& sdk = QuillSdk::Instance();
    if (auto* anim = GetComponent<engine::Animator>()) anim->Play(kShowState);
    // With NewGame() at 0 the level display is hidden and CreateLevel is not started; the ads,
    // sound and report below still run.
    if (data.NewGame() == 0) {
        ShowOwner(levelNumText, false);
        ShowOwner(levelGroup, false);
    } else {
        ShowOwner(levelGroup, true);
        ShowOwner(levelNumText, true);
        const std::vector<std::string>& pictures = UIManager::GetInstance().BossImg;
        if (engine::Image* image = levelImg.get(); image && !pictures.empty()) {
            const int n = static_cast<int>(pictures.size());
            // Pictures repeat once the levels outnumber them: with 5 pictures, level 1 takes index
            // 0 and level 6 takes index 0 again. Adding n before the second remainder keeps the
            // index non-negative, so level 0 gives 4 and not -1.
            image->sprite = pictures[static_cast<size_t>(((data.LevelNum() - 1) % n + n) % n)];
            if (!image->sprite.empty()) image->SetNativeSize();
        }
        if (engine::Text* text = levelNumText.get()) text->SetText(LevelNumText(data.LevelNum()));
        if (engine::Animator* light = levelProLight.get()) light->Play(kLevelHighlightState);
        CreateLevel();
    }
    if (engine::GameObject* video = Video.get()) video->SetActive(sdk.HasVideo());
    SoundManager::GetInstance().PlaySound(SoundType::Fail, 1.0f);
    if (sdk.HasInters()) QuillSdkExtension::ShowInters(IntersSceneName::Lose);
    sdk.ShowBanner(BannerType::Bottom);
    // The value joins level and mini level with a slash, for example "3/2" for level 3 with mini
    // level count 2.
    sdk.ShuShuDotEvent(ShuShuEventName::levelpro, ShuShuFieldName::fail,
                       std::to_string(data.LevelNum()) + "/" + std::to_string(data.MiniLevelNum()));
}

void FailUIManager::CreateLevel() { StartSequence(CreateLevelMsg()); }

engine::Sequence FailUIManager::CreateLevelMsg() {
    engine::RectTransform* bar = levelPoints.get();
    if (!bar) co_return;
    ResetLevelPoints(bar->gameObject(), levelProLine, GameManager::levelNum);
    // The rest runs one frame after the reset. The reference is read again afterwards because the
    // bar may have gone during the wait, and the old pointer must not be used.
    co_await engine::WaitFrames{1};
    bar = levelPoints.get();
    if (!bar) co_return;
    const std::vector<std::string>& faces = UIManager::GetInstance().levelProImgs;
    // Indices 2 and 3 are read below, so a shorter list leaves the points as the reset made them.
    if (faces.size() < 4) co_return;
    const int reached = GameData::GetInstance().MiniLevelNum();
    const int count = LevelPointCount(bar->gameObject());
    for (int i = 0; i < count; ++i) {
        LevelProItem* point = LevelPointAt(bar->gameObject(), i);
        if (!point) continue;
        if (i < reached) {
            point->SetFace(faces[3]);
            if (i < static_cast<int>(levelProLine.size()))
                if (engine::GameObject* line = levelProLine[i].get()) line->SetActive(true);
        } else if (i == reached) {
            point->SetFace(faces[3]);
        } else {
            point->SetFace(faces[2]);
        }
    }
    // Runs after the loop, so Complete has the last word on point 0, even when reached is 0.
    if (LevelProItem* first = LevelPointAt(bar->gameObject(), 0)) first->Complete();
}

// Undoes what CreateLevelMsg shows: every point goes back to its default and every line is hidden.
void FailUIManager::ResumeLevelMsg() {
    if (engine::RectTransform* bar = levelPoints.get()) {
        const int count = LevelPointCount(bar->gameObject());
        for (int i = 0; i < count; ++i)
            if (LevelProItem* point = LevelPointAt(bar->gameObject(), i)) point->Default();
    }
    for (const engine::ObjectRef& line : levelProLine)
        if (engine::GameObject* l = line.get()) l->SetActive(false);
}

// The mini level count and game state are set before NoReSelfReturn, so that call already finds 0
// and Ready.
void FailUIManager::Return() {
    GameData::GetInstance().SetMiniLevelNum(0);
    GameManager::GetInstance().gameState = GameState::Ready;
    MapManager::GetInstance().NoReSelfReturn();
    SoundManager::GetInstance().ClickBtn();
}

// The click is reported before the check for a video, so revive_click also counts presses that end
// in the tip. revive_video is reported only from the revival callback.
void FailUIManager::Continue() {
    QuillSdk& sdk = QuillSdk::Instance();
    sdk.ShuShuDotEvent(ShuShuEventName::btnclick, ShuShuFieldName::revive_click, std::string("1"));
    if (!sdk.HasVideo()) {
        UIManager::GetInstance().OpenTipView("暂无广告！");
        return;
    }
    // Music stops for the video and both callbacks start it again; a new way out of the video must
    // do so too, or the game stays silent.
    SoundManager::GetInstance().StopMusic();
    // The first callback revives the player, the second only brings the music back. Neither
    // captures this screen, so they do not depend on it still existing when the video ends.
    QuillSdkExtension::ShowVideo(
        VideoSceneName::Revive,
        [] {
            GameManager::GetInstance().gameState = GameState::Start;
            MapManager::GetInstance().Reself();
            SoundManager::GetInstance().ClickBtn();
            SoundManager::GetInstance().PlayMusic(1);
            QuillSdk::Instance().ShuShuDotEvent(ShuShuEventName::video, ShuShuFieldName::revive_video,
                                                std::string("1"));
        },
        [] { SoundManager::GetInstance().PlayMusic(1); });
}

}  // namespace game
