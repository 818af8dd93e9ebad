/*
 * Opens a regular and a bold font through SDL_ttf and hands each out at the pixel size asked for.
 * Each weight has a single TTF_Font that Get resizes, so a returned pointer is owned by the
 * library and keeps its size only until the next Get of that weight with another one.
 * MissingGlyphs goes through Get too and so may change the size.
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

struct FontLibrary::Face {
    TTF_Font* font = nullptr;
    int size = 0;

    Face(const std::filesystem::path& file, int initialSize) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error))
            throw std::runtime_error("the font file " + file.string() +
                                     " is missing; install it with: sudo apt-get install fonts-nanum");
        font = TTF_OpenFont(file.c_str(), initialSize);
        if (!font)
            throw std::runtime_error("the font file " + file.string() + " cannot be read (" + TTF_GetError() +
                                     "); reinstall it with: sudo apt-get install --reinstall fonts-nanum");
        size = initialSize;
    }
    // Does not run when the constructor throws, but both throws happen while no font is open.
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

namespace {

// SDL_ttf counts its initialisations; each library holds one.
void InitTtf() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("the text renderer could not start: ") + TTF_GetError());
}

constexpr int kInitialSize = 16;

}  // namespace

FontFiles FontLibrary::DefaultFiles() {
    const std::filesystem::path folder = "/usr/share/fonts/truetype/nanum";
    return {folder / "NanumGothic.ttf", folder / "NanumGothicBold.ttf"};
}

FontLibrary::FontLibrary(const FontFiles& files) {
    InitTtf();
    try {
        regular_ = std::make_unique<Face>(files.regular, kInitialSize);
        bold_ = std::make_unique<Face>(files.bold, kInitialSize);
    } catch (...) {
        // The destructor is not called for a library whose constructor throws, so the cleanup is
        // repeated here. A regular face already opened must be closed before TTF_Quit, and
        // InitTtf's count is given back.
        regular_.reset();
        bold_.reset();
        TTF_Quit();
        throw;
    }
}

FontLibrary::~FontLibrary() {
    // The faces would otherwise be destroyed after this body, when TTF_Quit may already have shut
    // the font library down.
    regular_.reset();
    bold_.reset();
    TTF_Quit();
}

TTF_Font* FontLibrary::Get(int pixelSize, FontWeight weight) {
    Face& face = weight == FontWeight::Bold ? *bold_ : *regular_;
    pixelSize = std::max(pixelSize, 1);
    // The size is noted only when the change succeeded, so after a failure the next call tries
    // again. An unchanged size skips the call.
    if (face.size != pixelSize && TTF_SetFontSize(face.font, pixelSize) == 0) face.size = pixelSize;
    return face.font;
}

std::u32string FontLibrary::MissingGlyphs(std::string_view text, FontWeight weight) {
    TTF_Font* font = Get(kInitialSize, weight);
    std::u32string missing;
    // Control characters need no glyph and are passed over; a missing character is listed once, in
    // order of first appearance.
    for (char32_t c : engine::text::DecodeUtf8(text))
        if (c >= 0x20 && c != 0x7F && !TTF_GlyphIsProvided32(font, c) && missing.find(c) == std::u32string::npos)
            missing.push_back(c);
    return missing;
}

}  // namespace engine
