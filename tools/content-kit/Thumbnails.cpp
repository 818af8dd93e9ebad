/*
 * Paints 256-pixel square thumbnails and 480 by 640 event pictures from a colour and, except for
 * the keypad picture, a number. Each picture is built back to front: the background first, then
 * faces and other shapes, with the numbered badge last so that nothing covers it. Positions are
 * fixed pixel coordinates that fit these canvas sizes, so a changed size means moving the shapes
 * too.
 */
#include "Thumbnails.h"

#include "CharacterArt.h"

namespace contentkit {
namespace {

const Rgba kInk = Rgba::FromHex(0x2b2233);

// The ink disc goes first and is a tenth larger, so the white disc leaves a ring: radius 38 gives
// ink of 41.8.
void Badge(Image& image, Point centre, float radius, int number) {
    image.Circle(centre, radius + radius * 0.1f, kInk);
    image.Circle(centre, radius, {1, 1, 1, 1});
    image.Number(number, centre, radius * 0.95f, kInk);
}

}  // namespace

Image ContentThumbnail(Rgba colour, int number) {
    Image image(256, 256);
    image.RoundedRect(0, 0, 256, 256, 40, colour.Lighter(0.72f));
    DrawFace(image, {120, 142}, 80, colour, false);
    Badge(image, {206, 206}, 38, number);
    return image;
}

Image CategoryThumbnail(Rgba colour, int number) {
    Image image(256, 256);
    image.RoundedRect(0, 0, 256, 256, 40, colour.Lighter(0.55f));
    DrawFace(image, {70, 150}, 44, colour.Mix(Rgba::FromHex(0xffd166), 0.6f), false);
    DrawFace(image, {186, 150}, 44, colour.Mix(Rgba::FromHex(0x7bdff2), 0.6f), false);
    // Drawn after its two friends so that it overlaps them.
    DrawFace(image, {128, 128}, 62, colour, true);
    Badge(image, {212, 212}, 32, number);
    return image;
}

Image CategoryEventPicture(Rgba colour, int number) {
    Image image(480, 640);
    image.VerticalGradient(0, 640, colour.Lighter(0.7f), colour.Lighter(0.3f));
    const Rgba confetti[] = {Rgba::FromHex(0xffd166), Rgba::FromHex(0xef476f), Rgba::FromHex(0x06d6a0),
                             Rgba::FromHex(0x118ab2)};
    // Fixed multipliers scatter the dots without a random source: i = 5 gives x 95, y 35, radius
    // 14 and the second colour. The centres stay within x 30..449 and y 30..329, which keeps whole
    // dots on the canvas.
    for (int i = 0; i < 24; ++i)
        image.Circle({static_cast<float>(30 + (i * 97) % 420), static_cast<float>(30 + (i * 61) % 300)}, 8 + (i % 3) * 3,
                     confetti[i % 4]);
    DrawFace(image, {130, 430}, 70, colour.Mix(Rgba::FromHex(0xffd166), 0.6f), true);
    DrawFace(image, {350, 430}, 70, colour.Mix(Rgba::FromHex(0x7bdff2), 0.6f), true);
    DrawFace(image, {240, 380}, 100, colour, true);
    Badge(image, {400, 120}, 56, number);
    return image;
}

Image KeypadEventPicture(Rgba colour) {
    Image image(480, 640);
    image.VerticalGradient(0, 640, colour.Lighter(0.75f), colour.Lighter(0.35f));
    // Seven keys take 392 pixels, so left is 44 and the ink casing runs from 32 to 448.
    const float keyWidth = 56, left = (480 - keyWidth * 7) / 2, top = 380;
    image.RoundedRect(left - 12, top - 12, keyWidth * 7 + 24, 224, 16, kInk);
    for (int key = 0; key < 7; ++key)
        image.RoundedRect(left + key * keyWidth + 2, top, keyWidth - 4, 200, 8, {1, 1, 1, 1});
    // These white keys have a black key at their right edge; counted from C, E (2) and B (6) have
    // none. For key 0 it starts at 83 and is centred on the border at 100.
    for (int key : {0, 1, 3, 4, 5})
        image.RoundedRect(left + (key + 1) * keyWidth - 17, top, 34, 120, 6, kInk);
    DrawFace(image, {240, 210}, 110, colour, true);
    return image;
}

}  // namespace contentkit
