/*
 * Paints the background pictures and writes the JSON template that shows one as a sprite. A
 * variant number is turned into a Sky, which sets the light for the whole picture, and the scene's
 * name selects the function that paints it. Scenes are painted from back to front, so the order of
 * the calls decides what covers what. The Random passed in is shared by all steps of a picture, so
 * an added draw changes what is placed after it.
 */
#include "Scenery.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace contentkit {
namespace {

// Width to height is 2:3, like the sprite's 60 by 90 below; a change to one pair has to be made to
// the other to keep the aspect.
constexpr int kWidth = 400;
constexpr int kHeight = 600;
// Where the ground meets the sky: about the height of the character's feet seen from the camera.
constexpr float kHorizon = 340;
// The sprite in scene units (the picture's aspect) and where it stands behind the character.
constexpr double kSpriteWidth = 60, kSpriteHeight = 90;
constexpr double kSpriteY = 6, kSpriteZ = 30;

enum class TimeOfDay { Day, Sunset, Night };

// The light of one variant; `top` and `bottom` are the ends of the sky's gradient.
struct Sky {
    TimeOfDay time;
    Rgba top, bottom;
    float shade;  // how much darker the ground is
};

// Variants count from 1: 1, 2 and 3 are day, sunset and night. Variant 5 is the second sunset,
// with cycle 1 and a shift of 0.15 towards the other top colour; in the first cycle the shift is
// 0, so the plain colours are used.
Sky SkyOf(int variant) {
    const int cycle = (variant - 1) / 3;  // later variants repeat with another hue
    const float shift = cycle * 0.15f;
    switch ((variant - 1) % 3) {
        case 0: return {TimeOfDay::Day, Rgba::FromHex(0x7cc6fe).Mix({1, 1, 1, 1}, shift), Rgba::FromHex(0xd8f1ff), 0};
        case 1: return {TimeOfDay::Sunset, Rgba::FromHex(0xff8a65).Mix(Rgba::FromHex(0xb388ff), shift), Rgba::FromHex(0xffd59e), 0.15f};
        default: return {TimeOfDay::Night, Rgba::FromHex(0x1a2350).Mix(Rgba::FromHex(0x3b1f5c), shift), Rgba::FromHex(0x41548f), 0.45f};
    }
}

// Scene parts take their colours through this, so they darken together with the ground; the sun,
// moon and stars do not.
Rgba Shade(Rgba colour, const Sky& sky) { return colour.Darker(sky.shade); }

void Cloud(Image& image, Point at, float size, const Sky& sky) {
    const Rgba white = Shade({1, 1, 1, 0.9f}, sky).WithAlpha(sky.time == TimeOfDay::Night ? 0.35f : 0.9f);
    image.Circle({at.x - size, at.y + size * 0.2f}, size * 0.7f, white);
    image.Circle({at.x + size, at.y + size * 0.2f}, size * 0.7f, white);
    image.Circle(at, size, white);
}

// `horizon` is a parameter because the beach sets it higher than the other outdoor scenes, and the
// room uses this function for the small picture in its window. It comes before everything that
// stands in front of the sky.
void SkyAndLights(Image& image, const Sky& sky, Random& random, float horizon) {
    image.VerticalGradient(0, static_cast<int>(horizon) + 2, sky.top, sky.bottom);
    switch (sky.time) {
        case TimeOfDay::Day: {
            const Point sun{static_cast<float>(random.Between(60, 340)), static_cast<float>(random.Between(50, 110))};
            // The half-transparent glow goes first, so the solid disc lies on top of it.
            image.Circle(sun, 46, Rgba::FromHex(0xfff3b0).WithAlpha(0.5f));
            image.Circle(sun, 34, Rgba::FromHex(0xffd23f));
            break;
        }
        case TimeOfDay::Sunset:
            // The centre is 30 above the horizon and the radius is 60, so the sun reaches 30 below
            // it, where the scenes paint their later layers.
            image.Circle({static_cast<float>(random.Between(80, 320)), horizon - 30}, 60, Rgba::FromHex(0xff7043).WithAlpha(0.9f));
            break;
        case TimeOfDay::Night: {
            for (int i = 0; i < 40; ++i)
                image.Circle({static_cast<float>(random.Between(0, kWidth)), static_cast<float>(random.Between(0, static_cast<int>(horizon) - 40))},
                             static_cast<float>(random.Between(1.0, 2.6)), Rgba::FromHex(0xfff8e1));
            const Point moon{static_cast<float>(random.Between(60, 340)), static_cast<float>(random.Between(50, 110))};
            image.Circle(moon, 30, Rgba::FromHex(0xfff3c4));
            // A disc in the sky's top colour, moved right and up, covers part of the moon and
            // leaves a crescent.
            image.Circle({moon.x + 13, moon.y - 8}, 26, sky.top);
            break;
        }
    }
    if (sky.time != TimeOfDay::Night)
        for (int i = 0; i < 3; ++i)
            Cloud(image, {static_cast<float>(random.Between(30, 370)), static_cast<float>(random.Between(40, 200))},
                  static_cast<float>(random.Between(18.0, 30.0)), sky);
}

// `foot` is the bottom middle of the trunk, and all measures grow with `size`. At size 50 the
// trunk is 12 wide and 55 high, and the crown's centre is 75 above the foot with a radius of 30,
// so the tree is 105 high.
void Tree(Image& image, Point foot, float size, const Sky& sky) {
    image.RoundedRect(foot.x - size * 0.12f, foot.y - size * 1.1f, size * 0.24f, size * 1.1f, size * 0.05f,
                      Shade(Rgba::FromHex(0x8d5a3b), sky));
    const Rgba leaves = Shade(Rgba::FromHex(0x4caf50), sky);
    image.Circle({foot.x, foot.y - size * 1.5f}, size * 0.6f, leaves);
    image.Circle({foot.x - size * 0.4f, foot.y - size * 1.15f}, size * 0.42f, leaves.Darker(0.08f));
    image.Circle({foot.x + size * 0.4f, foot.y - size * 1.15f}, size * 0.42f, leaves.Darker(0.08f));
}

void Park(Image& image, const Sky& sky, Random& random) {
    SkyAndLights(image, sky, random, kHorizon);
    image.Ellipse({90, kHorizon + 20}, 190, 80, Shade(Rgba::FromHex(0x81c784), sky));
    image.Ellipse({330, kHorizon + 30}, 170, 70, Shade(Rgba::FromHex(0x66bb6a), sky));
    // The function gives the signed distance to the ground's edge, negative below it: y = 350
    // gives -10. The ground covers the lower halves of the hills painted before it.
    image.Fill(0, kHorizon, kWidth, kHeight, [](Point p) { return kHorizon - p.y; }, Shade(Rgba::FromHex(0x8bc34a), sky));
    // The trees stand 110 apart and move by at most 20, so they keep their order and at least 70
    // between their feet.
    for (int i = 0; i < 4; ++i)
        Tree(image, {static_cast<float>(30 + i * 110 + random.Between(-20, 20)), kHorizon + static_cast<float>(random.Between(5, 25))},
             static_cast<float>(random.Between(42.0, 58.0)), sky);
    const Rgba petals[] = {Rgba::FromHex(0xff80ab), Rgba::FromHex(0xfff176), Rgba::FromHex(0xffffff)};
    for (int i = 0; i < 30; ++i)
        image.Circle({static_cast<float>(random.Between(0, kWidth)), static_cast<float>(random.Between(static_cast<int>(kHorizon) + 40, kHeight))},
                     static_cast<float>(random.Between(3.0, 5.5)), Shade(petals[i % 3], sky));
}

void Town(Image& image, const Sky& sky, Random& random) {
    SkyAndLights(image, sky, random, kHorizon);
    const Rgba walls[] = {Rgba::FromHex(0xffcc80), Rgba::FromHex(0xf48fb1), Rgba::FromHex(0x90caf9), Rgba::FromHex(0xc5e1a5)};
    float x = -10;
    // Houses are set side by side until one starts past the right edge. With widths of 80 to 110
    // from x = -10, that takes four to six houses.
    for (int i = 0; x < kWidth; ++i) {
        const float width = static_cast<float>(random.Between(80, 110));
        const float height = static_cast<float>(random.Between(90, 150));
        // Measured up from the pavement's edge at kHorizon + 20, so houses of different heights
        // share one base line.
        const float top = kHorizon + 20 - height;
        image.RoundedRect(x, top, width - 6, height, 4, Shade(walls[i % 4], sky));
        // The roof stands out 8 beyond the wall on both sides; the wall is width - 6 wide, which
        // is why the right corner is at width + 2.
        image.Polygon({{x - 8, top}, {x + width + 2, top}, {x + (width - 6) / 2, top - 46}}, Shade(Rgba::FromHex(0xd84315), sky));
        // Lit windows skip Shade, so they stay bright against the darkened walls.
        const Rgba window = sky.time == TimeOfDay::Night ? Rgba::FromHex(0xffeb3b) : Shade(Rgba::FromHex(0xe3f2fd), sky);
        // The limits keep the windows inside the wall. A house 80 wide and 90 high gets columns at
        // 12 and 46 and rows at 16 and 56, so the last window ends 8 from the right and 12 from
        // the bottom.
        for (float wy = top + 16; wy < kHorizon - 10; wy += 40)
            for (float wx = x + 12; wx < x + width - 30; wx += 34) image.RoundedRect(wx, wy, 20, 22, 3, window);
        x += width;
    }
    image.Fill(0, kHorizon + 20, kWidth, kHeight, [](Point p) { return kHorizon + 20 - p.y; }, Shade(Rgba::FromHex(0xbdbdbd), sky));
    // Painted over the lower part of the pavement, which leaves a strip 70 high between the houses
    // and the road.
    image.Fill(0, kHorizon + 90, kWidth, kHeight, [](Point p) { return kHorizon + 90 - p.y; }, Shade(Rgba::FromHex(0x616161), sky));
    for (float dash = 10; dash < kWidth; dash += 70) image.RoundedRect(dash, kHorizon + 160, 40, 8, 3, Shade({1, 1, 1, 1}, sky));
}

void Beach(Image& image, const Sky& sky, Random& random) {
    // The sea's horizon is 30 higher than in the other scenes, and the sea's gradient below has to
    // start at the same height.
    SkyAndLights(image, sky, random, kHorizon - 30);
    const float shore = kHorizon + 50;
    image.VerticalGradient(static_cast<int>(kHorizon - 30), static_cast<int>(shore), Shade(Rgba::FromHex(0x29b6f6), sky),
                           Shade(Rgba::FromHex(0x4fc3f7), sky));
    for (int i = 0; i < 10; ++i)
        image.Arc({static_cast<float>(random.Between(0, kWidth)), static_cast<float>(random.Between(static_cast<int>(kHorizon - 20), static_cast<int>(shore) - 10))},
                  14, 200, 340, 3, Shade({1, 1, 1, 0.8f}, sky));
    image.Fill(0, shore, kWidth, kHeight, [shore](Point p) { return shore - p.y; }, Shade(Rgba::FromHex(0xffe0a3), sky));
    const float pole = static_cast<float>(random.Between(60, 120));
    image.RoundedRect(pole - 3, shore - 40, 6, 140, 3, Shade(Rgba::FromHex(0x795548), sky));
    // Painted after the pole, so the canopy hides the pole's upper end.
    image.Polygon({{pole - 70, shore - 20}, {pole + 70, shore - 20}, {pole, shore - 80}}, Shade(Rgba::FromHex(0xef5350), sky));
    const Point ball{static_cast<float>(random.Between(240, 340)), shore + 110};
    image.Circle(ball, 22, Shade(Rgba::FromHex(0xffffff), sky));
    image.Arc(ball, 14, 0, 180, 9, Shade(Rgba::FromHex(0x42a5f5), sky));
    image.Arc(ball, 14, 180, 360, 9, Shade(Rgba::FromHex(0xffca28), sky));
}

// Walls, floor and rug take only 0.6 of the outdoor shade, so the room is lighter than the view:
// at night 0.45 becomes 0.27.
void Room(Image& image, const Sky& sky, Random& random) {
    const Rgba walls[] = {Rgba::FromHex(0xfff3e0), Rgba::FromHex(0xe8f5e9), Rgba::FromHex(0xede7f6)};
    const Rgba wall = walls[random.Between(0, 2)].Darker(sky.shade * 0.6f);
    const float floor = kHorizon + 40;
    image.Fill(0, 0, kWidth, floor, [floor](Point p) { return p.y - floor; }, wall);
    // The larger of the two distances is negative only between the stripe's edges: for the stripe
    // at 20, x = 30 gives -10 and x = 45 gives 5.
    for (float stripe = 20; stripe < kWidth; stripe += 60)
        image.Fill(stripe, 0, stripe + 20, floor, [stripe](Point p) { return std::max(stripe - p.x, p.x - stripe - 20); },
                   wall.Darker(0.05f));
    // The window shows the time of day.
    Image outside(150, 130);
    // The horizon equals the picture's height, so the window shows nothing but sky.
    SkyAndLights(outside, sky, random, 130);
    const float windowX = static_cast<float>(random.Between(40, 210)), windowY = 70;
    // The frame is 10 larger than the view on each side and must come before the paste, which
    // leaves only its border visible. With windowX at most 210 it ends at 370, inside the wall.
    image.RoundedRect(windowX - 10, windowY - 10, 170, 150, 8, Rgba::FromHex(0xa1887f).Darker(sky.shade * 0.6f));
    image.Paste(outside, static_cast<int>(windowX), static_cast<int>(windowY));
    image.RoundedRect(windowX + 72, windowY, 6, 130, 2, Rgba::FromHex(0xa1887f));
    image.Fill(0, floor, kWidth, kHeight, [floor](Point p) { return floor - p.y; }, Rgba::FromHex(0xd7a86e).Darker(sky.shade * 0.6f));
    for (float board = floor + 30; board < kHeight; board += 40)
        image.Fill(0, board, kWidth, board + 2, [board](Point p) { return std::fabs(p.y - board - 1) - 1; },
                   Rgba::FromHex(0xb0824f).Darker(sky.shade * 0.6f));
    image.Ellipse({200, floor + 120}, 170, 50, Rgba::FromHex(0x4db6ac).Darker(sky.shade * 0.6f));
    image.Ellipse({200, floor + 120}, 140, 38, Rgba::FromHex(0x80cbc4).Darker(sky.shade * 0.6f));
}

}  // namespace

// "park" has no test of its own: it is the fallback, so an unknown name gives a park and not an
// error.
Image ScenePicture(const std::string& name, int variant, Random& random) {
    Image image(kWidth, kHeight);
    const Sky sky = SkyOf(variant);
    if (name == "town")
        Town(image, sky, random);
    else if (name == "beach")
        Beach(image, sky, random);
    else if (name == "room")
        Room(image, sky, random);
    else
        Park(image, sky, random);
    return image;
}

// ordered_json keeps the keys in the order written here, so the text is the same for the same
// arguments. Json::array is spelled out because the library turns a braced list made up of pairs
// that start with a string into an object.
std::string MakeBackgroundTemplate(const std::string& name, int variant, const std::string& assetPath) {
    using Json = nlohmann::ordered_json;
    const Json scenery = {
        {"name", "Scenery"},
        {"transform", {{"position", Json::array({0, kSpriteY, kSpriteZ})}}},
        {"components",
         Json::array({Json{{"type", "SpriteRenderer"},
                           {"fields",
                            {{"sprite", {{"asset", assetPath + "/" + kSceneryPicture}}},
                             {"size", {{"vector2", Json::array({kSpriteWidth, kSpriteHeight})}}},
                             {"sortingOrder", -100}}}}})}};
    const Json root = {{"name", "Background_" + name + "_" + std::to_string(variant)},
                       {"transform", {{"position", Json::array({0, 0, 0})}}},
                       {"children", Json::array({scenery})}};
    return root.dump(1) + "\n";
}

}  // namespace contentkit
