/*
 * Counts constructor and destructor calls to check that Singleton builds its object on first
 * access, returns that same object until DestroyInstance, and then builds a new one.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

namespace {

struct Counted {
    static inline int constructed = 0;
    static inline int destroyed = 0;
    Counted() { ++constructed; }
    ~Counted() { ++destroyed; }
    int value = 0;
};

TEST(Singleton, CreatesOnFirstUseAndAfreshOneAfterDestroy) {
    // The counters are static and keep their values when the test is repeated in one process.
    Counted::constructed = Counted::destroyed = 0;
    Singleton<Counted>::DestroyInstance();  // never accessed: harmless
    EXPECT_EQ(Counted::constructed, 0);

    Singleton<Counted>::Instance().value = 7;
    EXPECT_EQ(&Singleton<Counted>::Instance(), &Singleton<Counted>::Instance());
    EXPECT_EQ(Singleton<Counted>::Instance().value, 7);
    EXPECT_EQ(Counted::constructed, 1);

    Singleton<Counted>::DestroyInstance();
    EXPECT_EQ(Counted::destroyed, 1);
    EXPECT_EQ(Singleton<Counted>::Instance().value, 0);
    EXPECT_EQ(Counted::constructed, 2);
    Singleton<Counted>::DestroyInstance();
}

}  // namespace
