/*
 * Draws the sprites and texts that stand or lie in the world, sorted so that blending comes out
 * right without writing depth. Draw has Collect walk the hierarchy into entries_, sorts them, and
 * has AddObject turn each into quads and glyphs in the shared batch. Entries marked floorOnly sort
 * to the front and are drawn first under a stencil test; the batch is then emptied and refilled
 * with the rest. Within a batch, the order of adding decides what covers what.
 */
#include "engine/render/WorldSpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/Tint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/FlatAssets.h"
#include "engine/render/FrameView.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"

namespace engine {

Expected<std::unique_ptr<WorldSpriteRenderer>> WorldSpriteRenderer::Create(bool gles,
                                                                           std::shared_ptr<FlatAssets> assets) {
    auto batch = QuadBatch::Create(gles);
    if (!batch) return Error{batch.error()};
    std::unique_ptr<WorldSpriteRenderer> r(new WorldSpriteRenderer());
    r->assets_ = std::move(assets);
    r->batch_ = std::move(*batch);
    r->entries_.reserve(64);
    return r;
}

WorldSpriteRenderer::~WorldSpriteRenderer() = default;

void WorldSpriteRenderer::Draw(World& world, const FrameView& frame, int& drawCalls) {
    batch_->Clear();
    entries_.clear();
    for (size_t i = 0; i < world.rootCount(); ++i) Collect(*world.root(i), frame);
    // std::sort, not stable_sort: the sequence breaks ties and nothing is allocated
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        // Puts all floorOnly entries at the front, which is why Draw need only look at the first
        // one to know whether there are any.
        if (a.floorOnly != b.floorOnly) return a.floorOnly;
        return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
    });
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // Pictures are tested against the scene but never hide each other by depth, so their sorted
    // order decides.
    gl::DepthMask(GL_FALSE);
    size_t i = 0;
    if (!entries_.empty() && entries_.front().floorOnly) {
        for (; i < entries_.size() && entries_[i].floorOnly; ++i) AddObject(*entries_[i].object, frame);
        gl::Enable(GL_STENCIL_TEST);
        // Passes only where the stencil holds 1. The zero write mask below keeps the marks as they
        // are.
        gl::StencilFunc(GL_EQUAL, 1, 0xFF);
        gl::StencilMask(0x00);
        if (batch_->vertexCount() > 0) batch_->Draw(frame.viewProj, drawCalls);
        // The write mask also governs stencil clears, so leaving it at zero would keep the next
        // clear from working.
        gl::StencilMask(0xFF);
        gl::StencilFunc(GL_ALWAYS, 0, 0xFF);
        gl::Disable(GL_STENCIL_TEST);
        // Without this the floor pictures would be drawn again with the rest, outside their mask.
        batch_->Clear();
    }
    for (; i < entries_.size(); ++i) AddObject(*entries_[i].object, frame);
    if (batch_->vertexCount() > 0) batch_->Draw(frame.viewProj, drawCalls);
    gl::DepthMask(GL_TRUE);
    gl::DepthFunc(GL_LESS);
}

void WorldSpriteRenderer::Collect(const GameObject& object, const FrameView& frame) {
    if (!object.activeInHierarchy()) return;
    const SpriteRenderer* sprite = object.GetComponent<SpriteRenderer>();
    const TextMesh* text = object.GetComponent<TextMesh>();
    if ((sprite && sprite->enabled()) || (text && text->enabled())) {
        const Transform& t = object.transform();
        // True when the forward axis is within about 26 degrees of straight up or down.
        const bool onTheGround = std::abs(t.forward().y) > 0.9f;
        // Siblings share their parent's position and so get equal keys, which leaves their order
        // to the sequence.
        const glm::vec3 anchor = object.parent() ? object.parent()->transform().position() : t.position();
        // The squared distance is enough for sorting. A standing picture 5 units away gets key -25
        // and one 3 away gets -9, so the farther draws first.
        const glm::vec3 d = anchor - frame.eye;
        // ground pictures below every key a standing one can have; standing ones far to near
        const float key = onTheGround ? -std::numeric_limits<float>::max() : -glm::dot(d, d);
        // The count before the push serves as the sequence, so it follows the hierarchy. A text on
        // the same object as a floorOnly sprite goes into the floor draw with it.
        entries_.push_back({&object, key, int(entries_.size()), sprite && sprite->enabled() && sprite->floorOnly});
    }
    for (size_t i = 0; i < object.childCount(); ++i) Collect(*object.child(i), frame);
}

void WorldSpriteRenderer::AddObject(const GameObject& object, const FrameView& frame) {
    const SpriteRenderer* sprite = object.GetComponent<SpriteRenderer>();
    const TextMesh* text = object.GetComponent<TextMesh>();
    const glm::mat4 m = object.transform().localToWorld();
    // The axes carry the object's scale as well as its rotation, so sprites and texts grow with
    // it.
    const glm::vec3 origin(m[3]), xAxis(m[0]), yAxis(m[1]), zAxis(m[2]);
    const Tint* tint = object.GetComponent<Tint>();
    const glm::vec4 t = tint && tint->enabled() ? tint->color : glm::vec4(1.0f);
    if (sprite && sprite->enabled() && sprite->color.a * t.a > 0.0f) {
        // Places the pivot at the object's origin: pivot (0.5, 0) with size (2, 1) spans x from -1
        // to 1 and y from 0 to 1.
        const glm::vec2 lo = -sprite->pivot * sprite->size;
        const glm::vec2 hi = lo + sprite->size;
        auto at = [&](float x, float y) { return origin + xAxis * x + yAxis * y; };
        const glm::vec3 corners[4] = {at(lo.x, lo.y), at(hi.x, lo.y), at(hi.x, hi.y), at(lo.x, hi.y)};
        batch_->Quad(assets_->textures.Get(sprite->sprite, sprite->spriteCache, object), corners, {0, 0}, {1, 1}, sprite->color * t);
    }
    if (text && text->enabled() && !text->text.empty()) {
        FontAtlas& font = *assets_->font;
        // World units per layout pixel: a text of size 0.6 with a line height of 60 pixels gets
        // 0.01.
        const float perPixel = text->size / font.LineHeight(kTextPixels);
        TextPlacement place{origin, xAxis * perPixel, yAxis * perPixel};
        // the eye on the +z side would see the text mirrored: turn it to read left to right
        if (glm::dot(frame.eye - origin, zAxis) > 0.0f) place.xAxis = -place.xAxis;
        const glm::vec4 color = text->color * t;
        if (text->outlineColor.a > 0.0f && color.a > 0.0f) {
            const glm::vec4 edge(glm::vec3(text->outlineColor), text->outlineColor.a * color.a);
            // The outline width is a fraction of the line height. The step stays in layout pixels,
            // because the axes of place already convert to world units.
            const float step = text->outlineWidth * font.LineHeight(kTextPixels);
            for (const glm::vec2& d : kOutlineOffsets) {
                TextPlacement moved = place;
                moved.origin += place.xAxis * (d.x * step) + place.yAxis * (d.y * step);
                LayOutText(font, *batch_, text->text, kTextPixels, UiRect{}, TextAlignment::MiddleCenter, false, moved, edge);
            }
        }
        // Added after its outline copies, so the text covers them.
        LayOutText(font, *batch_, text->text, kTextPixels, UiRect{}, TextAlignment::MiddleCenter, false, place,
                   text->color * t);
    }
}

}  // namespace engine
