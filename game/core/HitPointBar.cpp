#include "game/core/HitPointBar.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace game {

namespace {
template <class T>
T* PartOf(engine::GameObject& bar, const char* name) {
    engine::GameObject* part = bar.Find(name);
    return part ? part->GetComponent<T>() : nullptr;
}
}  // namespace

void HitPointBar::Resolve(engine::GameObject* bar) {
    if (resolvedFor_ == bar) return;
    resolvedFor_ = bar;
    written_ = false;
    front_ = bar ? PartOf<engine::SpriteRenderer>(*bar, "xuetiao2") : nullptr;
    trailing_ = bar ? PartOf<engine::SpriteRenderer>(*bar, "HpBg") : nullptr;
    number_ = bar ? PartOf<engine::TextMesh>(*bar, "HpNum") : nullptr;
}

void HitPointBar::SetFractions(engine::GameObject* bar, float front, float trailing) {
    // The same bar (its handle's slot is the one the caller just read) and the same shares:
    // nothing to write, and neither the bar nor its parts are touched.
    if (written_ && front == front_share_ && trailing == trailing_share_ && resolvedFor_.get() == bar) return;
    Resolve(bar);
    written_ = true;
    front_share_ = front;
    trailing_share_ = trailing;
    if (engine::SpriteRenderer* sprite = front_.get()) sprite->size = {kWidth * front, kHeight};
    if (engine::SpriteRenderer* sprite = trailing_.get()) sprite->size = {kWidth * trailing, kHeight};
}

void HitPointBar::SetNumber(engine::GameObject* bar, float value, bool asInteger) {
    Resolve(bar);
    engine::TextMesh* text = number_.get();
    if (!text) return;
    char buffer[32];
    std::to_chars_result r = asInteger ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<int>(value))
                                       : std::to_chars(buffer, buffer + sizeof buffer, value);
    text->text.assign(buffer, r.ptr);  // reuses the text's storage
}

}  // namespace game
