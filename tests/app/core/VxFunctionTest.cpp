/*
 * Checks two helpers: one turns a list of std::any into a typed vector, the other takes no
 * argument yet must reach the Engine object that the test has built.
 */
#include "core/VxFunction.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(ToListTest, CastsEachElementInOrderAndKeepsEmptyOnesEmpty) {
    EXPECT_THAT(VxFunction::ToList<std::string>({std::string("a"), std::any(), std::string("c")}),
                ::testing::ElementsAre("a", "", "c"));
    auto first = std::make_shared<int>(1);
    const std::vector<std::shared_ptr<int>> pointers = VxFunction::ToList<std::shared_ptr<int>>({first, std::any()});
    EXPECT_THAT(pointers, ::testing::ElementsAre(first, nullptr));
    EXPECT_TRUE(VxFunction::ToList<int>({}).empty());
    // The int 2 is not a std::string, so one wrong element makes the whole call throw and no
    // partial list comes back.
    EXPECT_THROW(VxFunction::ToList<std::string>({std::string("a"), 2}), std::bad_any_cast);
}

TEST(AppQuitTest, AsksTheHostToEndTheApplication) {
    engine::FakeClock clock;
    engine::Engine engine(clock);
    EXPECT_FALSE(engine.QuitRequested());
    VxFunction::AppQuit();
    EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
