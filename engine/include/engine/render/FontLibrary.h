#pragma once
// The interface's typefaces, regular and bold, at any pixel size. The desktop uses Nanum Gothic
// from the Debian package fonts-nanum. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// SDL_ttf's font handle (TTF_Font).
struct _TTF_Font;

namespace engine {

enum class FontWeight { Regular, Bold };

struct FontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold;
};

class FontLibrary {
public:
    // Nanum Gothic and Nanum Gothic Bold from fonts-nanum.
    static FontFiles DefaultFiles();

    // Opens both files; throws std::runtime_error naming the file (and the package to install)
    // when one is missing or unreadable.
    explicit FontLibrary(const FontFiles& files);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The typeface set to `pixelSize` (its em square in pixels, at least 1). The handle stays
    // valid for the library's life; its size changes with the next call for another size.
    _TTF_Font* Get(int pixelSize, FontWeight weight);

    // The characters of the UTF-8 `text` that the typeface has no glyph for (line breaks and
    // other control characters are not drawn and so never missing).
    std::u32string MissingGlyphs(std::string_view text, FontWeight weight);

private:
    struct Face;
    std::unique_ptr<Face> regular_;
    std::unique_ptr<Face> bold_;
};

}  // namespace engine
