// The sound manager's rules, on a headless world with no audio device: the audio source
// keeps what it was asked to do (its clip, whether it plays, its one-shots), so every rule
// is observable without a sound card. The manager comes from the game's own template.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodArg.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundType.h"

using engine::AudioSource;
using game::SoundManager;
using game::SoundType;

namespace {

// Each test gets a fresh world and a manager built from the template, so switches, counts and the
// selected music start from the template's values. A failed ASSERT in SetUp keeps the test body
// from running, which is why the bodies use the pointers unchecked.
class SoundManagerRules : public ::testing::Test {
protected:
    void SetUp() override {
        auto t = world.resources().LoadTemplate("SoundManager");
        ASSERT_TRUE(t.ok()) << t.error();
        object = world.Instantiate(**t);
        ASSERT_NE(object, nullptr);
        manager = object->GetComponent<SoundManager>();
        source = object->GetComponent<AudioSource>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(source, nullptr);
    }

    // The world owns the object and its components; the three pointers below only borrow them and
    // hold for as long as the object lives.
    engine::World world{engine::WorldSettings{STILLFIRE_CONTENT_DIR, STILLFIRE_GENERATED_DIR}};
    engine::GameObject* object = nullptr;
    SoundManager* manager = nullptr;
    AudioSource* source = nullptr;
};

// Every kind's clip is named after the kind, so a table slip (value v playing the clip of
// another kind) shows as a wrong file name.
const std::pair<SoundType, const char*> kKinds[game::kSoundTypeCount] = {
    {SoundType::BtnClick, "BtnClick"},
    {SoundType::Equip, "Equip"},
    {SoundType::Success, "Success"},
    {SoundType::SuccessShot, "SuccessShot"},
    {SoundType::Fail, "Fail"},
    {SoundType::PistolShoot, "PistolShoot"},
    {SoundType::SMGShoot, "SMGShoot"},
    {SoundType::AssaultShoot, "AssaultShoot"},
    {SoundType::AssaultReload, "AssaultReload"},
    {SoundType::SniperShoot, "SniperShoot"},
    {SoundType::SniperReload, "SniperReload"},
    {SoundType::HuntingShoot, "HuntingShoot"},
    {SoundType::HuntingReload, "HuntingReload"},
    {SoundType::GrenadeShoot, "GrenadeShoot"},
    {SoundType::GrenadeBoom, "GrenadeBoom"},
    {SoundType::MiniGunShoot, "MiniGunShoot"},
    {SoundType::MiniGunReload, "MiniGunReload"},
    {SoundType::ElevatorOpen, "ElevatorOpen"},
    {SoundType::ElevatorClose, "ElevatorClose"},
    {SoundType::ElevatorMove, "ElevatorMove"},
    {SoundType::MissionComplete, "MissionComplete"},
    {SoundType::ChangeGun, "ChangeGun"},
    {SoundType::GetCoin, "GetCoin"},
};

// The music starts first, so the loop can show that one-shots leave it alone. Starting it adds
// nothing to the one-shot count, which is why kind v brings the count to exactly v + 1.
TEST_F(SoundManagerRules, EachKindPlaysItsOwnClipOnceOverTheMusic) {
    EXPECT_EQ(SoundManager::instance, manager) << "registered at creation";
    manager->PlayMusic(1.0f);
    for (int v = 0; v < game::kSoundTypeCount; ++v) {
        // The row number must equal the kind's value, so the table has to follow the order of the
        // enum. A kind inserted in the middle of the enum stops the test here, before a misleading
        // file name is reported.
        ASSERT_EQ(static_cast<int>(kKinds[v].first), v);
        manager->PlaySound(kKinds[v].first, 0.5f);
        EXPECT_EQ(source->oneShotCount(), v + 1);
        EXPECT_EQ(source->lastOneShot(), std::string("audio/") + kKinds[v].second + ".wav")
            << "value " << v;
        EXPECT_FLOAT_EQ(source->lastOneShotVolume(), 0.5f);
    }
    EXPECT_TRUE(source->isPlaying()) << "one-shots overlap the music, they do not replace it";
    EXPECT_EQ(source->clip, manager->startMusic);
}

TEST_F(SoundManagerRules, NothingPlaysForKindsOutsideTheTableOrWithTheSwitchOff) {
    struct Case {
        const char* what;
        int kind;
        bool switchOn;
        bool plays;
    };
    // Kinds are plain integers here so that values outside the enum can be passed. The table of
    // kinds runs from 0 to 22, which makes 22 and 23 the two sides of its upper edge. The rows
    // with the switch off use valid kinds, so only the switch can silence them.
    const Case cases[] = {
        {"first kind", 0, true, true},          {"last kind", 22, true, true},
        {"one past the last", 23, true, false}, {"negative", -1, true, false},
        {"far out", 1000, true, false},         {"switch off", 5, false, false},
        {"switch off, click", 0, false, false},
    };
    for (const Case& c : cases) {
        manager->musicOpen = c.switchOn;
        // The count grows over the whole loop, so each row is judged by the difference it makes:
        // one for a sound played, none otherwise.
        const int before = source->oneShotCount();
        manager->PlaySound(c.kind, 1.0f);
        EXPECT_EQ(source->oneShotCount() - before, c.plays ? 1 : 0) << c.what;
    }
    // The last row left the switch off, and this check depends on it. A row added at the end with
    // the switch on would make the click play.
    const int before = source->oneShotCount();
    manager->ClickBtn();
    EXPECT_EQ(source->oneShotCount(), before) << "a click with the switch off plays nothing";
}

TEST_F(SoundManagerRules, SwitchOffSilencesMusicButStopStillStops) {
    manager->PlayMusic(1.0f);
    ASSERT_TRUE(source->isPlaying());
    // Writing the field only flips the switch. The music plays on, unlike after SetMusic, so there
    // is still something for StopMusic to stop at the end.
    manager->musicOpen = false;  // the switch as the start screen leaves it
    const int starts = source->playCount();
    // Selecting the other music makes the clip check count: a PlayMusic that ignored the switch
    // would put the game music in place of startMusic.
    manager->MusicIndex = false;
    manager->PlayMusic(1.0f);
    EXPECT_EQ(source->playCount(), starts) << "PlayMusic does nothing with the switch off";
    EXPECT_EQ(source->clip, manager->startMusic) << "nor does it change the clip";
    manager->StopMusic();
    EXPECT_FALSE(source->isPlaying()) << "StopMusic stops the source whatever the switch";
}

// SetMusic flips the switch, so each round calls it twice, once to turn it off and once to turn it
// on. A round ends with the switch on, which the next one needs for its PlayMusic to start
// anything.
TEST_F(SoundManagerRules, TurningTheSwitchOnStartsTheSelectedMusicFromItsBeginning) {
    for (bool menu : {true, false}) {
        manager->PlayMusic(1.0f);
        manager->SetMusic();
        EXPECT_FALSE(manager->musicOpen);
        EXPECT_FALSE(source->isPlaying()) << "turning the switch off stops the music";

        // The selection changes while the switch is off, and it is read when the switch comes on.
        // In the second round the menu music was the last to play, so the source must be given a
        // new clip.
        manager->MusicIndex = menu;
        const int starts = source->playCount();
        // Lowered on purpose: the volume of 1 checked below can then only come from SetMusic, not
        // from the PlayMusic that opened the round.
        source->SetVolume(0.25f);
        manager->SetMusic();
        EXPECT_TRUE(manager->musicOpen);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->playCount(), starts + 1) << "started afresh, from the beginning";
        EXPECT_EQ(source->clip, menu ? "audio/MenuMusic.wav" : "audio/GameMusic.wav");
        EXPECT_FLOAT_EQ(source->volume, 1.0f) << "at full volume";
        EXPECT_TRUE(source->loop);
    }
}

TEST_F(SoundManagerRules, MusicSelectionIsAToggle) {
    const std::pair<int, const char*> cases[] = {{0, "audio/MenuMusic.wav"},
                                                 {1, "audio/GameMusic.wav"},
                                                 {2, "audio/MenuMusic.wav"},
                                                 {3, "audio/GameMusic.wav"}};
    for (auto [changes, clip] : cases) {
        // The rows share one manager, so each starts again from the menu music. From true, one
        // change gives false and the game music, two give true again, and three end on false.
        manager->MusicIndex = true;
        for (int i = 0; i < changes; ++i) manager->ChangeMusic();
        // The selection is checked through PlayMusic, which hands the chosen clip to the source.
        manager->PlayMusic(1.0f);
        EXPECT_EQ(source->clip, clip) << changes << " changes";
    }
}

TEST_F(SoundManagerRules, ButtonsAndAnimationEventsReachItByName) {
    EXPECT_EQ(object->SendMessage("ClickBtn"), 1);
    EXPECT_EQ(source->lastOneShot(), "audio/BtnClick.wav");
    // Only the kind is sent, as an integer, and the sound comes out at full volume, as checked
    // below. 22 is the last kind, GetCoin.
    EXPECT_EQ(object->SendMessage("PlaySound", engine::MethodArg::Int(22)), 1);
    EXPECT_EQ(source->lastOneShot(), "audio/GetCoin.wav");
    EXPECT_FLOAT_EQ(source->lastOneShotVolume(), 1.0f);
    // The menu music is selected and the switch is on at this point, so one ChangeMusic selects
    // the game music and the later SetMusic turns the switch off and stops it.
    object->SendMessage("ChangeMusic");
    object->SendMessage("PlayMusic", engine::MethodArg::Float(1.0f));
    EXPECT_EQ(source->clip, "audio/GameMusic.wav");
    object->SendMessage("SetMusic");
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundManagerRules, EveryClipTheTemplateNamesIsMadeByTheBuild) {
    // The list is written by hand, the two pieces of music and then one clip for each of the 23
    // kinds. A clip field added to the manager is checked only once it is added here too.
    const std::string* clips[] = {
        &manager->startMusic,    &manager->gameMusic,       &manager->btnClick,
        &manager->btnEquip,      &manager->success,         &manager->successShot,
        &manager->fail,          &manager->PistolShoot,     &manager->SMGShoot,
        &manager->AssaultShoot,  &manager->AssaultReload,   &manager->SniperShoot,
        &manager->SniperReload,  &manager->HuntingShoot,    &manager->HuntingReload,
        &manager->GrenadeShoot,  &manager->GrenadeBoom,     &manager->MiniGunShoot,
        &manager->MiniGunReload, &manager->elevatorOpen,    &manager->elevatorClose,
        &manager->elevatorMove,  &manager->missionComplete, &manager->changeGun,
        &manager->getCoin};
    for (const std::string* clip : clips) {
        auto file = world.resources().ResolveFile(*clip);
        // EXPECT lets the loop go on after a failure, so one run names every clip that cannot be
        // resolved.
        EXPECT_TRUE(file.ok()) << *clip << ": " << (file.ok() ? "" : file.error());
    }
}

// No fixture here, because its SetUp would already have registered a manager. The instance is
// static and outlives a single test, so the first check also relies on earlier worlds having
// cleared it. The inner block ends the world's life before the last check.
TEST(SoundManagerInstance, IsMadeBareWhenMissingAndLetGoWithItsObject) {
    {
        engine::World world{engine::WorldSettings{}};
        ASSERT_EQ(SoundManager::instance, nullptr);
        SoundManager& made = SoundManager::GetInstance();
        EXPECT_EQ(&SoundManager::GetInstance(), &made) << "made once, then the registered one";
        EXPECT_EQ(made.gameObject().name(), "SoundManager");
        EXPECT_TRUE(made.musicOpen);
        EXPECT_TRUE(made.MusicIndex);
        ASSERT_TRUE(made.audioSource);
        EXPECT_EQ(made.audioSource.get(), made.gameObject().GetComponent<AudioSource>());
        // The one-shot is still counted although the clip field is unset, so the count shows that
        // the request reached the source, not that a sound was heard.
        made.PlaySound(SoundType::PistolShoot,
                       1.0f);  // a bare manager has no clips: silence, no fault
        EXPECT_EQ(made.audioSource->oneShotCount(), 1);

        // The instance is cleared within the call, with no frame in between. The reference made
        // must not be used from here on.
        world.Destroy(&made.gameObject());
        EXPECT_EQ(SoundManager::instance, nullptr) << "cleared at destruction";
        // Checked against the registered instance and not against the first manager's address,
        // which a new object could happen to reuse.
        SoundManager& again = SoundManager::GetInstance();
        EXPECT_NE(SoundManager::instance, nullptr);
        EXPECT_EQ(&again, SoundManager::instance);
    }
    EXPECT_EQ(SoundManager::instance, nullptr) << "a world torn down lets go of its manager";
}

}  // namespace
