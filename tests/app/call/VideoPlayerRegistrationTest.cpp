// What templates can set and call on the video players' components.
#include "engine/reflect/TypeRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Finds each type by name in the global registry and compares its field and operation names
// exactly, in any order. A name that is missing fails the test, and so does one that is added
// without being listed here.
TEST(VideoPlayerRegistration, TemplatesReachTheFieldsAndOperations) {
    // An empty list is a check too: such a type must offer no fields or no operations at all.
    const struct {
        const char* type;
        std::vector<std::string> fields;
        std::vector<std::string> operations;
    } cases[] = {
        {"VideoPlayer", {"url", "clip"}, {"Prepare", "Play", "Pause", "Stop"}},
        {"VideoPlayerManager",
         {"_rawObject", "_componentsObject"},
         {"PlayVideo", "StopVideo", "Release", "Pause", "Play", "TogglePlayback", "Seek", "SeekBySeconds", "SeekForward",
          "SeekBackward"}},
        {"VideoPlayerComponent",
         {"_spendTimeText", "_totalTimeText", "_componentPanel", "_lockPanel", "_loadingObject", "_blueLightPanel",
          "_playObject", "_lockObject", "_screenObject"},
         {"OnClickPlay", "OnClickForward", "OnClickBackward", "OnClickLock", "OnClickScreen", "OnScreenTouch"}},
        {"VideoPlayerScroll", {"_fillImage", "_pointRect", "_image"}, {}},
        {"VideoPlayerBackground", {}, {}},
        {"OrbiPlayerBase", {}, {}},
        {"DesktopOrbiPlayer", {}, {}},
    };
    for (const auto& c : cases) {
        const engine::TypeInfo* type = engine::TypeRegistry::Global().Find(c.type);
        // The lines below use the pointer, so an unknown type ends the whole test here and leaves
        // the remaining rows unchecked.
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_TRUE(type->IsComponent()) << c.type;
        EXPECT_THAT(type->FieldNames(), testing::UnorderedElementsAreArray(c.fields)) << c.type;
        EXPECT_THAT(type->OperationNames(), testing::UnorderedElementsAreArray(c.operations)) << c.type;
    }
}

}  // namespace
