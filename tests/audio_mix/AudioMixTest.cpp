// What the player hears: a sequence of sound kinds played through the sound manager on a
// real audio device, recorded by SDL's disk driver, then looked for in the recording.
//
// The mixer adds each clip into its output sample for sample (at full volume, exactly), so a
// played clip shows in the recording as a stretch that correlates almost perfectly with the
// clip's own waveform. Each kind is found by its onset near the time it was played and
// confirmed by normalised cross-correlation with its clip; another clip does not match
// there, and the stretches where nothing should sound are digital silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

constexpr double kRate = engine::AudioDevice::kSampleRate;
constexpr int kBurst = 12;  // more one-shots at once than a mixer's default 8 channels
constexpr float kBurstVolume = 1.0f / 16;

using Wave = std::vector<float>;  // one channel, full scale = 1

struct Played {
    std::string clip;
    double at = 0;  // seconds after the first sound, by the wall clock
};

struct Session {
    std::string error;
    Wave recording;
    std::map<std::string, Wave> clips;
    std::vector<Played> played;  // in the order played
    double silencedAt = 0;       // a kind played with the switch off
    double musicStoppedAt = 0;
    double burstAt = 0;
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

// Plays the sequence and records it. Runs once for all the checks below.
Session Record() {
    Session s;
    // The disk driver writes the mix as raw 16-bit stereo to SDL_DISKAUDIOFILE.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", STILLFIRE_MIX_FILE, 0);
    const std::string file = std::getenv("SDL_DISKAUDIOFILE");

    auto device = engine::AudioDevice::Open();
    if (!device) return Failed(device.error());
    if ((*device)->driverName() != "disk")
        return Failed("audio driver is " + (*device)->driverName() + ", not disk");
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

        using Clock = std::chrono::steady_clock;
        std::this_thread::sleep_for(
            std::chrono::milliseconds(200));  // silence before the first sound
        const Clock::time_point t0 = Clock::now();
        auto now = [&] { return std::chrono::duration<double>(Clock::now() - t0).count(); };
        auto waitUntil = [&](double seconds) {
            std::this_thread::sleep_until(t0 + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(seconds)));
        };
        auto play = [&](SoundType kind, const std::string& clip) {
            sound.PlaySound(kind, 1.0f);
            s.played.push_back({clip, now()});
        };

        play(SoundType::PistolShoot, sound.PistolShoot);
        waitUntil(0.45);
        play(SoundType::GetCoin, sound.getCoin);
        waitUntil(1.15);
        play(SoundType::GrenadeShoot, sound.GrenadeShoot);
        waitUntil(1.55);
        sound.SetMusic();  // off
        s.silencedAt = now();
        sound.PlaySound(SoundType::SniperShoot, 1.0f);
        waitUntil(2.1);
        sound.SetMusic();  // on again: the menu music from its beginning
        s.played.push_back({sound.startMusic, now()});
        waitUntil(2.7);
        sound.StopMusic();
        s.musicStoppedAt = now();
        waitUntil(3.2);
        for (int i = 0; i < kBurst; ++i) sound.PlaySound(SoundType::PistolShoot, kBurstVolume);
        s.burstAt = now();
        waitUntil(3.6);
    }
    device->reset();  // closes the driver, which finishes the file

    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<int16_t> frames(bytes.size() / sizeof(int16_t));
    std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(int16_t));
    s.recording = LeftChannel(frames.data(), frames.size() / 2);
    if (s.recording.size() < static_cast<size_t>(3.5 * kRate))
        return Failed("the recording holds only " + std::to_string(s.recording.size() / kRate) +
                      " s");
    return s;
}

const Session& Recorded() {
    static const Session session = Record();
    return session;
}

constexpr float kOnsetLevel = 64 / 32768.0f;

long FirstAbove(const Wave& w, long from, long to) {
    for (long i = std::max(0L, from); i < std::min<long>(to, w.size()); ++i)
        if (std::abs(w[i]) > kOnsetLevel) return i;
    return -1;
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

struct Match {
    long at = -1;
    double ncc = 0;
};

// The clip near `expected` (a frame of the recording): its onset in a window around it, then
// the best correlation within a few frames of where that onset puts the clip.
Match Find(const Wave& rec, const Wave& clip, long expected) {
    const long clipOnset = FirstAbove(clip, 0, clip.size());
    const long recOnset =
        FirstAbove(rec, expected - long(0.15 * kRate), expected + long(0.25 * kRate));
    if (clipOnset < 0 || recOnset < 0) return {};
    Match best;
    const long length = long(0.3 * kRate);
    for (long at = recOnset - clipOnset - 64; at <= recOnset - clipOnset + 64; ++at) {
        double c = Ncc(rec, at, clip, length);
        if (c > best.ncc) best = {at, c};
    }
    return best;
}

float PeakBetween(const Wave& w, double fromSeconds, double toSeconds) {
    float peak = 0;
    for (long i = long(fromSeconds * kRate); i < std::min<long>(long(toSeconds * kRate), w.size());
         ++i)
        peak = std::max(peak, std::abs(w[i]));
    return peak;
}

class AudioMix : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(s.error.empty()) << s.error; }
    const Session& s = Recorded();

    // Where the first sound landed in the recording: every other time is taken from it.
    long Origin() const {
        return Find(s.recording, s.clips.at(s.played[0].clip), long(0.2 * kRate)).at;
    }
    double SecondsInRecording(double wallSeconds) const { return Origin() / kRate + wallSeconds; }
};

TEST_F(AudioMix, EachPlayedKindIsHeardWhenItWasPlayed) {
    const long origin = Origin();
    ASSERT_GE(origin, 0) << "the first sound is not in the recording";
    for (const Played& p : s.played) {
        const Match m = Find(s.recording, s.clips.at(p.clip), origin + long(p.at * kRate));
        EXPECT_GT(m.ncc, 0.98) << p.clip << " played at " << p.at << " s";
        EXPECT_NEAR((m.at - origin) / kRate, p.at, 0.1) << p.clip;
    }
}

TEST_F(AudioMix, AnotherClipDoesNotMatchWhereAKindWasPlayed) {
    // What the search says where a different clip sounds: the check above can fail.
    const long origin = Origin();
    auto at = [&](size_t i) { return origin + long(s.played[i].at * kRate); };
    const Wave& pistol = s.clips.at("audio/PistolShoot.wav");
    const Wave& coin = s.clips.at("audio/GetCoin.wav");
    const Wave& thunk = s.clips.at("audio/GrenadeShoot.wav");
    EXPECT_LT(Find(s.recording, coin, at(0)).ncc, 0.3);
    EXPECT_LT(Find(s.recording, pistol, at(1)).ncc, 0.3);
    EXPECT_LT(Find(s.recording, coin, at(2)).ncc, 0.3);
    EXPECT_LT(Find(s.recording, thunk, at(3)).ncc, 0.3) << "the music's opening is not the thunk";
}

TEST_F(AudioMix, SwitchOffAndStopLeaveSilence) {
    // Between the end of the thunk and the music, a kind is played with the switch off: it
    // must not sound. After StopMusic the music must end within a buffer or two. The margins
    // allow for the disk driver's clock running a little off the wall clock.
    const Played& thunk = s.played[2];
    const Played& music = s.played[3];
    const double thunkEnd = thunk.at + s.clips.at(thunk.clip).size() / kRate;
    EXPECT_EQ(PeakBetween(s.recording, SecondsInRecording(std::max(s.silencedAt, thunkEnd + 0.1)),
                          SecondsInRecording(music.at - 0.1)),
              0.0f)
        << "a kind played with the switch off was heard";
    EXPECT_EQ(PeakBetween(s.recording, SecondsInRecording(s.musicStoppedAt + 0.1),
                          SecondsInRecording(s.burstAt - 0.1)),
              0.0f)
        << "the music went on after StopMusic";
}

TEST_F(AudioMix, ABurstOfShotsSoundsInFull) {
    // Twelve shots at 1/16 volume started together add up to 12/16 of the clip. The mixer
    // starts a sound at the head of its next buffer, so the burst may straddle two buffers:
    // fit the clip at the burst's offset and one buffer either side, and add the gains.
    const Wave& clip = s.clips.at("audio/PistolShoot.wav");
    const Match m = Find(s.recording, clip, Origin() + long(s.burstAt * kRate));
    ASSERT_GT(m.ncc, 0.9) << "the burst is not in the recording";
    constexpr long kBuffer = 1024;
    const long offsets[3] = {m.at - kBuffer, m.at, m.at + kBuffer};
    // Least squares for three gains: (C^T C) g = C^T r.
    double a[3][4] = {};
    const long n = clip.size() + 2 * kBuffer;
    for (long t = m.at - kBuffer; t < m.at - kBuffer + n; ++t) {
        double c[3];
        for (int k = 0; k < 3; ++k) {
            long i = t - offsets[k];
            c[k] = (i >= 0 && i < long(clip.size())) ? clip[i] : 0.0;
        }
        const double r = t < long(s.recording.size()) ? s.recording[t] : 0.0;
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) a[j][k] += c[j] * c[k];
            a[j][3] += c[j] * r;
        }
    }
    for (int col = 0; col < 3; ++col)  // Gauss-Jordan; the matrix is well conditioned
        for (int row = 0; row < 3; ++row)
            if (row != col) {
                const double f = a[row][col] / a[col][col];
                for (int k = col; k < 4; ++k) a[row][k] -= f * a[col][k];
            }
    double total = 0;
    for (int k = 0; k < 3; ++k) total += a[k][3] / a[k][k];
    EXPECT_NEAR(total, kBurst * kBurstVolume, 0.04) << "shots of the burst were dropped or cut";
}

}  // namespace
