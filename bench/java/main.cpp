// bench-java: one static Java method with two int arguments (dalbo.bench.Adder.sum), called
// 1,000,000 times through the Java bridge (by name, its ids cached) and through hand-written
// JNI with the class and method id looked up once, in the same VM and run. Five alternating
// rounds after a warm-up; each side's best round counts.
// Ends with: RESULT java ratio=R bridge_ns=B jni_ns=J (goal: ratio <= 1.5)
#include "../BenchArguments.h"
#include "engine/java/JvmBridge.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kCalls = 1'000'000;
constexpr int kRounds = 5;

template <class Loop>
double NanosecondsPerCall(Loop loop, std::int64_t& checksum) {
    const auto start = std::chrono::steady_clock::now();
    checksum += loop();
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / kCalls;
}

}  // namespace

int main(int argc, char** argv) {
    engine::CommandLine line;
    if (const auto status = ReadBenchArguments("bench-java", "usage: bench-java\n", line, argc, argv)) return *status;
    const auto bridge = engine::java::JvmBridge::Start({{DALBO_JAVA_CLASS_PATH}, {"-Xrs"}});
    if (!bridge) {
        std::fputs("bench-java: the Java VM did not start\n", stderr);
        return 1;
    }
    const engine::java::Object adder = bridge->FindClass("dalbo.bench.Adder");
    JNIEnv* env = bridge->Env();
    const auto type = static_cast<jclass>(engine::java::JvmBridge::Raw(adder));
    const jmethodID sum = type ? env->GetStaticMethodID(type, "sum", "(II)I") : nullptr;
    if (!sum) {
        std::fputs("bench-java: dalbo.bench.Adder.sum(int, int) is not on the class path\n", stderr);
        return 1;
    }

    const auto throughBridge = [&] {
        std::int64_t total = 0;
        for (int i = 0; i < kCalls; ++i) total += *bridge->CallStatic<int>(adder, "sum", i, 1);
        return total;
    };
    const auto handWritten = [&] {
        std::int64_t total = 0;
        for (int i = 0; i < kCalls; ++i) {
            total += env->CallStaticIntMethod(type, sum, i, 1);
            if (env->ExceptionCheck()) return total;  // as careful code checks after every call
        }
        return total;
    };

    std::int64_t checksum = 0;
    NanosecondsPerCall(throughBridge, checksum);  // warm-up: the JIT compiles both paths
    NanosecondsPerCall(handWritten, checksum);
    double bridgeBest = 1e30;
    double jniBest = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        const double viaBridge = NanosecondsPerCall(throughBridge, checksum);
        const double viaJni = NanosecondsPerCall(handWritten, checksum);
        bridgeBest = std::min(bridgeBest, viaBridge);
        jniBest = std::min(jniBest, viaJni);
        fmt::print("round {}: bridge {:.1f} ns/call, hand-written JNI {:.1f} ns/call\n", round + 1, viaBridge, viaJni);
    }
    const double ratio = bridgeBest / jniBest;
    fmt::print("{} calls of dalbo.bench.Adder.sum(int, int): bridge {:.1f} ns, hand-written JNI {:.1f} ns per call "
               "(checksum {}); goal: within 1.5x, {}\n",
               kCalls, bridgeBest, jniBest, checksum, ratio <= 1.5 ? "met" : "NOT met");
    fmt::print("RESULT java ratio={:.2f} bridge_ns={:.1f} jni_ns={:.1f}\n", ratio, bridgeBest, jniBest);
    return 0;
}
