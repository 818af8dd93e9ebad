#pragma once
// Test-only component types that templates and animators in the tests refer to (registered as
// "TemplateTest.<Name>"), and where the test templates live.
#include "support/EngineFixture.h"
#include "engine/reflect/FieldValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/templates/Event.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine::test {

// The operations called on any Receiver, in order, as "<object>.<Operation>[:<argument>]".
CallLog& Journal();

// The source tree's resources folder (DALBO_SOURCE_DIR is set by CTest).
std::filesystem::path ResourcesFolder();

enum class Mood { Calm = 0, Happy = 1, Sad = 2 };

struct Entry {
    std::string label;
    int count = 0;
    Handle<GameObject> object;
};

class FakeButton : public Component {
public:
    Event<> onClick;
};

class Receiver : public Component {
public:
    void Ping() { Write("Ping"); }
    void Say(std::string text) { Write("Say:" + text); }
    void Count(int number) { Write("Count:" + std::to_string(number)); }
    void Scale(float factor) { Write("Scale:" + std::to_string(factor)); }
    void DestroyObject();
    void DestroyObjectNow();

private:
    void Write(const std::string& call) { Journal().push_back(Name() + "." + call); }
};

class EveryField : public Component {
public:
    bool flag = false;
    int count = 0;
    float ratio = 0;
    std::string label;
    Vector2 offset;
    Vector3 position;
    Vector4 margins;
    Color tint;
    AssetRef sprite;
    Handle<GameObject> target;
    Handle<GameObject> self;
    Handle<GameObject> nothing;
    Handle<FakeButton> button;
    std::vector<int> numbers;
    std::vector<std::string> names;
    Entry entry;
    std::vector<Entry> entries;
    Mood mood = Mood::Calm;
    Event<> onChange;

    // What Awake and OnEnable found.
    bool awakeSawFields = false;
    bool awakeSawTree = false;
    int enableCount = 0;

protected:
    void Awake() override;
    void OnEnable() override { ++enableCount; }
};

}  // namespace engine::test
