/*
 * Feeds hand-made SDL events through DesktopInput into an InputFeed and checks the pointers and
 * keys that come out in layout coordinates. A PointerMapping turns window points into target
 * pixels and then, through the letterbox, into layout positions. Events are only queued by Feed:
 * they become readable once BeginFrame has been called on the feed. The mapping is also tested by
 * itself, for a window with bars, a tall screen and a simulated screen.
 */
#include "DesktopInput.h"

#include <gtest/gtest.h>

#include <SDL_touch.h>

namespace {

using engine::PointerEvent;
using engine::Vector2;

// A window of 500 x 640 points on a screen of two pixels per point: 1000 x 1280 pixels, the
// layout at full size with 100-pixel bars left and right.
PointerMapping HighDensityWindow() {
    // After the letterbox come the pixels per point and the window's size in points; the size is
    // needed for finger positions, which SDL gives as fractions of the window.
    return PointerMapping{engine::Letterbox::Fit({800, 1280}, 1000, 1280), {2, 2}, {500, 640}};
}

// Positions are in window points. The last argument names the source: SDL_TOUCH_MOUSEID marks a
// mouse event that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

// Begins a frame so that the queued events become visible, then copies them out of the feed.
std::vector<PointerEvent> Pointers(engine::InputFeed& feed) {
    feed.BeginFrame();
    return {feed.Pointers().begin(), feed.Pointers().end()};
}

void ExpectPointer(const PointerEvent& event, PointerEvent::Kind kind, int id, Vector2 position) {
    EXPECT_EQ(event.kind, kind);
    EXPECT_EQ(event.id, id);
    EXPECT_NEAR(event.position.x, position.x, 1e-3f);
    EXPECT_NEAR(event.position.y, position.y, 1e-3f);
}

TEST(PointerMapping, WindowPointsAndLayoutPixelsMapBothWays) {
    const PointerMapping mapping = HighDensityWindow();
    struct Case {
        Vector2 window, reference;
    } const cases[] = {
        {{50, 0}, {0, 0}},        // the layout's top-left corner, right of the bar
        {{450, 640}, {800, 1280}},
        {{300, 320}, {500, 640}},
        {{10, 10}, {-80, 20}},    // on the bar: outside the layout
    };
    for (const Case& c : cases) {
        // Window point (300, 320) is pixel (600, 640), and taking off the 100-pixel bar gives
        // (500, 640). A point on the bar is not clamped: x = 10 becomes 20 - 100 = -80.
        const Vector2 reference = mapping.ToReference(c.window);
        EXPECT_NEAR(reference.x, c.reference.x, 1e-3f);
        EXPECT_NEAR(reference.y, c.reference.y, 1e-3f);
        // Back: where the renderer draws that layout point, in window points.
        const Vector2 pixels = mapping.letterbox.ToTarget(c.reference);
        // The letterbox gives target pixels, so two pixels per point are divided out.
        EXPECT_NEAR(pixels.x / 2, c.window.x, 1e-3f);
        EXPECT_NEAR(pixels.y / 2, c.window.y, 1e-3f);
    }
}

TEST(DesktopInput, TheLeftMouseButtonIsPointerZeroWhileHeld) {
    DesktopInput input;
    engine::InputFeed feed;
    const PointerMapping mapping = HighDensityWindow();
    // Of the six events only three count: motion before the press, the right button and motion
    // after the release must leave no pointer event.
    for (const SDL_Event& event : {MouseMotion(100, 100), MouseButton(SDL_MOUSEBUTTONDOWN, 300, 320),
                                   MouseMotion(310, 320), MouseButton(SDL_MOUSEBUTTONDOWN, 300, 320, SDL_BUTTON_RIGHT),
                                   MouseButton(SDL_MOUSEBUTTONUP, 320, 330), MouseMotion(100, 100)})
        EXPECT_EQ(input.Feed(event, mapping, feed), DesktopInput::Outcome::Continue);
    const auto pointers = Pointers(feed);
    ASSERT_EQ(pointers.size(), 3u);
    ExpectPointer(pointers[0], PointerEvent::Kind::Down, 0, {500, 640});
    // x = 310 is pixel 620, less the bar of 100.
    ExpectPointer(pointers[1], PointerEvent::Kind::Move, 0, {520, 640});
    ExpectPointer(pointers[2], PointerEvent::Kind::Up, 0, {540, 660});
}

TEST(DesktopInput, FingersArePointersFromOneAndTheirMouseEchoesAreIgnored) {
    DesktopInput input;
    engine::InputFeed feed;
    const PointerMapping mapping = HighDensityWindow();
    // Finger 77 becomes pointer 1 and finger 78 pointer 2. Lifting 77 frees number 1, which finger
    // 79 then takes. Finger 90 never went down, so its motion is dropped, as is the mouse event
    // made from the first touch.
    for (const SDL_Event& event :
         {Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 250, 320, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          Finger(SDL_FINGERDOWN, 78, 0.1f, 0), Finger(SDL_FINGERMOTION, 77, 0.6f, 0.5f), Finger(SDL_FINGERUP, 77, 0.6f, 0.5f),
          Finger(SDL_FINGERDOWN, 79, 0.5f, 1), Finger(SDL_FINGERMOTION, 90, 0.5f, 0.5f)})
        input.Feed(event, mapping, feed);
    const auto pointers = Pointers(feed);
    ASSERT_EQ(pointers.size(), 5u);
    // Half of 500 points is 250, which is pixel 500, less the bar of 100.
    ExpectPointer(pointers[0], PointerEvent::Kind::Down, 1, {400, 640});
    ExpectPointer(pointers[1], PointerEvent::Kind::Down, 2, {0, 0});
    ExpectPointer(pointers[2], PointerEvent::Kind::Move, 1, {500, 640});
    ExpectPointer(pointers[3], PointerEvent::Kind::Up, 1, {500, 640});
    ExpectPointer(pointers[4], PointerEvent::Kind::Down, 1, {400, 1280});  // the free number again
}

TEST(DesktopInput, LosingFocusCancelsThePresses) {
    DesktopInput input;
    engine::InputFeed feed;
    const PointerMapping mapping = HighDensityWindow();
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    for (const SDL_Event& event : {MouseButton(SDL_MOUSEBUTTONDOWN, 300, 320), Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
                                   focusLost, MouseButton(SDL_MOUSEBUTTONUP, 300, 320), Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)})
        input.Feed(event, mapping, feed);
    const auto pointers = Pointers(feed);
    // Two presses and two cancels: the releases that arrive after the focus is lost belong to no
    // press and add nothing. Which press is cancelled first is left open.
    ASSERT_EQ(pointers.size(), 4u);
    EXPECT_EQ(pointers[2].kind, PointerEvent::Kind::Cancel);
    EXPECT_EQ(pointers[3].kind, PointerEvent::Kind::Cancel);
}

TEST(DesktopInput, EscapeAndTheAndroidBackKeyAreTheBackKeyAndCloseQuits) {
    const PointerMapping mapping = HighDensityWindow();
    struct Case {
        SDL_Event event;
        std::optional<engine::Key> key;
    } const cases[] = {
        {Key(SDLK_ESCAPE), engine::Key::Escape},
        {Key(SDLK_AC_BACK), engine::Key::Escape},
        {Key(SDLK_RETURN), engine::Key::Return},
        {Key(SDLK_SPACE), engine::Key::Space},
        {Key(SDLK_ESCAPE, true), std::nullopt},  // a held key's repeats are not new presses
        {Key(SDLK_a), std::nullopt},
    };
    for (const Case& c : cases) {
        // A new input and feed for each case keep a key from one case from showing as down in the
        // next.
        DesktopInput input;
        engine::InputFeed feed;
        EXPECT_EQ(input.Feed(c.event, mapping, feed), DesktopInput::Outcome::Continue);
        feed.BeginFrame();
        // All three keys are checked each time, so a wrong extra key would be noticed. An empty
        // expectation equals none of them, so then all must be up.
        for (engine::Key key : {engine::Key::Escape, engine::Key::Return, engine::Key::Space})
            EXPECT_EQ(feed.IsDown(key), c.key == key) << c.event.key.keysym.sym;
    }
    DesktopInput input;
    engine::InputFeed feed;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(input.Feed(quit, mapping, feed), DesktopInput::Outcome::Quit);
}

}  // namespace

namespace {

TEST(PointerMapping, ATallScreenMapsItsWholeHeight) {
    // The layout keeps its width of 800 and takes its height from the screen's shape: 800 x 2400 /
    // 1080 = 1777.78.
    const engine::Vector2 layout{800, 800.0f * 2400 / 1080};
    struct Case {
        const char* what;
        PointerMapping mapping;
        engine::Vector2 window, reference;
    } const cases[] = {
        // A 20:9 window of 540 x 1200 points at two pixels a point: 1080 x 2400, no bars.
        {"bottom-right corner", {engine::Letterbox::Fit(layout, 1080, 2400), {2, 2}, {540, 1200}}, {540, 1200}, {800, 1777.78f}},
        {"the middle", {engine::Letterbox::Fit(layout, 1080, 2400), {2, 2}, {540, 1200}}, {270, 600}, {400, 888.89f}},
        // --screen 1080x2400 shown in a 1280 x 1024 window: scaled to 460.8 x 1024 between bars.
        {"simulated screen, top-left", {engine::Letterbox::Fit(layout, 1280, 1024), {1, 1}, {1280, 1024}}, {409, 0}, {0, 0}},
        {"simulated screen, middle", {engine::Letterbox::Fit(layout, 1280, 1024), {1, 1}, {1280, 1024}}, {639.4f, 512}, {400, 888.89f}},
    };
    for (const Case& c : cases) {
        // In the simulated screen the scale is 1024 / 1777.78 = 0.576. The bar of (1280 - 460.8) /
        // 2 = 409.6 counts as 409 whole pixels, so the middle lies at 409 + 230.4 = 639.4.
        const engine::Vector2 reference = c.mapping.ToReference(c.window);
        EXPECT_NEAR(reference.x, c.reference.x, 0.05f) << c.what;
        EXPECT_NEAR(reference.y, c.reference.y, 0.05f) << c.what;
    }
}

}  // namespace
