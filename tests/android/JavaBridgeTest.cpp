// The Java bridge against a Java VM in this process: typed calls of every kind, objects and
// fields, failures as log lines, proxies called from Java threads, messages to scene objects,
// threads attaching and detaching, and references that do not pile up.
#include "JniReferenceCount.h"
#include "TestJvm.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace dalbo::test {
namespace {

using engine::java::Object;
using engine::java::TextList;
using engine::java::Value;
using ::testing::ElementsAre;

// Dotted, as the bridge takes class names; the hand-written JNI further down needs the same name
// with slashes.
constexpr const char* kNumbers = "dalbo.test.Numbers";

class JavaBridgeTest : public JvmTest {
protected:
    // No exception left pending on this thread.
    void ExpectNoPendingException() { EXPECT_FALSE(bridge.Env()->ExceptionCheck()); }

    // Captures from the start of each test, so a test can also assert at its end that no error was
    // logged on the way.
    engine::LogCapture logs;
};

TEST_F(JavaBridgeTest, StaticCallsConvertEveryKindBothWays) {
    EXPECT_EQ(bridge.CallStatic<int>(kNumbers, "sum", 40, 2), 42);
    // 2^40 does not fit 32 bits, so the doubled value 2^41 comes back only if neither the argument
    // nor the result is narrowed to an int.
    EXPECT_EQ(bridge.CallStatic<std::int64_t>(kNumbers, "twice", std::int64_t{1} << 40), std::int64_t{1} << 41);
    EXPECT_EQ(bridge.CallStatic<std::int64_t>(kNumbers, "sum", 1, 2), 3);  // a long result takes an int method
    EXPECT_EQ(bridge.CallStatic<bool>(kNumbers, "not", false), true);
    EXPECT_EQ(bridge.CallStatic<float>(kNumbers, "half", 3.0f), 1.5f);
    EXPECT_EQ(bridge.CallStatic<double>(kNumbers, "third", 9.0), 3.0);
    // Korean and a character outside the BMP survive the round trip through UTF-16.
    EXPECT_EQ(bridge.CallStatic<std::string>(kNumbers, "echo", "달보 🌙 ok"), "달보 🌙 ok");
    // A null text from Java becomes an empty string, not a failed call: the optional still holds a
    // value.
    EXPECT_EQ(bridge.CallStatic<std::string>(kNumbers, "echo", nullptr), "");
    EXPECT_EQ(bridge.CallStatic<int>(kNumbers, "length", "abc"), 3);  // text to a CharSequence parameter
    EXPECT_EQ(bridge.CallStatic<std::vector<int>>(kNumbers, "reversed", std::vector<int>{1, 2, 3}), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(bridge.CallStatic<std::vector<std::string>>(kNumbers, "split", "a,b,c"),
              (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(bridge.CallStatic<std::string>(kNumbers, "joined", std::vector<std::string>{"x", "y"}), "x+y");
    EXPECT_EQ(bridge.CallStatic<TextList>(kNumbers, "listOf", "Sunday,Monday"), (TextList{{"Sunday", "Monday"}}));
    EXPECT_EQ(bridge.CallStatic<std::string>(kNumbers, "joinedList", TextList{{"Sunday", "Friday"}}), "Sunday+Friday");
    // Here null goes in as the list itself. Java sees a null reference and answers with the four
    // letters "null", unlike the null result of echo above.
    EXPECT_EQ(bridge.CallStatic<std::string>(kNumbers, "joinedList", nullptr), "null");
    // The list reaches Java as a java.util.ArrayList, whatever the declared parameter type is.
    EXPECT_EQ(bridge.CallStatic<std::string>(kNumbers, "describe", TextList{{"a"}}), "java.util.ArrayList");
    // Without a result type the call returns a bool that says whether it went through.
    EXPECT_TRUE(bridge.CallStatic("dalbo.test.CallLog", "record", "void call"));
    EXPECT_THAT(TakeCalls(), ElementsAre("void call"));
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Error, ""));
}

TEST_F(JavaBridgeTest, ObjectsAreMadeCalledAndTheirFieldsRead) {
    // The constructor is chosen by the argument types, an int and a text. The 5 becomes base, so
    // plus(2) gives 7.
    const Object numbers = bridge.New(kNumbers, 5, "five");
    ASSERT_TRUE(numbers);
    EXPECT_EQ(bridge.Call<int>(numbers, "plus", 2), 7);
    EXPECT_EQ(bridge.Call<std::string>(numbers, "label"), "five");
    EXPECT_EQ(bridge.GetField<int>(numbers, "base"), 5);
    EXPECT_EQ(bridge.GetField<std::string>(numbers, "label"), "five");  // private fields too
    EXPECT_EQ(bridge.GetStaticField<std::string>(kNumbers, "GREETING"), "안녕 🌙");
    EXPECT_EQ(bridge.GetStaticField<int>(kNumbers, "counter"), 7);

    // Two separate questions: the optional tells whether the call worked, the Object inside
    // whether Java returned something other than null. Both must hold before the object is used.
    const std::optional<Object> made = bridge.CallStatic<Object>(kNumbers, "make", 9);
    ASSERT_TRUE(made && *made);
    EXPECT_EQ(bridge.Call<int>(*made, "plus", 1), 10);
    // An object passed back goes to a parameter it is an instance of.
    EXPECT_EQ(bridge.CallStatic<std::string>(kNumbers, "describe", *made), kNumbers);
    // A class object met in Java answers static calls.
    const std::optional<Object> type = bridge.Call<Object>(*made, "getClass");
    ASSERT_TRUE(type);
    // The first argument may be a class object instead of a class name; the static method is then
    // looked up in the class it stands for.
    EXPECT_EQ(bridge.CallStatic<int>(*type, "sum", 1, 1), 2);
    EXPECT_EQ(bridge.Call<std::string>(*type, "getName"), kNumbers);  // and instance calls of java.lang.Class
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Error, ""));
}

TEST_F(JavaBridgeTest, FailuresAreLoggedWithClassMemberAndReasonAndLeaveNoException) {
    // The result types differ, so each lambda reduces its own sign of failure (an empty optional,
    // false or a null object) to one bool.
    struct Case {
        std::function<bool()> call;  // true when the call reported failure
        std::string logged;
    };
    // The messages name the C++ argument kinds, so 1 and "2" appear as (int, text). Lookup fails
    // on the argument types, while a method that is found but returns another type gets its own
    // message.
    const Case cases[] = {
        {[&] { return !bridge.FindClass("no.such.Type"); }, "class no.such.Type was not found: java.lang.ClassNotFoundException: no.such.Type"},
        {[&] { return !bridge.CallStatic<int>(kNumbers, "nope", 1); }, "class dalbo.test.Numbers has no public static method nope(int)"},
        {[&] { return !bridge.CallStatic<int>(kNumbers, "sum", 1, "2"); }, "has no public static method sum(int, text)"},
        {[&] { return !bridge.CallStatic<std::string>(kNumbers, "sum", 1, 2); }, "dalbo.test.Numbers.sum returns I, which is not a text"},
        {[&] { return !bridge.CallStatic(kNumbers, "fail", "boom"); },
         "Java exception in dalbo.test.Numbers.fail: java.lang.IllegalStateException: boom"},
        {[&] { return !bridge.New(kNumbers, "no such constructor"); }, "class dalbo.test.Numbers has no public constructor(text)"},
        {[&] { return !bridge.CallStatic<TextList>(kNumbers, "mixedList"); }, "entry 1 of the list is not a java.lang.String"},
        {[&] { return !bridge.GetStaticField<int>(kNumbers, "missing"); }, "class dalbo.test.Numbers has no field missing"},
        {[&] { return !bridge.GetStaticField<std::string>(kNumbers, "counter"); }, "field dalbo.test.Numbers.counter is of type I"},
        {[&] { return !bridge.Call<int>(Object(), "plus", 1); }, "method plus called on a null object"},
    };
    for (const Case& one : cases) {
        // Dropping the earlier lines makes sure that the match comes from this case and not from
        // one before it.
        logs.Clear();
        EXPECT_TRUE(one.call()) << one.logged;
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, one.logged)) << one.logged << "\nlogged: "
                                                                       << ::testing::PrintToString(logs.Texts());
        // JNI forbids most calls while an exception is pending, so one left behind here would
        // spoil the next case.
        ExpectNoPendingException();
    }
    // The bridge goes on working after each of them.
    EXPECT_EQ(bridge.CallStatic<int>(kNumbers, "sum", 1, 2), 3);
}

TEST_F(JavaBridgeTest, ProxiesAnswerJavaCallsFromAnyJavaThread) {
    // The handler runs on this thread and on a Java thread, so the containers it fills are
    // guarded.
    std::mutex mutex;
    std::vector<std::string> calls;
    std::set<std::thread::id> threads;
    const Object listener = bridge.Implement("dalbo.test.Numbers$Listener", [&](const std::string& method,
                                                                              const std::vector<Value>& args) -> Value {
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
        calls.push_back(method + "/" + std::to_string(args.size()));
        // Arguments arrive as variants in the order of the Java parameters: the number first, then
        // the text. With 3 and "three" this gives "three3". std::get would throw if an argument
        // arrived as another type.
        if (method == "name") return std::get<std::string>(args[1]) + std::to_string(std::get<int>(args[0]));
        if (method == "flag") return true;
        return std::monostate{};
    });
    ASSERT_TRUE(listener);
    // Four calls reach the handler: name, flag, nothing and name again. The closing "true;false"
    // adds no entry to calls, so the handler is not what answers those two.
    EXPECT_EQ(bridge.CallStatic<std::string>(kNumbers, "callListener", listener), "three3;true;four4;true;false");
    EXPECT_THAT(calls, ElementsAre("name/2", "flag/0", "nothing/0", "name/2"));
    EXPECT_EQ(threads.size(), 2u);  // this thread and the Java thread the stand-in started
}

TEST_F(JavaBridgeTest, AProxyReleasedInCppAnswersNullAndSaysSo) {
    // A handler that throws answers null (a primitive result: its zero) and is logged.
    Object listener = bridge.Implement("dalbo.test.Numbers$Listener", [](const std::string&, const std::vector<Value>&) -> Value {
        throw std::runtime_error("handler broke");
    });
    // The same sequence as with a working handler: both name results turn to null and flag to
    // false, while the last two values stay as they were, since they do not depend on the handler.
    EXPECT_EQ(bridge.CallStatic<std::string>(kNumbers, "callListener", listener), "null;false;null;true;false");
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "native handler of dalbo.test.Numbers$Listener.name failed: handler broke"));

    // Java keeps the proxy (here: hand-written JNI holds it); its handler goes with the last
    // C++ copy.
    JNIEnv* env = bridge.Env();
    // A global reference of its own keeps the Java proxy alive, however many C++ copies remain.
    const jobject javaSide = env->NewGlobalRef(engine::java::JvmBridge::Raw(listener));
    // This was the only C++ copy, so the handler is released here while the Java object lives on.
    listener = Object();
    const jclass numbers = env->FindClass("dalbo/test/Numbers");
    // Plain JNI is used because no Object is left to pass to the bridge. The signature reads:
    // takes a Numbers$Listener, returns a String.
    const jmethodID call = env->GetStaticMethodID(numbers, "callListener", "(Ldalbo/test/Numbers$Listener;)Ljava/lang/String;");
    const auto text = static_cast<jstring>(env->CallStaticObjectMethod(numbers, call, javaSide));
    // Must hold before text is touched: after an exception the returned reference is not usable.
    ASSERT_FALSE(env->ExceptionCheck());
    const char* chars = env->GetStringUTFChars(text, nullptr);
    EXPECT_STREQ(chars, "null;false;null;true;false");
    // The characters belong to the string and go back before its reference is deleted. The local
    // references are deleted by hand because this native thread does not return to Java, which
    // would otherwise free them.
    env->ReleaseStringUTFChars(text, chars);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "whose native side was released"));
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(numbers);
    env->DeleteGlobalRef(javaSide);
}

// Receives messages in the tests.
class MessageTarget : public engine::Component {
public:
    // Keeps the argument and the delivering thread side by side, so order and thread can be
    // checked together.
    void Ring(const std::string& argument) {
        received.push_back(argument);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> received;
    std::vector<std::thread::id> threads;
};
// Registers the method under the text "Ring", which is how a message from Java names it; without
// this the text could not be matched to a C++ member.
const engine::ComponentRegistration<MessageTarget> kMessageTarget("JavaMessageTarget", [](auto& type) {
    type.Operation("Ring", &MessageTarget::Ring);
});

TEST_F(JavaBridgeTest, MessagesFromJavaReachTheNamedObjectOnTheMainThreadInALaterFrame) {
    engine::GameObject& object = engine::GameObject::Create("Phone");
    MessageTarget& target = object.AddComponent<MessageTarget>();
    // Sent from a Java thread of its own, then from this one.
    const Object messages = bridge.FindClass("dalbo.engine.NativeMessages");
    // Runnable declares only run, so the method name and the arguments need no look.
    const Object sender = bridge.Implement("java.lang.Runnable", [&](const std::string&, const std::vector<Value>&) -> Value {
        bridge.CallStatic(messages, "send", "Phone", "Ring", "from a Java thread");
        return std::monostate{};
    });
    const Object thread = bridge.New("java.lang.Thread", sender);
    bridge.Call(thread, "start");
    // Waiting for the thread fixes the order: its message is queued before the second one is sent.
    bridge.Call(thread, "join");
    bridge.CallStatic(messages, "send", "Phone", "Ring", "dalbo_0001");
    // Even the message sent from the main thread is not delivered inside send; both wait for the
    // next frame.
    EXPECT_TRUE(target.received.empty());
    Step();
    EXPECT_THAT(target.received, ElementsAre("from a Java thread", "dalbo_0001"));
    EXPECT_THAT(target.threads, ElementsAre(std::this_thread::get_id(), std::this_thread::get_id()));

    // A message for an object that does not exist is logged in its frame.
    bridge.CallStatic(messages, "send", "Nobody", "Ring", "x");
    Step();
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Nobody"));
}

TEST_F(JavaBridgeTest, ThreadsThatCallInAreAttachedAndDetachedWhenTheyEnd) {
    // getAllStackTraces returns a map with one entry per live Java thread, attached native threads
    // included, so its size is the count. A failed call gives -1.
    const auto liveThreads = [&] {
        const std::optional<Object> all = bridge.CallStatic<Object>("java.lang.Thread", "getAllStackTraces");
        return all ? bridge.Call<int>(*all, "size").value_or(-1) : -1;
    };
    const int before = liveThreads();
    std::optional<int> fromThread;
    int during = 0;
    // A new native thread is unknown to the VM until its first bridge call attaches it. It counts
    // the threads while still attached and therefore sees one more than before.
    std::thread caller([&] {
        fromThread = bridge.CallStatic<int>(kNumbers, "sum", 2, 3);
        during = liveThreads();
    });
    caller.join();
    EXPECT_EQ(fromThread, 5);
    EXPECT_EQ(during, before + 1);
    // The detach happens as the thread ends, so the old count can only be expected after the join.
    EXPECT_EQ(liveThreads(), before);
}

TEST_F(JavaBridgeTest, ReferencesStayFlatOverAHundredThousandCalls) {
    // Taken before numbers is created, so what that object holds falls under the margins allowed
    // at the end.
    const dalbo::test::JniReferenceCount start = CountJniReferences(bridge.Vm());
    ASSERT_GE(start.locals, 0) << "the VM offers no JVMTI heap walk";
    const Object numbers = bridge.New(kNumbers, 1, "one");
    // Over the loop the i % 10 branch runs 10'000 times and the throwing call 100 times (i = 0,
    // 1000, up to 99'000). One reference leaked per pass of even the rarest branch would add about
    // 100.
    for (int i = 0; i < 100'000; ++i) {
        // Texts, arrays, lists and objects in and out, and a Java exception now and then.
        bridge.CallStatic<std::string>(kNumbers, "echo", "text");
        bridge.Call<int>(numbers, "plus", i);
        if (i % 10 == 0) {
            bridge.CallStatic<TextList>(kNumbers, "listOf", "a,b");
            bridge.CallStatic<std::string>(kNumbers, "joined", std::vector<std::string>{"a", "b"});
            bridge.CallStatic<Object>(kNumbers, "make", i);
            bridge.GetField<std::string>(numbers, "label");
        }
        if (i % 1000 == 0) bridge.CallStatic(kNumbers, "fail", "now and then");
    }
    const dalbo::test::JniReferenceCount end = CountJniReferences(bridge.Vm());
    // The margins are small constants for things held once, such as numbers and whatever is looked
    // up a single time. They do not grow with the number of calls.
    EXPECT_LE(end.locals, start.locals + 2) << "local references before: " << start.locals;
    EXPECT_LE(end.globals, start.globals + 8) << "global references before: " << start.globals;
    ExpectNoPendingException();
}

}  // namespace
}  // namespace dalbo::test
