/*
 * Makes the test component types known to the type registry by name, so that templates can create
 * them, fill their fields and bind events to their operations. The registrations are constants at
 * namespace scope, so they run during static initialisation, before a test can instantiate a
 * template. Receivers write their calls to one journal shared by the whole process, which the
 * tests read back and clear.
 */
#include "TemplateTestTypes.h"

#include "engine/reflect/TypeRegistry.h"

#include <cstdlib>

namespace engine::test {
namespace {

const ValueTypeRegistration<Entry> kEntry("TemplateTest.Entry", [](TypeBuilder<Entry>& type) {
    type.Field("label", &Entry::label).Field("count", &Entry::count).Field("object", &Entry::object);
});

const ComponentRegistration<FakeButton> kFakeButton("TemplateTest.FakeButton",
                                                    [](TypeBuilder<FakeButton>& type) { type.Field("onClick", &FakeButton::onClick); });

const ComponentRegistration<Receiver> kReceiver("TemplateTest.Receiver", [](TypeBuilder<Receiver>& type) {
    type.Operation("Ping", &Receiver::Ping)
        .Operation("Say", &Receiver::Say)
        .Operation("Count", &Receiver::Count)
        .Operation("Scale", &Receiver::Scale)
        .Operation("DestroyObject", &Receiver::DestroyObject)
        .Operation("DestroyObjectNow", &Receiver::DestroyObjectNow);
});

// awakeSawFields, awakeSawTree and enableCount are left unregistered, so their values come from
// the hooks alone.
const ComponentRegistration<EveryField> kEveryField("TemplateTest.EveryField", [](TypeBuilder<EveryField>& type) {
    type.Field("flag", &EveryField::flag)
        .Field("count", &EveryField::count)
        .Field("ratio", &EveryField::ratio)
        .Field("label", &EveryField::label)
        .Field("offset", &EveryField::offset)
        .Field("position", &EveryField::position)
        .Field("margins", &EveryField::margins)
        .Field("tint", &EveryField::tint)
        .Field("sprite", &EveryField::sprite)
        .Field("target", &EveryField::target)
        .Field("self", &EveryField::self)
        .Field("nothing", &EveryField::nothing)
        .Field("button", &EveryField::button)
        .Field("numbers", &EveryField::numbers)
        .Field("names", &EveryField::names)
        .Field("entry", &EveryField::entry)
        .Field("entries", &EveryField::entries)
        .Field("mood", &EveryField::mood)
        .Field("onChange", &EveryField::onChange);
});

}  // namespace

CallLog& Journal() {
    static CallLog journal;
    return journal;
}

std::filesystem::path ResourcesFolder() {
    const char* source = std::getenv("DALBO_SOURCE_DIR");
    // EXPECT records the failure and carries on, so the next line still needs a fallback: without
    // the variable the path becomes "./resources".
    EXPECT_NE(source, nullptr) << "DALBO_SOURCE_DIR is not set; run the tests through ctest (./dalbo test)";
    return std::filesystem::path(source ? source : ".") / "resources";
}

void Receiver::DestroyObject() {
    Write("DestroyObject");
    Destroy(&GetGameObject());
}

void Receiver::DestroyObjectNow() {
    // Has to come first: Write reads Name(), and the component goes away with its object in the
    // next call.
    Write("DestroyObjectNow");
    DestroyImmediate(&GetGameObject());
}

void EveryField::Awake() {
    // count starts at 0 and both handles start empty, so this is true only if values and
    // references were in place before Awake.
    awakeSawFields = count != 0 && target && button;
    awakeSawTree = GetGameObject().FindChild("Panel/OkButton") != nullptr;
}

}  // namespace engine::test
