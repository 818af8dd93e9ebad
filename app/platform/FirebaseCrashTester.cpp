/*
 * Throws on the first update, resetting the counter beforehand so that 60 quiet updates pass
 * before the next throw.
 */
#include "platform/FirebaseCrashTester.h"

#include "engine/reflect/TypeRegistry.h"

#include <stdexcept>

namespace {
const engine::ComponentRegistration<FirebaseCrashTester> kRegistration("FirebaseCrashTester", [](auto&) {});
}  // namespace

void FirebaseCrashTester::Update() {
    if (_counter <= 0) {
        _counter = 60;
        throw std::runtime_error("test exception please ignore");
    }
    --_counter;
}
