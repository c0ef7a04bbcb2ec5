#pragma once
// The one place every sound of the game goes through. It owns the audio source on its own
// object and plays on it one music track - the menu music or the game music - and every
// effect as an overlapping one-shot, chosen by SoundType. One switch silences music and
// effects together; it lives in memory only, so every start of the game begins with sound on.
//
// Music selection is a toggle, not a state: the screens invert MusicIndex at each change
// between menu and play and then start the music.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/SoundType.h"

namespace game {

class SoundManager : public engine::Component {
public:
    // Fields, in the order the template lists them.
    bool musicOpen = true;  // the sound switch
    std::string startMusic;
    std::string gameMusic;
    // The effect clips, in SoundType order.
    std::string btnClick;
    std::string btnEquip;
    std::string success;
    std::string successShot;
    std::string fail;
    std::string PistolShoot;
    std::string SMGShoot;
    std::string AssaultShoot;
    std::string AssaultReload;
    std::string SniperShoot;
    std::string SniperReload;
    std::string HuntingShoot;
    std::string HuntingReload;
    std::string GrenadeShoot;
    std::string GrenadeBoom;
    std::string MiniGunShoot;
    std::string MiniGunReload;
    std::string elevatorOpen;
    std::string elevatorClose;
    std::string elevatorMove;
    std::string missionComplete;
    std::string changeGun;
    std::string getCoin;
    bool MusicIndex = true;  // true: startMusic (the menu), false: gameMusic
    static SoundManager* instance;
    engine::ComponentRef<engine::AudioSource> audioSource;  // on this object, taken at creation

    // The registered manager; with none, a bare one on a new object "SoundManager".
    static SoundManager& GetInstance();

    // Plays the clip of `soundType` once at `volume`; nothing when the switch is off or the
    // kind is outside 0..22.
    // Every clip the manager plays, music first: what it decodes at creation and what the
    // content check makes sure decodes.
    std::vector<std::string_view> ClipPaths() const;
    void PlaySound(SoundType soundType, float volume);
    void PlaySound(int soundType, float volume);
    // PlaySound(soundType, 1), the form buttons and animation events call by name.
    void PlaySoundAtFullVolume(int soundType) { PlaySound(soundType, 1.0f); }
    void ClickBtn();
    // Starts the music MusicIndex selects from its beginning; nothing when the switch is off.
    void PlayMusic(float volume);
    void StopMusic();
    void ChangeMusic();
    // Flips the sound switch: off stops the music, on starts it.
    void SetMusic();

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void TakeAudioSource();
};

}  // namespace game
