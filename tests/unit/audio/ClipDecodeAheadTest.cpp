// Sounds decoded ahead on the audio device's worker: a sound asked for before its decode has
// finished waits for it and comes out whole, whether it is asked for by file (the loading
// screen's pieces) or played by a source (a scene made while the decode runs). The worker is
// held at a gate - a named pipe first in its list, whose opening blocks until someone writes
// to it - so the sound asked for cannot have been decoded when it is asked for.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;

// Interleaved stereo frames in the device's own format, so the decoded samples are these.
std::vector<int16_t> Tone(int frames) {
    std::vector<int16_t> samples(size_t(frames) * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i * 37) % 20000 - 10000);
    return samples;
}

void WriteWav(const fs::path& file, const std::vector<int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(2);
    u32(engine::AudioDevice::kSampleRate);
    u32(engine::AudioDevice::kSampleRate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(bytes));
}

class ClipDecodeAhead : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto opened = engine::AudioDevice::Open();
        ASSERT_TRUE(opened.ok()) << opened.error();
        device = std::move(*opened);
        folder = fs::temp_directory_path() / ("stillfire-decode-ahead-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "audio");
        gate = folder / "audio" / "Gate.wav";
        ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
        tone = folder / "audio" / "Tone.wav";
        WriteWav(tone, samples);
    }
    void TearDown() override {
        if (opener.joinable()) opener.join();
        device.reset();
        fs::remove_all(folder);
    }
    // Starts decoding the gate, then the tone; the gate opens a tenth of a second later.
    void DecodeBehindTheGate() {
        device->DecodeAhead({gate, tone});
        opener = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            opened = true;
            std::ofstream(gate, std::ios::binary) << "not a sound";
        });
    }
    void ExpectWholeTone(const engine::AudioClip& clip) {
        ASSERT_EQ(clip.frameCount(), samples.size() / 2);
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), clip.samples().begin()));
    }

    const std::vector<int16_t> samples = Tone(44100);
    std::unique_ptr<engine::AudioDevice> device;
    fs::path folder, gate, tone;
    std::thread opener;
    std::atomic<bool> opened{false};
};

TEST_F(ClipDecodeAhead, ASoundAskedForByFileBeforeItsDecodeFinishedWaitsAndComesOutWhole) {
    DecodeBehindTheGate();
    ASSERT_EQ(device->clipsDecodingAhead(), 2u) << "the worker is held at the gate";
    engine::Expected<engine::AudioClip*> clip = device->LoadClip(tone);
    EXPECT_TRUE(opened) << "the tone was handed over before the worker could have decoded it";
    ASSERT_TRUE(clip.ok()) << clip.error();
    ExpectWholeTone(**clip);
    EXPECT_GE(device->PlayOneShot(**clip, 1.0f), 0);

    // The gate was no sound: its error names it, as a sound decoded on the spot would.
    engine::Expected<engine::AudioClip*> junk = device->LoadClip(gate);
    ASSERT_FALSE(junk.ok());
    EXPECT_NE(junk.error().find("cannot load \"" + gate.lexically_normal().string() + "\""), std::string::npos)
        << junk.error();
    EXPECT_EQ(device->clipsDecodingAhead(), 0u);
    EXPECT_EQ(*device->LoadClip(tone), *clip) << "decoded once, then kept";
}

TEST_F(ClipDecodeAhead, ASourcePlayingASoundStillBeingDecodedWaitsAndPlaysIt) {
    engine::World world{engine::WorldSettings{folder, {}}};
    world.SetAudio(device.get());
    DecodeBehindTheGate();
    auto& source = world.CreateObject("Speaker").AddComponent<engine::AudioSource>();
    source.clip = "audio/Tone.wav";
    source.Play();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(source.isPlaying());
    engine::Expected<engine::AudioClip*> clip = device->LoadResourceClip(world.resources(), "audio/Tone.wav");
    ASSERT_TRUE(clip.ok()) << clip.error();
    ExpectWholeTone(**clip);
    source.Stop();
    world.SetAudio(nullptr);
}

}  // namespace
