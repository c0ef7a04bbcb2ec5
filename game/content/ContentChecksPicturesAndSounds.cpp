// The content check of what content names but does not hold itself: every sprite name a
// template or a picture table gives must be a resource path inside the pictures and have its
// picture (the game would draw a plain rectangle instead), and every sound a template names,
// and every sound file shipped, must decode (the game would play silence instead).
#include <cstdlib>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteTextures.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/content/ContentChecker.h"
#include "game/ui/UIManager.h"

namespace game {

void ContentChecker::CheckPictures() {
    for (const std::string& path : ResourcesUnder("prefabs", ".json"))
        if (const engine::GameObject* t = Template(path)) CheckPicturesIn(*t, "prefabs/" + path + ".json");
}

void ContentChecker::CheckPicturesIn(const engine::GameObject& o, const std::string& file) {
    const std::string object = file + ": object \"" + o.name() + "\": ";
    if (const auto* image = o.GetComponent<engine::Image>(); image && !image->sprite.empty())
        CheckPicture(image->sprite, object + "Image.sprite");
    if (const auto* sprite = o.GetComponent<engine::SpriteRenderer>(); sprite && !sprite->sprite.empty())
        CheckPicture(sprite->sprite, object + "SpriteRenderer.sprite");
    if (const auto* ui = o.GetComponent<UIManager>())
        for (const UIManager::PictureTable& table : ui->PictureTables())
            for (size_t i = 0; i < table.pictures->size(); ++i)
                CheckPicture((*table.pictures)[i], object + "UIManager." + table.field + "[" + std::to_string(i) + "]");
    for (size_t i = 0; i < o.childCount(); ++i) CheckPicturesIn(*o.child(i), file);
}

void ContentChecker::CheckPicture(const std::string& name, const std::string& where) {
    if (!checkedPictures_.insert(name).second) return;
    ++report_.pictures;
    const std::filesystem::path& generated = world_.resources().generatedRoot();
    if (auto path = engine::SpriteTextures::PathOf(generated, name); !path)
        Fault(where + ": " + path.error());
    else if (!engine::SpriteTextures::PixelSize(generated, name))
        Fault(where + ": sprite \"" + name + "\" has no picture (" + path->string() + ")");
}

void ContentChecker::CheckSounds() {
    // The check plays nothing: the silent driver decodes as the game's device would.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto device = engine::AudioDevice::Open();
    if (!device) {
        Fault("audio: the sounds cannot be decoded here: " + device.error());
        return;
    }
    for (const std::string& path : ResourcesUnder("prefabs", ".json"))
        if (const engine::GameObject* t = Template(path)) CheckSoundsIn(*t, "prefabs/" + path + ".json", **device);
    // Every shipped sound file, named by a template or not.
    const std::filesystem::path generated = world_.resources().generatedRoot() / "audio";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(generated, ec)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".wav" && extension != ".ogg") continue;
        const std::string path = "audio/" + entry.path().filename().string();
        CheckSound(path, path, **device);
    }
}

void ContentChecker::CheckSoundsIn(const engine::GameObject& o, const std::string& file, engine::AudioDevice& device) {
    const std::string object = file + ": object \"" + o.name() + "\": ";
    if (const auto* source = o.GetComponent<engine::AudioSource>(); source && !source->clip.empty())
        CheckSound(source->clip, object + "AudioSource.clip", device);
    if (const auto* sounds = o.GetComponent<SoundManager>())
        for (std::string_view clip : sounds->ClipPaths())
            if (!clip.empty()) CheckSound(clip, object + "SoundManager \"" + std::string(clip) + "\"", device);
    for (size_t i = 0; i < o.childCount(); ++i) CheckSoundsIn(*o.child(i), file, device);
}

void ContentChecker::CheckSound(std::string_view path, const std::string& where, engine::AudioDevice& device) {
    if (!checkedSounds_.insert(std::string(path)).second) return;
    ++report_.sounds;
    if (auto clip = device.LoadResourceClip(world_.resources(), path); !clip) Fault(where + ": " + clip.error());
}

}  // namespace game
