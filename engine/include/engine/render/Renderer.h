#pragma once
// Draws a DrawList into a PixelCanvas at the canvas's real pixels: the list is in the reference
// layout of the canvas's aspect (800 units wide, ReferenceLayout.h), scaled by Width() / 800. Keeps its copies of textures and rendered texts between frames: a texture is
// copied again when its Version() changes, a text is rendered once per text, pixel size,
// weight, wrap width and alignment; both are freed once not drawn for a while (or when the
// texture is gone). Commands entirely outside the current clip cost no drawing. The same list
// on a canvas of the same size gives the same pixels on every run. Main thread only.
#include "engine/render/PixelCanvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"

#include <cstdint>
#include <memory>

namespace engine {

class Renderer {
public:
    // What the last Draw did.
    struct Stats {
        int drawn = 0;   // commands that put pixels on the canvas (or might have)
        int culled = 0;  // drawing commands skipped as outside the clip, empty or invisible
        int textsRendered = 0;
        int texturesUploaded = 0;
        std::size_t cachedTexts = 0;
        std::size_t cachedTextures = 0;
    };

    // Frames a text or texture copy is kept without being drawn.
    static constexpr std::uint64_t kKeepFrames = 120;

    // Throws std::runtime_error when a font cannot be opened (see FontLibrary).
    explicit Renderer(const FontFiles& fonts = FontLibrary::DefaultFiles());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears `canvas` to black and draws `list` over it.
    void Draw(const DrawList& list, PixelCanvas& canvas);

    const Stats& LastFrame() const;
    FontLibrary& Fonts();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
