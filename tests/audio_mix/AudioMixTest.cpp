// What the player hears: a sequence of sound kinds played through the sound manager on the
// audio device, the mix recorded as the card gets it, and each kind looked for in it.
//
// The recording and the sequence are both kept by the mixer's own clock: the device's mix tap
// hears every buffer, and the sequence's steps are taken from inside the tap at chosen buffer
// counts, so each sound starts exactly at the head of the next buffer. Nothing depends on how
// fast the machine is or on the wall clock: every position below is an exact frame.
//
// The mixer adds each clip into its output sample for sample, so a played clip shows in the
// recording as a stretch that correlates almost perfectly with the clip's own waveform at its
// exact frame; another clip does not match there, and the stretches where nothing should sound
// are digital silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundType.h"

using game::SoundManager;
using game::SoundType;

namespace {

constexpr long kBuffer = engine::AudioDevice::kBufferFrames;
constexpr int kBurst = 12;  // more one-shots at once than a mixer's default 8 channels
constexpr float kBurstVolume = 1.0f / 16;

using Wave = std::vector<float>;  // one channel, full scale = 1

struct Played {
    std::string clip;
    long at = 0;  // the frame of the recording it starts at
};

struct Session {
    std::string error;
    Wave recording;
    std::map<std::string, Wave> clips;
    std::vector<Played> played;  // in the order played
    long silencedAt = 0;         // a kind played with the switch off
    long musicStoppedAt = 0;
    long burstAt = 0;
};

Wave LeftChannel(const int16_t* frames, size_t count) {
    Wave w(count);
    for (size_t i = 0; i < count; ++i) w[i] = frames[2 * i] / 32768.0f;
    return w;
}

Session Failed(std::string error) {
    Session s;
    s.error = std::move(error);
    return s;
}

// One step of the sequence: what is done after buffer `afterBuffer` of the recording is mixed,
// so that what it plays starts at the head of the next one.
struct Step {
    long afterBuffer;
    std::function<void(long startFrame)> run;
};

// Plays the sequence and records it. Runs once for all the checks below.
Session Record() {
    Session s;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = engine::AudioDevice::Open();
    if (!device) return Failed(device.error());
    {
        engine::World world{engine::WorldSettings{STILLFIRE_CONTENT_DIR, STILLFIRE_GENERATED_DIR}};
        world.SetAudio(device->get());
        auto t = world.resources().LoadTemplate("SoundManager");
        if (!t) return Failed(t.error());
        SoundManager& sound = *world.Instantiate(**t)->GetComponent<SoundManager>();

        for (const std::string* clip :
             {&sound.PistolShoot, &sound.getCoin, &sound.GrenadeShoot, &sound.startMusic}) {
            auto c = (*device)->LoadResourceClip(world.resources(), *clip);
            if (!c) return Failed(c.error());
            s.clips[*clip] = LeftChannel((*c)->samples().data(), (*c)->frameCount());
        }

        // Buffers of 1024 frames, 23 ms each: a step at buffer b starts its sound at frame
        // (b + 1) x 1024. Eight buffers of silence come first.
        auto play = [&](SoundType kind, const std::string& clip) {
            return [&s, &sound, kind, clip](long at) {
                sound.PlaySound(kind, 1.0f);
                s.played.push_back({clip, at});
            };
        };
        const std::vector<Step> steps = {
            {8, play(SoundType::PistolShoot, sound.PistolShoot)},
            {27, play(SoundType::GetCoin, sound.getCoin)},
            {58, play(SoundType::GrenadeShoot, sound.GrenadeShoot)},
            {75,
             [&](long at) {
                 sound.SetMusic();  // off
                 s.silencedAt = at;
                 sound.PlaySound(SoundType::SniperShoot, 1.0f);
             }},
            {98,
             [&](long at) {
                 sound.SetMusic();  // on again: the menu music from its beginning
                 s.played.push_back({sound.startMusic, at});
             }},
            {124,
             [&](long at) {
                 sound.StopMusic();
                 s.musicStoppedAt = at;
             }},
            {146,
             [&](long at) {
                 for (int i = 0; i < kBurst; ++i) sound.PlaySound(SoundType::PistolShoot, kBurstVolume);
                 s.burstAt = at;
             }},
        };
        constexpr long kLastBuffer = 170;

        // The tap runs on the audio thread; the sequence's steps run there too, between two
        // buffers, while this thread only waits. Nothing else touches the world meanwhile.
        std::vector<int16_t> mixed;
        mixed.reserve(static_cast<size_t>((kLastBuffer + 2) * kBuffer * 2));
        std::atomic<long> buffers{0};
        size_t next = 0;
        (*device)->SetMixTap([&](const int16_t* frames, int count) {
            if (buffers.load() > kLastBuffer) return;
            mixed.insert(mixed.end(), frames, frames + 2 * count);
            const long done = buffers.load();
            while (next < steps.size() && steps[next].afterBuffer == done) steps[next++].run((done + 1) * kBuffer);
            buffers.store(done + 1);
        });
        // Only a ceiling for a machine where audio never runs: no check depends on it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (buffers.load() <= kLastBuffer && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        (*device)->SetMixTap({});
        if (buffers.load() <= kLastBuffer) return Failed("the mixer made only " + std::to_string(buffers.load()) + " buffers in 30 s");
        s.recording = LeftChannel(mixed.data(), mixed.size() / 2);
        // Every buffer came in whole.
        if (s.recording.size() != static_cast<size_t>((kLastBuffer + 1) * kBuffer))
            return Failed("the recording holds " + std::to_string(s.recording.size()) + " frames");
    }
    device->reset();
    return s;
}

const Session& Recorded() {
    static const Session session = Record();
    return session;
}

// Normalised cross-correlation of the clip's first `length` frames with the recording at `at`.
double Ncc(const Wave& rec, long at, const Wave& clip, long length) {
    length = std::min<long>(length, clip.size());
    if (at < 0 || at + length > static_cast<long>(rec.size())) return 0;
    double xy = 0, xx = 0, yy = 0;
    for (long i = 0; i < length; ++i) {
        xy += double(rec[at + i]) * clip[i];
        xx += double(rec[at + i]) * rec[at + i];
        yy += double(clip[i]) * clip[i];
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

constexpr long kMatchLength = 13230;  // 0.3 s of a clip

float PeakBetween(const Wave& w, long from, long to) {
    float peak = 0;
    for (long i = std::max(0L, from); i < std::min<long>(to, w.size()); ++i) peak = std::max(peak, std::abs(w[i]));
    return peak;
}

class AudioMix : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(s.error.empty()) << s.error; }
    const Session& s = Recorded();
};

TEST_F(AudioMix, EachPlayedKindIsHeardExactlyWhereItWasPlayed) {
    ASSERT_EQ(s.played.size(), 4u);
    for (const Played& p : s.played) {
        EXPECT_GT(Ncc(s.recording, p.at, s.clips.at(p.clip), kMatchLength), 0.98) << p.clip << " at frame " << p.at;
        EXPECT_EQ(PeakBetween(s.recording, p.at - kBuffer, p.at), 0.0f) << "nothing sounds in the buffer before " << p.clip;
    }
}

TEST_F(AudioMix, AnotherClipDoesNotMatchWhereAKindWasPlayed) {
    // What the measure says where a different clip sounds: the check above can fail.
    auto at = [&](size_t i) { return s.played[i].at; };
    const Wave& pistol = s.clips.at("audio/PistolShoot.wav");
    const Wave& coin = s.clips.at("audio/GetCoin.wav");
    const Wave& thunk = s.clips.at("audio/GrenadeShoot.wav");
    EXPECT_LT(Ncc(s.recording, at(0), coin, kMatchLength), 0.3);
    EXPECT_LT(Ncc(s.recording, at(1), pistol, kMatchLength), 0.3);
    EXPECT_LT(Ncc(s.recording, at(2), coin, kMatchLength), 0.3);
    EXPECT_LT(Ncc(s.recording, at(3), thunk, kMatchLength), 0.3) << "the music's opening is not the thunk";
    // And a clip one buffer off its frame does not match as well as at it.
    EXPECT_LT(Ncc(s.recording, at(0) + kBuffer, pistol, kMatchLength), 0.9);
}

TEST_F(AudioMix, SwitchOffAndStopLeaveSilence) {
    // Between the end of the thunk and the music, a kind is played with the switch off: it
    // must not sound. After StopMusic the music ends at the head of the next buffer.
    const Played& thunk = s.played[2];
    const Played& music = s.played[3];
    const long thunkEnd = thunk.at + static_cast<long>(s.clips.at(thunk.clip).size());
    ASSERT_LT(thunkEnd, music.at);
    EXPECT_EQ(PeakBetween(s.recording, std::max(s.silencedAt, thunkEnd), music.at), 0.0f)
        << "a kind played with the switch off was heard";
    EXPECT_GT(PeakBetween(s.recording, s.musicStoppedAt - kBuffer, s.musicStoppedAt), 0.0f) << "the music played up to the stop";
    EXPECT_EQ(PeakBetween(s.recording, s.musicStoppedAt, s.burstAt), 0.0f) << "the music went on after StopMusic";
}

TEST_F(AudioMix, ABurstOfShotsSoundsInFull) {
    // Twelve shots at 1/16 volume started together add up to 12/16 of the clip at the burst's
    // frame: fit the clip's gain there by least squares.
    const Wave& clip = s.clips.at("audio/PistolShoot.wav");
    ASSERT_GT(Ncc(s.recording, s.burstAt, clip, kMatchLength), 0.98) << "the burst is not in the recording";
    double cr = 0, cc = 0;
    for (long i = 0; i < static_cast<long>(clip.size()) && s.burstAt + i < static_cast<long>(s.recording.size()); ++i) {
        cr += double(clip[i]) * s.recording[s.burstAt + i];
        cc += double(clip[i]) * clip[i];
    }
    EXPECT_NEAR(cr / cc, kBurst * kBurstVolume, 0.01) << "shots of the burst were dropped or cut";
}

}  // namespace
