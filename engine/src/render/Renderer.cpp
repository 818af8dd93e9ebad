#include "engine/render/Renderer.h"

#include "engine/render/Letterbox.h"
#include "engine/render/ReferenceLayout.h"
#include "render/RasterBands.h"
#include "render/Rasterizer.h"
#include "render/TextCache.h"
#include "render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace engine {
namespace {

// Sweeping the caches walks them whole; every so many frames is enough.
constexpr std::uint64_t kSweepInterval = 30;

// Rounds to the nearest byte: 0.5 becomes 128, and 1 gives 255.5, which truncates to 255. The
// clamp comes first because converting an out-of-range float to a byte is undefined.
std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); }
Rgba8 ToRgba8(Color color) { return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}; }

// The comparisons are strict, so a box that merely touches the clip's edge does not overlap it:
// with clip.x1 at 100, a box starting at 100 is outside.
bool Overlaps(const PixelRect& clip, float x0, float y0, float x1, float y1) {
    return !clip.Empty() && x1 > static_cast<float>(clip.x0) && y1 > static_cast<float>(clip.y0) &&
           x0 < static_cast<float>(clip.x1) && y0 < static_cast<float>(clip.y1);
}

// Relies on the anchors being numbered row by row, three to a row, and on LineAlign using the same
// column order: value 5 is column 2 of row 1.
LineAlign Horizontal(TextAnchor anchor) { return static_cast<LineAlign>(static_cast<int>(anchor) % 3); }
int Vertical(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }  // 0 upper, 1 middle, 2 lower

}  // namespace

// What drawing a command comes to, worked out once per frame on the calling thread: the pixels
// are then set band by band, the bands in parallel (RasterBands.h). Each op keeps the clip it
// is drawn in.
struct TrianglesOp {
    std::size_t first = 0, count = 0;  // its vertices in the frame's vertex list
    TextureImage image;
    bool textured = false;
};
struct ShapeOp {
    Rect rect;
    float radius = 0;
    Rgba8 colour;
    float angle = 0;
};
struct CoverageOp {
    int left = 0, top = 0, width = 0, height = 0;
    const std::uint8_t* coverage = nullptr;
    Rgba8 colour;
};
struct RasterOp {
    PixelRect clip;
    std::variant<TrianglesOp, ShapeOp, CoverageOp> what;
};

struct Renderer::State {
    FontLibrary fonts;
    TextureCache textures;
    TextCache texts{fonts};
    RasterBands bands;
    std::uint64_t frame = 0;
    PixelCanvas* canvas = nullptr;
    Letterbox box;
    std::vector<PixelRect> clips;
    std::vector<RasterVertex> vertices;  // of the command being looked at
    std::vector<RasterVertex> frameVertices;  // of every triangles op of the frame
    std::vector<RasterOp> ops;
    Stats stats;
    // The caches' running totals at the end of the previous Draw, subtracted to get the counts of
    // one frame.
    std::uint64_t textsBefore = 0, uploadsBefore = 0;

    explicit State(const FontFiles& files) : fonts(files) {}

    const PixelRect& Clip() const { return clips.back(); }

    void operator()(const DrawTriangles& command) {
        const Rect bounds = Transform(command);
        if (vertices.empty() || !Overlaps(Clip(), bounds.x, bounds.y, bounds.x + bounds.width, bounds.y + bounds.height)) {
            ++stats.culled;
            return;
        }
        TrianglesOp op;
        if (command.texture) {
            op.image = textures.Get(command.texture, frame);
            op.textured = true;
            if (!op.image.pixels) {
                ++stats.culled;
                return;
            }
        }
        op.first = frameVertices.size();
        op.count = vertices.size();
        frameVertices.insert(frameVertices.end(), vertices.begin(), vertices.end());
        ops.push_back({Clip(), op});
        ++stats.drawn;
    }

    void operator()(const DrawShape& command) {
        const Rgba8 colour = ToRgba8(command.color);
        const Rect rect = box.ToTarget(command.rect);
        // Anti-aliased edges reach half a pixel out.
        const Rect reach = TurnedBounds(rect, command.angle);
        if (colour.a == 0 || !Overlaps(Clip(), reach.x - 0.5f, reach.y - 0.5f, reach.x + reach.width + 0.5f, reach.y + reach.height + 0.5f)) {
            ++stats.culled;
            return;
        }
        ops.push_back({Clip(), ShapeOp{rect, command.radius * box.scale, colour, command.angle}});
        ++stats.drawn;
    }

    void operator()(const DrawText& command) {
        const Rgba8 colour = ToRgba8(command.color);
        const int pixelSize = static_cast<int>(std::lround(command.fontSize * box.scale));
        if (command.text.empty() || colour.a == 0 || pixelSize < 1) {
            ++stats.culled;
            return;
        }
        const Rect onScreen = box.ToTarget(command.rect);
        const int turns = command.quarterTurns % 4;
        // The text's own frame: the rectangle on the screen, its sides swapped when it lies on
        // its side.
        const float frameWidth = turns % 2 ? onScreen.height : onScreen.width;
        const float frameHeight = turns % 2 ? onScreen.width : onScreen.height;
        TextStyle style;
        style.pixelSize = pixelSize;
        style.weight = command.bold ? FontWeight::Bold : FontWeight::Regular;
        if (command.wrap) style.wrapWidth = std::max(static_cast<int>(std::floor(frameWidth)), 1);
        style.align = Horizontal(command.alignment);
        style.quarterTurns = static_cast<std::uint8_t>(turns);
        // Laid out (measured) first: a text outside the clip is never rendered.
        TextBlock& block = texts.Get(command.text, style, frame);
        const float width = static_cast<float>(block.width), height = static_cast<float>(block.height);
        const float freeX = frameWidth - width, freeY = frameHeight - height;
        const float x = style.align == LineAlign::Left ? 0 : style.align == LineAlign::Center ? freeX / 2 : freeX;
        const int row = Vertical(command.alignment);
        const float y = row == 0 ? 0 : row == 1 ? freeY / 2 : freeY;
        // Where the block lands on the screen once turned.
        Rect placed{onScreen.x + x, onScreen.y + y, width, height};
        if (turns == 1) placed = {onScreen.x + frameHeight - (y + height), onScreen.y + x, height, width};
        if (turns == 2) placed = {onScreen.x + frameWidth - (x + width), onScreen.y + frameHeight - (y + height), width, height};
        if (turns == 3) placed = {onScreen.x + y, onScreen.y + frameWidth - (x + width), height, width};
        // Whole pixels keep the glyphs as sharp as they were rendered.
        const int left = static_cast<int>(std::lround(placed.x)), topRow = static_cast<int>(std::lround(placed.y));
        const int maskWidth = static_cast<int>(placed.width), maskHeight = static_cast<int>(placed.height);
        if (block.width == 0 || !Overlaps(Clip(), static_cast<float>(left), static_cast<float>(topRow),
                                          static_cast<float>(left + maskWidth), static_cast<float>(topRow + maskHeight))) {
            ++stats.culled;
            return;
        }
        ops.push_back({Clip(), CoverageOp{left, topRow, maskWidth, maskHeight, texts.Coverage(block, style), colour}});
        ++stats.drawn;
    }

    // Where drawing can start. Among the shapes and triangles the list begins with, one that
    // covers the whole canvas opaquely hides those before it (the scene's background colour
    // under a background picture): drawing starts there, and the canvas need not be cleared
    // first (a shape becomes the clearing colour).
    struct Start {
        std::size_t first = 0;                      // the first command to draw
        std::optional<std::uint32_t> clear = 0xFF000000u;  // the clearing colour, if any
    };
    Start FirstVisible(const std::vector<DrawCommand>& commands, const PixelRect& whole) {
        Start start;
        if (!(clips[0] == whole)) return start;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            if (const auto* shape = std::get_if<DrawShape>(&commands[i])) {
                const Rgba8 colour = ToRgba8(shape->color);
                if (colour.a == 255 && shape->radius <= 0 && shape->angle == 0 &&
                    PixelRect::Covering(box.ToTarget(shape->rect)).Intersect(whole) == whole)
                    start = {i + 1, Premultiply(colour.r, colour.g, colour.b, 255)};
            } else if (const auto* triangles = std::get_if<DrawTriangles>(&commands[i])) {
                if (!triangles->texture) continue;
                const TextureImage image = textures.Get(triangles->texture, frame);
                Transform(*triangles);
                if (CoversOpaquely(whole, vertices, &image)) start = {i, std::nullopt};
            } else {
                break;
            }
        }
        // What is hidden counts as culled, a shape that became the clearing colour as drawn.
        const bool shapeClears = start.first > 0 && start.clear;
        stats.culled += static_cast<int>(start.first) - (shapeClears ? 1 : 0);
        stats.drawn += shapeClears ? 1 : 0;
        return start;
    }

    // The command's vertices in canvas pixels (into `vertices`), and their bounds.
    Rect Transform(const DrawTriangles& command) {
        // Drops an incomplete last triangle: 7 vertices give 6, and fewer than 3 give none.
        const std::size_t count = command.vertices.size() - command.vertices.size() % 3;
        vertices.resize(count);
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (std::size_t i = 0; i < count; ++i) {
            const DrawVertex& source = command.vertices[i];
            const Vector2 p = box.ToTarget(source.position);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            vertices[i] = RasterVertex{p, source.uv, ToRgba8(source.color), source.inverseDepth};
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // Intersecting with the current clip means a nested clip can only narrow it. An empty result
    // is pushed too, so that the matching pop removes the right entry.
    void operator()(const DrawPushClip& command) { clips.push_back(PixelRect::Covering(box.ToTarget(command.rect)).Intersect(Clip())); }

    void operator()(const DrawPopClip&) {
        // The layout's own area is never popped; an extra pop is the list's mistake, not fatal.
        if (clips.size() > 1) clips.pop_back();
    }

    // Sets the pixels of the rows [y0, y1): the clearing colour, then every op within them.
    void RasterRows(int y0, int y1, std::optional<std::uint32_t> clear) {
        PixelCanvas& target = *canvas;
        const PixelRect band{0, y0, target.Width(), y1};
        if (clear)
            for (int y = y0; y < y1; ++y) std::fill_n(target.Row(y), target.Width(), *clear);
        for (const RasterOp& op : ops) {
            const PixelRect clip = op.clip.Intersect(band);
            if (clip.Empty()) continue;
            if (const auto* triangles = std::get_if<TrianglesOp>(&op.what)) {
                FillTriangles(target, clip, std::span(frameVertices).subspan(triangles->first, triangles->count),
                              triangles->textured ? &triangles->image : nullptr);
            } else if (const auto* shape = std::get_if<ShapeOp>(&op.what)) {
                FillRoundedRect(target, clip, shape->rect, shape->radius, shape->angle, shape->colour);
            } else if (const auto* text = std::get_if<CoverageOp>(&op.what)) {
                DrawCoverage(target, clip, text->left, text->top, text->width, text->height, text->coverage, text->colour);
            }
        }
    }
};

Renderer::Renderer(const FontFiles& fonts) : state_(std::make_unique<State>(fonts)) {}

Renderer::~Renderer() = default;

void Renderer::Draw(const DrawList& list, PixelCanvas& target) {
    State& s = *state_;
    ++s.frame;
    s.stats = Stats{};
    s.canvas = &target;
    s.box = Letterbox::Fit(ReferenceLayoutOf(target.Width(), target.Height()), target.Width(), target.Height());
    const PixelRect whole{0, 0, target.Width(), target.Height()};
    s.clips.assign(1, PixelRect::Covering(s.box.Area()).Intersect(whole));
    s.ops.clear();
    s.frameVertices.clear();
    const auto& commands = list.Commands();
    const State::Start start = s.FirstVisible(commands, whole);
    for (std::size_t i = start.first; i < commands.size(); ++i) std::visit(s, commands[i]);
    s.bands.Run(target.Height(), [&s, clear = start.clear](int y0, int y1) { s.RasterRows(y0, y1, clear); });
    s.canvas = nullptr;
    if (s.frame % kSweepInterval == 0 && s.frame > kKeepFrames) {
        s.textures.Sweep(s.frame - kKeepFrames);
        s.texts.Sweep(s.frame - kKeepFrames);
    }
    s.stats.textsRendered = static_cast<int>(s.texts.Rendered() - s.textsBefore);
    s.stats.texturesUploaded = static_cast<int>(s.textures.Uploads() - s.uploadsBefore);
    s.textsBefore = s.texts.Rendered();
    s.uploadsBefore = s.textures.Uploads();
    s.stats.cachedTexts = s.texts.Size();
    s.stats.cachedTextures = s.textures.Size();
}

// The referenced counts are overwritten by the next Draw.
const Renderer::Stats& Renderer::LastFrame() const { return state_->stats; }
FontLibrary& Renderer::Fonts() { return state_->fonts; }

}  // namespace engine
