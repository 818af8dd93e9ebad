/*
 * Paints the character's parts and whole faces as stacks of flat shapes, in pixels with y growing
 * downwards. What is painted later covers what is already there, so the order of the calls is part
 * of the drawing. An outlined shape is painted twice, larger in a dark colour and then smaller in
 * its fill. The part pictures use fixed coordinates while DrawFace scales its measures from the
 * radius, so a change to the character's look has to be made in both.
 */
#include "CharacterArt.h"

namespace contentkit {
namespace {

const Rgba kInk = Rgba::FromHex(0x2b2233);
const Rgba kWhite{1, 1, 1, 1};
const Rgba kCheek = Rgba::FromHex(0xff8fa3).WithAlpha(0.75f);
const Rgba kMouth = Rgba::FromHex(0x8c1d2e);
const Rgba kTongue = Rgba::FromHex(0xff6f86);

Rgba Outline(Rgba colour) { return colour.Darker(0.45f); }

// The line lies outside `radius`: the body's 128 with a line of 6 reaches 134 pixels from its
// centre, which must still fit the picture.
void OutlinedCircle(Image& image, Point centre, float radius, float line, Rgba colour) {
    image.Circle(centre, radius + line, Outline(colour));
    image.Circle(centre, radius, colour);
}

}  // namespace

Image BodyPicture(Rgba colour) {
    Image image(320, 320);
    // The ears come before the body, which then covers the part of them it overlaps.
    for (float side : {-1.0f, 1.0f}) {
        OutlinedCircle(image, {160 + side * 80, 62}, 30, 6, colour);
        image.Circle({160 + side * 80, 62}, 15, colour.Lighter(0.45f));
    }
    OutlinedCircle(image, {160, 176}, 128, 6, colour);
    image.Ellipse({160, 252}, 70, 40, colour.Lighter(0.5f));
    for (float side : {-1.0f, 1.0f}) image.Ellipse({160 + side * 86, 170}, 20, 13, kCheek);
    return image;
}

Image EyePicture(bool open) {
    Image image(80, 80);
    if (open) {
        image.Circle({40, 40}, 35, kInk);
        image.Circle({40, 40}, 31, kWhite);
        // The pupil sits off centre, and the template uses this one picture for both eyes, so both
        // look the same way.
        image.Circle({42, 44}, 18, kInk);
        image.Circle({49, 36}, 6, kWhite);
    } else {
        image.Arc({40, 30}, 24, 25, 155, 8, kInk);
    }
    return image;
}

Image MouthPicture(bool open) {
    Image image(120, 90);
    if (open) {
        image.Ellipse({60, 45}, 44, 36, kInk);
        image.Ellipse({60, 45}, 39, 31, kMouth);
        image.Ellipse({60, 62}, 24, 12, kTongue);
    } else {
        image.Arc({60, 18}, 38, 35, 145, 9, kInk);
    }
    return image;
}

Image ArmPicture(Rgba colour) {
    // 80 x 200 pixels have the 2:5 ratio of the template's 0.9 x 2.25 units; changing one alone
    // would stretch the arm.
    Image image(80, 200);
    image.Capsule({40, 24}, {40, 150}, 24, Outline(colour));
    image.Capsule({40, 24}, {40, 150}, 19, colour);
    OutlinedCircle(image, {40, 162}, 27, 5, colour);
    image.Circle({40, 162}, 14, colour.Lighter(0.35f));
    return image;
}

Image FootPicture(Rgba colour) {
    Image image(120, 80);
    image.Ellipse({60, 40}, 56, 34, Outline(colour));
    image.Ellipse({60, 40}, 51, 29, colour.Darker(0.15f));
    return image;
}

// The ears reach 0.88 + 0.24 + 0.05 = 1.17 radii above `centre`, so a face of radius 100 needs 117
// pixels there.
void DrawFace(Image& image, Point centre, float radius, Rgba colour, bool mouthOpen) {
    const float line = radius * 0.05f;
    for (float side : {-1.0f, 1.0f}) {
        const Point ear{centre.x + side * radius * 0.62f, centre.y - radius * 0.88f};
        OutlinedCircle(image, ear, radius * 0.24f, line, colour);
        image.Circle(ear, radius * 0.12f, colour.Lighter(0.45f));
    }
    OutlinedCircle(image, centre, radius, line, colour);
    for (float side : {-1.0f, 1.0f}) {
        const Point eye{centre.x + side * radius * 0.38f, centre.y - radius * 0.12f};
        image.Circle(eye, radius * 0.2f, kInk);
        image.Circle(eye, radius * 0.17f, kWhite);
        image.Circle({eye.x + radius * 0.02f, eye.y + radius * 0.03f}, radius * 0.1f, kInk);
        image.Circle({eye.x + radius * 0.06f, eye.y - radius * 0.03f}, radius * 0.035f, kWhite);
        image.Ellipse({centre.x + side * radius * 0.66f, centre.y + radius * 0.2f}, radius * 0.15f, radius * 0.1f, kCheek);
    }
    const Point mouth{centre.x, centre.y + radius * 0.38f};
    if (mouthOpen) {
        image.Ellipse(mouth, radius * 0.24f, radius * 0.2f, kInk);
        image.Ellipse(mouth, radius * 0.2f, radius * 0.16f, kMouth);
        image.Ellipse({mouth.x, mouth.y + radius * 0.08f}, radius * 0.12f, radius * 0.06f, kTongue);
    } else {
        image.Arc({mouth.x, mouth.y - radius * 0.18f}, radius * 0.24f, 35, 145, radius * 0.06f, kInk);
    }
}

}  // namespace contentkit
