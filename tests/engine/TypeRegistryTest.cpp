/*
 * Exercises the registry that lets named operations and fields of components be used from text and
 * loosely typed values. The types below are registered by objects at namespace scope, so their
 * names can be found once the tests run. The fixture puts a MessagePopup on an object and looks up
 * its type; tests then call operations or set fields through that type and read the outcome from
 * the shared log, the component's members or the error text. The last tests cover duplicate names
 * and messages sent to objects by name.
 */
#include "support/EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The state field is set from a plain int in the tests, so the explicit values matter: 2 has to
// arrive as NOSEE.
enum class ButtonState { NORMAL = 0, CALL = 1, NOSEE = 2 };

// A plain value type, not a component; it is registered separately so that a list of records can
// be converted into a vector of it.
struct Cue {
    Vector3 position;
    Vector4 delay;
};

struct Panel : Component {};

// The log starts out null and the operations write through it unchecked, so a test has to set it
// before anything is called on the component.
struct Popup : Component {
    CallLog* log = nullptr;
    void Release() { log->push_back("Release"); }
};

// Holds one member for each kind of field value under test, and operations with no parameter or
// with one text, int, float or bool. The operations only write to the log, which shows both that a
// call arrived and what its argument was converted to.
struct MessagePopup : Popup {
    // Fields.
    int count = 0;
    float speed = 0;
    bool open = false;
    std::string title;
    Vector2 offset;
    Vector3 position;
    Color tint;
    ButtonState state = ButtonState::NORMAL;
    // These three handles are all filled from a reference to a GameObject; for the panel and the
    // anchor the conversion has to find the component on that object.
    Handle<GameObject> target;
    Handle<Panel> panel;
    Handle<Transform> anchor;
    AssetRef icon;
    std::vector<std::string> labels;
    std::vector<Cue> cues;
    // Operations.
    void Confirm() { log->push_back("Confirm"); }
    void SetTitle(const std::string& text) { log->push_back("SetTitle " + text); }
    void ShowKeyboard(int index) { log->push_back("ShowKeyboard " + std::to_string(index)); }
    // std::to_string prints six decimals, so 0.25 gives "0.250000" and the first four characters
    // give "0.25".
    void SetAlpha(float alpha) { log->push_back("SetAlpha " + std::to_string(alpha).substr(0, 4)); }
    void SetLocked(bool locked) { log->push_back(locked ? "locked" : "unlocked"); }
    // The id is taken by value because the routine uses it again after the wait; the coroutine
    // keeps its own copy, whereas a reference could outlive the caller's string.
    Routine Call(std::string id) {
        log->push_back("Call " + id + " begins");
        co_await NextFrame();
        log->push_back("Call " + id + " ends");
    }
};

// Objects at namespace scope in one file are initialised from top to bottom, so Popup and Cue are
// registered before MessagePopup, which refers to both.
const ComponentRegistration<Panel> kPanel("RegistryTest.Panel");
const ComponentRegistration<Popup> kPopup("RegistryTest.Popup",
                                          [](auto& type) { type.Operation("Release", &Popup::Release); });
// The registered field names differ from the member names. Records must use "_position" and
// "_delay", and errors quote the names used there.
const ValueTypeRegistration<Cue> kCue("RegistryTest.Cue", [](auto& type) {
    type.Field("_position", &Cue::position).Field("_delay", &Cue::delay);
});
// The second template argument names the base type. It is what makes "Release", registered only
// for Popup, callable on a MessagePopup. Registered names are free to differ from the methods, as
// "ConfirmClick" and "RequestCall" do.
const ComponentRegistration<MessagePopup, Popup> kMessagePopup("RegistryTest.MessagePopup", [](auto& type) {
    type.Operation("ConfirmClick", &MessagePopup::Confirm)
        .Operation("SetTitle", &MessagePopup::SetTitle)
        .Operation("ShowKeyboard", &MessagePopup::ShowKeyboard)
        .Operation("SetAlpha", &MessagePopup::SetAlpha)
        .Operation("SetLocked", &MessagePopup::SetLocked)
        .Operation("RequestCall", &MessagePopup::Call)
        .Field("count", &MessagePopup::count)
        .Field("speed", &MessagePopup::speed)
        .Field("open", &MessagePopup::open)
        .Field("title", &MessagePopup::title)
        .Field("offset", &MessagePopup::offset)
        .Field("position", &MessagePopup::position)
        .Field("tint", &MessagePopup::tint)
        .Field("state", &MessagePopup::state)
        .Field("target", &MessagePopup::target)
        .Field("panel", &MessagePopup::panel)
        .Field("anchor", &MessagePopup::anchor)
        .Field("icon", &MessagePopup::icon)
        .Field("labels", &MessagePopup::labels)
        .Field("_cameraInfoList", &MessagePopup::cues)
        .FieldSetter("doubled", [](MessagePopup& popup, const FieldValue& value, std::string& error) {
            // A setter reports failure by returning false with the error filled in by the
            // converter. Returning here keeps the doubling from running on a value that was
            // refused.
            if (!FieldConverter<int>::From(value, popup.count, error)) return false;
            popup.count *= 2;
            return true;
        });
});

class Registry : public EngineTest {
protected:
    // The log has to be attached before any operation runs. A failed ASSERT in SetUp makes
    // GoogleTest skip the test body, so the helpers below never use a null type.
    void SetUp() override {
        object = &GameObject::Create("PopupCommon");
        popup = &object->AddComponent<MessagePopup>();
        popup->log = &log;
        type = TypeRegistry::Global().Find("RegistryTest.MessagePopup");
        ASSERT_NE(type, nullptr);
    }
    // Clearing the error first keeps a message from an earlier call from satisfying a later check.
    // Leaving out the argument passes nullopt, which is distinct from an empty text.
    bool Call(std::string_view operation, std::optional<std::string> argument = {}) {
        error.clear();
        return type->Call(*popup, operation, argument, error);
    }
    bool Set(std::string_view field, const FieldValue& value) {
        error.clear();
        return type->SetField(*popup, field, value, error);
    }
    GameObject* object = nullptr;
    MessagePopup* popup = nullptr;
    const TypeInfo* type = nullptr;
    std::string error;
};

TEST_F(Registry, FindsTypesByNameAndByComponent) {
    // The lookup by component starts from the object itself and must lead to the same TypeInfo as
    // the lookup by name, so the pointers are compared.
    EXPECT_EQ(TypeRegistry::Global().FindFor(*popup), type);
    EXPECT_EQ(popup->TypeName(), "RegistryTest.MessagePopup");
    EXPECT_EQ(TypeNameOf<Cue>(), "RegistryTest.Cue");
    struct Unregistered : Component {};
    EXPECT_EQ(TypeNameOf<Unregistered>(), "Unregistered") << "the C++ name without its namespaces";
    EXPECT_EQ(TypeRegistry::Global().Find("Nope"), nullptr);
    // The created component is held by a temporary that lives to the end of this statement, long
    // enough for the cast to check its dynamic type.
    EXPECT_NE(dynamic_cast<MessagePopup*>(type->Create().get()), nullptr);
}

TEST_F(Registry, OperationsTakeNoArgumentOrOneParsedFromText) {
    struct Case {
        std::string_view operation;
        std::optional<std::string> argument;
        const char* logged;  // nullptr: refused
    };
    // A surplus argument is ignored by an operation that takes none. A missing one counts as empty
    // text for a string parameter but is refused for an int. Numbers must parse as a whole, so
    // "2.5" is no int, and of the words tried for a bool "true" passes and "yes" does not.
    const Case cases[] = {
        {"ConfirmClick", std::nullopt, "Confirm"},
        {"ConfirmClick", "ignored", "Confirm"},
        {"Release", std::nullopt, "Release"},  // from the base type
        {"SetTitle", "안녕", "SetTitle 안녕"},
        {"SetTitle", std::nullopt, "SetTitle "},
        {"ShowKeyboard", "2", "ShowKeyboard 2"},
        {"ShowKeyboard", "two", nullptr},
        {"ShowKeyboard", "2.5", nullptr},
        {"ShowKeyboard", std::nullopt, nullptr},
        {"SetAlpha", "0.25", "SetAlpha 0.25"},
        {"SetLocked", "true", "locked"},
        {"SetLocked", "yes", nullptr},
    };
    for (const Case& c : cases) {
        log.clear();
        bool called = Call(c.operation, c.argument);
        std::string what = std::string(c.operation) + "(" + c.argument.value_or("-") + ")";
        if (c.logged) {
            EXPECT_TRUE(called) << what << ": " << error;
            EXPECT_THAT(log, ElementsAre(c.logged)) << what;
        } else {
            EXPECT_FALSE(called) << what;
            // A refused argument must stop the call before the method runs, so the log has to stay
            // empty.
            EXPECT_TRUE(log.empty()) << what;
            // The error names the type the call was made on and the registered operation name, not
            // the C++ method.
            EXPECT_THAT(error, HasSubstr("RegistryTest.MessagePopup." + std::string(c.operation))) << what;
        }
    }
    EXPECT_FALSE(Call("Missing"));
    EXPECT_EQ(error, "RegistryTest.MessagePopup has no operation \"Missing\"");
}

TEST_F(Registry, AnOperationReturningARoutineStartsIt) {
    // The caller gets only true, not the routine, so the second log line can appear only if the
    // engine itself carries the routine past its wait.
    EXPECT_TRUE(Call("RequestCall", "17"));
    Step();
    EXPECT_THAT(log, ElementsAre("Call 17 begins", "Call 17 ends"));
}

TEST_F(Registry, FieldsTakeValuesOfTheirKind) {
    GameObject& panelObject = GameObject::Create("Panel");
    Panel& panel = panelObject.AddComponent<Panel>();

    EXPECT_TRUE(Set("count", 3));
    EXPECT_TRUE(Set("speed", 2));  // an int is a fine float
    EXPECT_TRUE(Set("open", true));
    EXPECT_TRUE(Set("title", "달보전화"));
    EXPECT_TRUE(Set("offset", Vector2{100, 0}));
    EXPECT_TRUE(Set("position", Vector3{0, 6.5f, -10}));
    EXPECT_TRUE(Set("tint", Color{0.5294118f, 0.5294118f, 0.5294118f, 1}));
    // Enum fields take the underlying number.
    EXPECT_TRUE(Set("state", 2));
    // The same reference to the object is given to three fields of different handle types; the
    // checks below expect the object, its Panel and its Transform.
    EXPECT_TRUE(Set("target", ObjectRef{Handle<GameObject>(panelObject)}));
    EXPECT_TRUE(Set("panel", ObjectRef{Handle<GameObject>(panelObject)}));
    EXPECT_TRUE(Set("anchor", ObjectRef{Handle<GameObject>(panelObject)}));
    EXPECT_TRUE(Set("icon", AssetRef{"UI/icon_call"}));
    EXPECT_TRUE(Set("labels", FieldList{"a", "b"}));
    EXPECT_TRUE(Set("_cameraInfoList",
                    FieldList{FieldRecord{{"_position", Vector3{0, 1, 2}}, {"_delay", Vector4{0, 0, -5, 2}}}}));
    // This writes to the same member as "count", after it, so the 3 set above is replaced by 21 *
    // 2 = 42.
    EXPECT_TRUE(Set("doubled", 21));

    EXPECT_EQ(popup->count, 42);
    EXPECT_EQ(popup->speed, 2.0f);
    EXPECT_TRUE(popup->open);
    EXPECT_EQ(popup->title, "달보전화");
    EXPECT_EQ(popup->offset, (Vector2{100, 0}));
    EXPECT_EQ(popup->position, (Vector3{0, 6.5f, -10}));
    EXPECT_EQ(popup->tint.r, 0.5294118f);
    EXPECT_EQ(popup->state, ButtonState::NOSEE);
    EXPECT_EQ(popup->target.Get(), &panelObject);
    EXPECT_EQ(popup->panel.Get(), &panel);
    EXPECT_EQ(popup->anchor.Get(), &panelObject.GetTransform());
    EXPECT_EQ(popup->icon.path, "UI/icon_call");
    EXPECT_THAT(popup->labels, ElementsAre("a", "b"));
    // A fatal check, because the next line indexes the first element.
    ASSERT_EQ(popup->cues.size(), 1u);
    EXPECT_EQ(popup->cues[0].delay.w, 2);
    // The field held panelObject until now, so this also shows that an empty reference clears the
    // handle instead of leaving it.
    EXPECT_TRUE(Set("target", ObjectRef{})) << "a reference to nothing is allowed";
    EXPECT_FALSE(popup->target);
}

TEST_F(Registry, WrongFieldsAndValuesAreErrorsThatNameTypeAndField) {
    GameObject& bare = GameObject::Create("Bare");
    struct Case {
        std::string_view field;
        FieldValue value;
        const char* error;
    };
    // Entries of a list are counted from 0, so the 2 in {"a", 2} is entry 1. For nested values the
    // expected text is only the inner part of the message, which is why the check looks for a
    // substring.
    const Case cases[] = {
        {"missing", 1, "RegistryTest.MessagePopup has no field \"missing\""},
        {"count", 1.5, "RegistryTest.MessagePopup.count: expected int, got float"},
        {"title", 3, "RegistryTest.MessagePopup.title: expected text, got int"},
        {"panel", ObjectRef{Handle<GameObject>(bare)}, "the object \"Bare\" has no RegistryTest.Panel"},
        {"labels", FieldList{"a", 2}, "RegistryTest.MessagePopup.labels: entry 1: expected text, got int"},
        {"_cameraInfoList", FieldList{FieldRecord{{"_zoom", 1}}}, "RegistryTest.Cue has no field \"_zoom\""},
        {"_cameraInfoList", FieldList{3}, "entry 0: expected record, got int"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Set(c.field, c.value)) << c.field;
        EXPECT_THAT(error, HasSubstr(c.error)) << c.field;
    }
    // The case with 1.5 was aimed at this member, which must still hold its initial value.
    EXPECT_EQ(popup->count, 0) << "a refused value changes nothing";
}

TEST_F(Registry, ASecondRegistrationOfANameIsIgnored) {
    // The capture has to exist before the second registration, whose constructor logs the error.
    LogCapture capture;
    struct Impostor : Component {};
    ComponentRegistration<Impostor> again("RegistryTest.Panel");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "registered twice"));
    // Comparing the type index shows that the name still leads to Panel and not to the later type.
    EXPECT_EQ(TypeRegistry::Global().Find("RegistryTest.Panel")->Type(), std::type_index(typeid(Panel)));
}

TEST_F(Registry, MessagesReachEveryComponentOfTheNamedObjectThatHasTheOperation) {
    Popup& second = object->AddComponent<Popup>();
    // The second component needs the log as well, since its Release writes through the pointer.
    second.log = &log;

    // Both components have Release, the first through its base type, so one message gives two log
    // lines. SetTitle exists only on MessagePopup and gives one. The path with a leading slash
    // finds the same object.
    EXPECT_TRUE(SendMessage("PopupCommon", "Release"));
    EXPECT_THAT(log, ElementsAre("Release", "Release"));
    log.clear();
    EXPECT_TRUE(SendMessage("/PopupCommon", "SetTitle", "hello"));
    EXPECT_THAT(log, ElementsAre("SetTitle hello"));

    LogCapture capture;
    EXPECT_FALSE(SendMessage("Nobody", "Release"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "there is no active object \"Nobody\""));
    EXPECT_FALSE(SendMessage("PopupCommon", "Unknown"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "SendMessage Unknown has no receiver on \"PopupCommon\""));
    // A receiver exists here but cannot parse "x", so the result is false with the argument error,
    // not the one about a missing receiver.
    EXPECT_FALSE(SendMessage("PopupCommon", "ShowKeyboard", "x"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "expected a whole number argument"));

    object->SetActive(false);
    log.clear();
    // The message goes straight to the object, because a lookup by name covers only active objects
    // and would fail before this rule was reached.
    EXPECT_FALSE(object->SendMessage("Release"));
    EXPECT_TRUE(log.empty()) << "inactive objects get no messages";
}

}  // namespace
}  // namespace engine::test
