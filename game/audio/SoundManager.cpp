/*
 * Plays the game's music and effects through one audio source, reached by way of a single
 * registered manager. A table of member pointers ties each effect number to its clip field;
 * registration, preloading, the clip list and playback all read it, so they agree on the order.
 * Creation registers the manager, takes the source and then decodes the clips, and destruction
 * clears the registration. Music and effects both test the sound switch before they start, while
 * stopping does not.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {
namespace {

struct EffectField {
    const char* name;
    // Must not be null, since it is applied without a check: a kind added to SoundType and its
    // count needs a row in the table too.
    std::string SoundManager::*clip;
};

// One clip per kind, in SoundType order: value v plays the v-th entry.
constexpr EffectField kEffectFields[kSoundTypeCount] = {
    {"btnClick", &SoundManager::btnClick},
    {"btnEquip", &SoundManager::btnEquip},
    {"success", &SoundManager::success},
    {"successShot", &SoundManager::successShot},
    {"fail", &SoundManager::fail},
    {"PistolShoot", &SoundManager::PistolShoot},
    {"SMGShoot", &SoundManager::SMGShoot},
    {"AssaultShoot", &SoundManager::AssaultShoot},
    {"AssaultReload", &SoundManager::AssaultReload},
    {"SniperShoot", &SoundManager::SniperShoot},
    {"SniperReload", &SoundManager::SniperReload},
    {"HuntingShoot", &SoundManager::HuntingShoot},
    {"HuntingReload", &SoundManager::HuntingReload},
    {"GrenadeShoot", &SoundManager::GrenadeShoot},
    {"GrenadeBoom", &SoundManager::GrenadeBoom},
    {"MiniGunShoot", &SoundManager::MiniGunShoot},
    {"MiniGunReload", &SoundManager::MiniGunReload},
    {"elevatorOpen", &SoundManager::elevatorOpen},
    {"elevatorClose", &SoundManager::elevatorClose},
    {"elevatorMove", &SoundManager::elevatorMove},
    {"missionComplete", &SoundManager::missionComplete},
    {"changeGun", &SoundManager::changeGun},
    {"getCoin", &SoundManager::getCoin},
};

// The loop adds the effects between gameMusic and MusicIndex, which keeps the header's field
// order. The name "PlaySound" is bound to the form that takes only the kind.
const bool registered = [] {
    auto type = engine::RegisterComponent<SoundManager>("SoundManager");
    type.Field("musicOpen", &SoundManager::musicOpen)
        .Field("startMusic", &SoundManager::startMusic)
        .Field("gameMusic", &SoundManager::gameMusic);
    for (const EffectField& f : kEffectFields) type.Field(f.name, f.clip);
    type.Field("MusicIndex", &SoundManager::MusicIndex)
        .Method("PlaySound", &SoundManager::PlaySoundAtFullVolume)
        .Method("ClickBtn", &SoundManager::ClickBtn)
        .Method("PlayMusic", &SoundManager::PlayMusic)
        .Method("StopMusic", &SoundManager::StopMusic)
        .Method("ChangeMusic", &SoundManager::ChangeMusic)
        .Method("SetMusic", &SoundManager::SetMusic);
    return true;
}();

}  // namespace

SoundManager* SoundManager::instance = nullptr;

SoundManager& SoundManager::GetInstance() {
    if (instance) return *instance;
    engine::GameObject& object = engine::World::Current().CreateObject("SoundManager");
    if (!object.GetComponent<engine::AudioSource>())
        object.AddComponent<engine::AudioSource>().loop = true;
    // The source is already on the object at this point, because OnCreate looks it up there.
    SoundManager& manager = object.AddComponent<SoundManager>();
    // Registered here too in case the new object's creation callbacks have not run yet.
    if (!instance) instance = &manager;
    if (!manager.audioSource) manager.TakeAudioSource();
    return *instance;
}

void SoundManager::TakeAudioSource() {
    audioSource = GetComponent<engine::AudioSource>();
}

// The manager created last becomes the registered one.
void SoundManager::OnCreate() {
    instance = this;
    TakeAudioSource();
    // Decode every clip now, while the scene loads, so the first shot of a fight does not
    // wait for the disk. A clip that cannot be loaded is reported by the device, once for the
    // run (the loading screen has usually met it already), and plays as silence.
    engine::AudioDevice* device = world().audio();
    // Without a device only the decoding is skipped; the source has already been taken.
    if (!device) return;
    auto preload = [&](const std::string& path) {
        if (!path.empty()) device->LoadResourceClip(world().resources(), path);
    };
    preload(startMusic);
    preload(gameMusic);
    for (const EffectField& f : kEffectFields) preload(this->*f.clip);
}

// The views point into this manager's strings, so they hold only while it lives and its clip
// fields stay unchanged. Unset clips appear as empty views.
std::vector<std::string_view> SoundManager::ClipPaths() const {
    std::vector<std::string_view> paths{startMusic, gameMusic};
    for (const EffectField& f : kEffectFields) paths.emplace_back(this->*f.clip);
    return paths;
}

// A manager that was replaced by a newer one must not clear the newer one's registration.
void SoundManager::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void SoundManager::PlaySound(SoundType soundType, float volume) {
    PlaySound(static_cast<int>(soundType), volume);
}

// The range test comes before the value is used as an index: 5 plays PistolShoot, 22 plays getCoin
// and 23 plays nothing.
void SoundManager::PlaySound(int soundType, float volume) {
    if (!musicOpen || soundType < 0 || soundType >= kSoundTypeCount) return;
    if (engine::AudioSource* source = audioSource.get())
        source->PlayOneShot(this->*kEffectFields[soundType].clip, volume);
}

void SoundManager::ClickBtn() {
    PlaySound(SoundType::BtnClick, 1.0f);
}

void SoundManager::PlayMusic(float volume) {
    if (!musicOpen) return;
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    source->Stop();
    source->SetClip(MusicIndex ? startMusic : gameMusic);
    source->Play();
    source->SetVolume(volume);
}

void SoundManager::StopMusic() {
    if (engine::AudioSource* source = audioSource.get()) source->Stop();
}

// Changes the selection only; a playing track goes on until PlayMusic is called.
void SoundManager::ChangeMusic() {
    MusicIndex = !MusicIndex;
}

void SoundManager::SetMusic() {
    const bool wasOn = musicOpen;
    // Flipped before PlayMusic runs, because PlayMusic returns at once while the switch is off.
    musicOpen = !musicOpen;
    if (wasOn)
        StopMusic();
    else
        PlayMusic(1.0f);
}

}  // namespace game
