/*
 * Registers Text with its fields and string setter, and converts its element's rectangle and font
 * size to screen pixels.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The cast picks one of the three SetText overloads, as the bare name would be ambiguous.
const bool registered = RegisterComponent<Text>("Text")
                            .Field("text", &Text::text)
                            .Field("fontSize", &Text::fontSize)
                            .Field("color", &Text::color)
                            .Field("alignment", &Text::alignment)
                            .Field("wrap", &Text::wrap)
                            .Field("outlineColor", &Text::outlineColor)
                            .Field("outlineWidth", &Text::outlineWidth)
                            .Method("SetText", static_cast<void (Text::*)(const std::string&)>(&Text::SetText));
}  // namespace

UiRect Text::ScreenRect() const { return ScreenRectOf(gameObject()); }

// The two scales multiply: size 40 at scales 0.5 and 2 gives 40 pixels. Without a canvas its
// factor is 1.
float Text::ScreenFontSize() const {
    const Canvas* canvas = FindCanvas(gameObject());
    const float scaleY = ResolveUiSpace(gameObject()).scale.y;
    return static_cast<float>(fontSize) * scaleY * (canvas ? canvas->scale() : 1.0f);
}

}  // namespace engine
