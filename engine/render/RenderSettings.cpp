#include "engine/render/RenderSettings.h"

#include <system_error>

namespace engine {

FontChoice ResolveFont(const RenderSettings& settings) {
    if (!settings.fontPath.empty()) return {settings.fontPath, settings.fontFace};
    // WenQuanYi's face 0 and Noto's Simplified Chinese face hold every text of the game
    static const FontChoice kSystemFonts[] = {
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
    };
    for (const FontChoice& f : kSystemFonts) {
        std::error_code ec;
        if (std::filesystem::exists(f.path, ec)) return f;
    }
    return kSystemFonts[0];  // the load then names the path it could not read
}

}  // namespace engine
