// Every Korean text of the interface can be drawn with the interface's typefaces: no glyph is
// missing and the rendered text has ink.
#include "core/Constants.h"

#include "engine/render/FontLibrary.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

namespace {

// Both tests run over this list, so a text added to the constants is covered only when it is
// entered here too.
const char* const kTexts[] = {
    Constants::_notificationTitle, Constants::_notificationMessage, Constants::_agreementMessage,
    Constants::_mailSubject, Constants::_permissionMessage, Constants::_updateTitle, Constants::_updateMessage,
    Constants::_updateForceMessage, Constants::_networkTitle, Constants::_networkDisconnect,
    Constants::_introProgressMessage, Constants::_resourceUpdateMessage, Constants::_contentsInfoMessage,
    Constants::_thumbnailInfoMessage, Constants::_permissionTitle, Constants::_permissionCameraMessage, Constants::_info,
    Constants::_noNetwork, Constants::_startDownload, Constants::_randomCallTitle, Constants::_randomCallInfo,
    Constants::_quitInfo, Constants::_networkErrorTitle, Constants::_networkErrorContentsPlayInfo,
    Constants::_callResponseInfo, Constants::_repeatCall, Constants::_repeatPlay, Constants::_repeatCallNotDownloadInfo,
    Constants::_repeatSongNotDownloadInfo, Constants::_repeatCallInfo, Constants::_repeatSongInfo,
    Constants::_contentsDeleteTitle, Constants::_contentsNoSelect, Constants::_contentsDeleteWithSelect,
    Constants::_noDownloadContents, Constants::_notiSameTimeInfo, Constants::_red, Constants::_yellow, Constants::_blue,
    Constants::_delete, Constants::_confirm, Constants::_cancel, Constants::_applicationQuitTitle,
    Constants::_applicationQuit,
};

// Both weights are checked, since a glyph present in one may be lacking in the other. The last
// check guards against a lookup that always reports nothing.
TEST(KoreanText, EveryInterfaceTextHasAllItsGlyphs) {
    engine::FontLibrary fonts(engine::FontLibrary::DefaultFiles());
    for (const char* text : kTexts)
        for (engine::FontWeight weight : {engine::FontWeight::Regular, engine::FontWeight::Bold})
            EXPECT_TRUE(fonts.MissingGlyphs(text, weight).empty()) << text;
    // The check itself sees a character the typeface lacks.
    EXPECT_EQ(fonts.MissingGlyphs("달\U0001F600", engine::FontWeight::Regular), std::u32string(U"\U0001F600"));
}

// Having a glyph does not prove that it gets drawn, so this test goes through the renderer and
// looks at the pixels.
TEST(KoreanText, EveryInterfaceTextRendersWithInk) {
    engine::PixelCanvas canvas(800, 1280);
    engine::Renderer renderer;
    for (const char* text : kTexts) {
        // A new list for each text, so that one draw holds that text alone.
        engine::DrawList list;
        engine::DrawText command;
        command.text = text;
        // A margin of 20 on every side of the canvas: 800 - 40 = 760 and 1280 - 40 = 1240.
        command.rect = {20, 20, 760, 1240};
        command.fontSize = 30;
        command.color = {1, 1, 1, 1};
        list.Add(command);
        renderer.Draw(list, canvas);
        const engine::Screenshot shot = canvas.ToScreenshot();
        int ink = 0;
        // Counts in the upper 400 rows only, so the text has to appear there and not just
        // somewhere on the canvas.
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 800; ++x) ink += shot.PixelAt(x, y) > 0x808080 ? 1 : 0;
        // Asks for more than 20 pixels above the threshold, so a few stray ones do not pass for
        // text.
        EXPECT_GT(ink, 20) << text;
    }
}

}  // namespace
