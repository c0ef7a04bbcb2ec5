/*
 * Gathers the interface of a world into a batch of textured triangles in screen pixels and draws
 * it blended over the frame. Draw collects the canvases, takes each one's draw order, and for each
 * object sets the clip, then the turn, then adds its picture and text. The Add methods pass their
 * corners through At, which reads the turn that FindTurn left in turn_, so FindTurn has to run
 * first for every object. The batch goes out in pieces: once before each model, so the model lands
 * at its place in the order, and once at the end.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Tint.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/FlatAssets.h"
#include "engine/render/FrameView.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/ModelViewPass.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// The nearest scroll view above the object (not the object's own: the view's frame shows whole).
const ScrollRect* EnclosingScrollView(const GameObject& object) {
    // The walk starts at the parent, and a disabled scroll view is passed over, so one further up
    // can still clip.
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (const ScrollRect* view = o->GetComponent<ScrollRect>(); view && view->enabled()) return view;
    return nullptr;
}

// Where a ray from the rectangle's centre at `angle` leaves it.
glm::vec2 EdgePoint(const UiRect& r, float angle) {
    // The ray leaves through whichever side it meets first, so t is the smaller of the distances
    // to the vertical and the horizontal sides. With half size (100, 50) at 45 degrees these are
    // 141.4 and 70.7, and the point is the centre plus (50, 50).
    const glm::vec2 c = r.center(), h = r.size() * 0.5f;
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e30f;
    // A ray almost parallel to a side never meets it, and dividing by its tiny component would be
    // useless. The direction has length one, so at least one of the two tests passes and t is
    // always set.
    if (std::abs(d.x) > 1e-6f) t = std::min(t, h.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-6f) t = std::min(t, h.y / std::abs(d.y));
    return c + d * t;
}
}  // namespace

Expected<std::unique_ptr<UiRenderer>> UiRenderer::Create(bool gles, std::shared_ptr<FlatAssets> assets) {
    auto batch = QuadBatch::Create(gles);
    if (!batch) return Error{batch.error()};
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<UiRenderer> r(new UiRenderer());
    r->assets_ = std::move(assets);
    r->batch_ = std::move(*batch);
    r->canvases_.reserve(4);
    r->order_.reserve(256);
    return r;
}

// Defined here because the header only declares QuadBatch, and unique_ptr needs the whole type to
// delete it.
UiRenderer::~UiRenderer() = default;

void UiRenderer::FindCanvases(const GameObject& object) {
    // An inactive object hides its whole subtree, so the search does not go below it.
    if (!object.activeInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled()) {
        canvases_.push_back(canvas);  // its draw order covers everything below it
        return;
    }
    // Reached also when the object's own canvas is disabled, so enabled canvases nested below it
    // are still found.
    for (size_t i = 0; i < object.childCount(); ++i) FindCanvases(*object.child(i));
}

void UiRenderer::Draw(World& world, const FrameView& frame, int& drawCalls) {
    canvases_.clear();
    for (size_t i = 0; i < world.rootCount(); ++i) FindCanvases(*world.root(i));
    batch_->Clear();
    for (const Canvas* canvas : canvases_) {
        canvas->CollectDrawOrder(order_);
        for (const GameObject* object : order_) {
            // a scroll view shows its content only inside its own rectangle
            if (const ScrollRect* view = EnclosingScrollView(*object)) {
                // Both edges are rounded to whole pixels and the size is taken from the rounded
                // edges, so views that share an edge leave no gap. Edges at 10.4 and 50.6 become
                // 10 and 51, a width of 41.
                const UiRect r = ScreenRectOf(view->gameObject());
                const glm::ivec2 lo(glm::floor(r.min + 0.5f)), hi(glm::floor(r.max + 0.5f));
                batch_->SetClip({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
            } else {
                // Otherwise an object outside any scroll view would keep the clip of the one drawn
                // before it.
                batch_->ClearClip();
            }
            FindTurn(*object);
            const Tint* tint = object->GetComponent<Tint>();
            // White leaves the colours unchanged when there is no tint or it is disabled.
            const glm::vec4 t = tint && tint->enabled() ? tint->color : glm::vec4(1.0f);
            if (const Image* image = object->GetComponent<Image>(); image && image->enabled()) AddImage(*image, t);
            if (const Text* text = object->GetComponent<Text>(); text && text->enabled()) AddText(*text, t);
            if (const ModelView* view = object->GetComponent<ModelView>(); view && view->enabled() && modelViews_) {
                // what lies under the model is drawn first; what follows goes over it
                Flush(frame, drawCalls);
                modelViews_->Draw(*view, frame.viewport, drawCalls);
            }
        }
    }
    Flush(frame, drawCalls);
}

void UiRenderer::Flush(const FrameView& frame, int& drawCalls) {
    // With nothing waiting, as when two models follow each other, no GL state is touched.
    if (batch_->vertexCount() == 0) return;
    // The depth test stays off on return, so a later pass that needs it must enable it. The depth
    // mask is turned back on below, because clearing the depth buffer obeys it too.
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    const glm::mat4 screen = glm::ortho(0.0f, float(frame.viewport.x), 0.0f, float(frame.viewport.y), -1.0f, 1.0f);
    batch_->Draw(screen, drawCalls);
    gl::DepthMask(GL_TRUE);
    batch_->Clear();
}

void UiRenderer::FindTurn(const GameObject& object) {
    // Each turned element turns about its pivot, and takes its children with it: apply the
    // innermost turn first, each about its pivot in the unturned layout.
    turn_ = glm::mat3(1.0f);
    turned_ = false;
    // Climbs from the element to its canvas, whose own rotation is not applied.
    for (const GameObject* o = &object; o && !o->GetComponent<Canvas>(); o = o->parent()) {
        // The turn about z is read from where the element's x axis ends up.
        const glm::vec3 x = o->transform().localRotation() * glm::vec3(1, 0, 0);
        // A y near zero also fits a half turn, so x has to be positive for the element to count as
        // unturned.
        if (std::abs(x.y) < 1e-6f && x.x > 0.0f) continue;
        const RectTransform* rt = o->GetComponent<RectTransform>();
        if (!rt) continue;
        const UiRect r = ScreenRectOf(*o);
        const glm::vec2 pivot = r.min + r.size() * rt->pivot;
        // For a pivot at (100, 50) and a quarter turn, c = 0 and s = 1, so the last column is
        // (100, 50) - (-50, 100) = (150, -50), and the pivot maps back onto itself.
        const float angle = std::atan2(x.y, x.x), c = std::cos(angle), s = std::sin(angle);
        // columns: p -> R (p - pivot) + pivot
        const glm::mat3 about(glm::vec3(c, s, 0), glm::vec3(-s, c, 0),
                              glm::vec3(pivot - glm::mat2(c, s, -s, c) * pivot, 1));
        // The new matrix goes on the left, so a parent's turn acts after those of its children.
        turn_ = about * turn_;
        turned_ = true;
    }
}

glm::vec3 UiRenderer::At(glm::vec2 p) const {
    if (!turned_) return {p.x, p.y, 0.0f};
    const glm::vec3 q = turn_ * glm::vec3(p, 1.0f);
    return {q.x, q.y, 0.0f};
}

void UiRenderer::AddImage(const Image& image, const glm::vec4& tint) {
    const glm::vec4 color = image.color * tint;
    if (color.a <= 0.0f) return;
    if (image.filled && image.fillAmount <= 0.0f) return;
    if (image.filled && image.fillMethod == FillMethod::Radial360 && image.fillAmount < 1.0f) {
        AddRadial(image, color);
        return;
    }
    // A filled image skips the slices, since its fill is cut from the plain picture below.
    if (image.sliceBorder > 0.0f && !image.filled) {
        AddSliced(image, color);
        return;
    }
    const SpriteRegion& picture = assets_->textures.Get(image.sprite, image.spriteCache, image.gameObject());
    const UiRect whole = image.ScreenRect();
    const UiRect shown = image.FilledScreenRect();
    if (shown.size().x <= 0.0f || shown.size().y <= 0.0f) return;
    // the shown part keeps its place in the picture, so a bar's fill does not squeeze the sprite
    const glm::vec2 span = glm::max(whole.size(), glm::vec2(1e-6f));
    // For a whole rectangle 200 wide starting at x = 40 and a shown part from 40 to 90, u runs
    // from 0 to 0.25. Only u is cut; v covers the full height.
    const glm::vec2 uvMin((shown.min.x - whole.min.x) / span.x, 0.0f);
    const glm::vec2 uvMax((shown.max.x - whole.min.x) / span.x, 1.0f);
    const glm::vec3 corners[4] = {At(shown.min), At({shown.max.x, shown.min.y}), At(shown.max),
                                  At({shown.min.x, shown.max.y})};
    batch_->Quad(picture, corners, uvMin, uvMax, color);
}

// Cuts the rectangle into a grid of nine cells. The corners keep their size, the edges stretch
// along one axis and the middle along both.
void UiRenderer::AddSliced(const Image& image, const glm::vec4& color) {
    const SpriteRegion& picture = assets_->textures.Get(image.sprite, image.spriteCache, image.gameObject());
    const UiRect r = image.ScreenRect();
    const glm::vec2 size = r.size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const glm::vec2 pixels = glm::max(glm::vec2(picture.size), glm::vec2(1.0f));
    // corners in screen pixels (canvas units through the canvas and element scales), shrunk
    // together when the rectangle is smaller than two of them
    const Canvas* canvas = FindCanvas(image.gameObject());
    const glm::vec2 perUnit = glm::abs(ResolveUiSpace(image.gameObject()).scale) * (canvas ? canvas->scale() : 1.0f);
    glm::vec2 corner = image.sliceBorder * perUnit;
    // A 20 pixel corner in a rectangle 30 wide becomes 15, which leaves the middle column empty.
    corner = glm::min(corner, size * 0.5f);
    // Here the border counts in picture pixels: 16 of a picture 64 wide is 0.25. The limit of one
    // half keeps opposite corners from overlapping in the picture.
    const glm::vec2 uvCorner = glm::min(glm::vec2(image.sliceBorder) / pixels, glm::vec2(0.5f));
    const float xs[4] = {r.min.x, r.min.x + corner.x, r.max.x - corner.x, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + corner.y, r.max.y - corner.y, r.max.y};
    const float us[4] = {0.0f, uvCorner.x, 1.0f - uvCorner.x, 1.0f};
    const float vs[4] = {1.0f, 1.0f - uvCorner.y, uvCorner.y, 0.0f};  // v runs down the picture
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as the middle ones when the corners have shrunk to
            // meet.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const glm::vec3 corners[4] = {At({xs[i], ys[j]}), At({xs[i + 1], ys[j]}), At({xs[i + 1], ys[j + 1]}),
                                          At({xs[i], ys[j + 1]})};
            batch_->Quad(picture, corners, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, color);
        }
}

// Draws the fill as a fan of triangles around the centre, from the start angle to the end of the
// sweep.
void UiRenderer::AddRadial(const Image& image, const glm::vec4& color) {
    const SpriteRegion& picture = assets_->textures.Get(image.sprite, image.spriteCache, image.gameObject());
    const UiRect r = image.ScreenRect();
    const glm::vec2 size = r.size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const float start = image.RadialStartAngle();
    const float sweep = image.fillAmount * glm::two_pi<float>();
    const float direction = image.fillClockwise ? -1.0f : 1.0f;  // y up: clockwise turns the angle down

    // The sweep's stops: its ends and every corner it passes, so each triangle lies on one edge.
    float stops[6];
    // Six places are enough: the start, at most four corners and the end.
    int n = 0;
    stops[n++] = 0.0f;
    const float cornerAngle = std::atan2(size.y, size.x);
    for (float corner : {cornerAngle, glm::pi<float>() - cornerAngle, glm::pi<float>() + cornerAngle, -cornerAngle}) {
        // How far along the sweep the corner lies. fmod keeps the sign, so negative results are
        // moved up by a full turn. In a square, starting at 90 degrees and going clockwise, the
        // corner at 45 lies at 45 and the one at 135 at 315.
        float along = std::fmod(direction * (corner - start), glm::two_pi<float>());
        if (along < 0.0f) along += glm::two_pi<float>();
        if (along > 0.0f && along < sweep) stops[n++] = along;
    }
    for (int i = 2; i < n; ++i)  // at most four corners: a few swaps
        for (int k = i; k > 1 && stops[k] < stops[k - 1]; --k) std::swap(stops[k], stops[k - 1]);
    // Appended after the sort, as every corner kept is smaller than the sweep.
    stops[n++] = sweep;

    const glm::vec2 centre = r.center();
    auto uvOf = [&](glm::vec2 p) { return glm::vec2((p.x - r.min.x) / size.x, 1.0f - (p.y - r.min.y) / size.y); };
    glm::vec2 prev = EdgePoint(r, start);
    for (int i = 1; i < n; ++i) {
        // A quarter of a square from 90 degrees clockwise has stops 0, 45 and 90, so two triangles
        // meet at the corner.
        const glm::vec2 next = EdgePoint(r, start + direction * stops[i]);
        batch_->Triangle(picture, At(centre), At(prev), At(next), uvOf(centre), uvOf(prev), uvOf(next), color);
        prev = next;
    }
}

void UiRenderer::AddText(const Text& text, const glm::vec4& tint) {
    const glm::vec4 color = text.color * tint;
    // The turn is handed to the layout as an origin and two axes. Subtracting the origin leaves
    // only the rotation, so the glyphs turn with the element.
    const glm::vec3 origin = At({0, 0});
    const TextPlacement place{origin, At({1, 0}) - origin, At({0, 1}) - origin};
    if (text.outlineColor.a > 0.0f && color.a > 0.0f) {
        // The edge first, under the text: the same layout moved a little each way.
        const glm::vec4 edge(glm::vec3(text.outlineColor), text.outlineColor.a * color.a);
        // Scales the outline as the font was scaled: width 2 at font size 20, shown at 40 pixels,
        // gives a step of 4. The maximum avoids dividing by a zero font size.
        const float step = text.outlineWidth * text.ScreenFontSize() / std::max(float(text.fontSize), 1.0f);
        for (const glm::vec2& d : kOutlineOffsets) {
            TextPlacement moved = place;
            moved.origin += place.xAxis * (d.x * step) + place.yAxis * (d.y * step);
            LayOutText(*assets_->font, *batch_, text.text, text.ScreenFontSize(), text.ScreenRect(), text.alignment,
                       text.wrap, moved, edge);
        }
    }
    LayOutText(*assets_->font, *batch_, text.text, text.ScreenFontSize(), text.ScreenRect(), text.alignment,
               text.wrap, place, color);
}

}  // namespace engine
