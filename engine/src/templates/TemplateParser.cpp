// Template JSON to TemplateModel, with every check that needs no instance: the format's keys,
// component types and their fields, value kinds the format itself fixes, references to objects
// of the template, event bindings and animator definitions. See resources/templates/README.md.
#include "TemplateModel.h"

#include "engine/templates/Event.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// ordered_json keeps the file's order of fields and parameters.
using Json = nlohmann::ordered_json;

// Carries the message of the first fault out of the recursive parsing; ParseTemplate catches it
// and turns it into `error`. It is the one type caught there around the Parser, so the helpers
// below check a value's kind before calling get<>(), whose own type_error would pass through.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Never returns, which lets functions such as ParseValue and ArgumentText end in a call to it
// without a return value. `where` grows by one part per level, which gives messages like: object
// "Popup/OK": component 0: type: expected a text, found null.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ParseError(where.empty() ? what : where + ": " + what);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined.empty() ? "none" : joined;
}

const char* JsonKind(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

void ExpectObject(const Json& json, const std::string& where) {
    if (!json.is_object()) Fail(where, std::string("expected an object, found ") + JsonKind(json));
}

// Refuses a key outside the list, so a misspelt one such as "activ" stops the parse instead of
// leaving the default in force unnoticed. `json` has to be an object already, since items() also
// walks lists, with the indices as keys.
void CheckKeys(const Json& json, std::initializer_list<const char*> allowed, const std::string& where) {
    for (const auto& item : json.items()) {
        bool known = false;
        for (const char* key : allowed) known = known || item.key() == key;
        if (known) continue;
        std::vector<std::string> names(allowed.begin(), allowed.end());
        Fail(where, "unknown key " + Quoted(item.key()) + " (expected " + Join(names) + ")");
    }
}

// nullptr means the key is absent; a key written with null gives a pointer to a null value, so
// "active": null is refused by Bool and not read as left out. The pointer leads into the document
// and is good as long as that is neither changed nor destroyed.
const Json* Member(const Json& json, const char* key) {
    auto found = json.find(key);
    return found == json.end() ? nullptr : &*found;
}

std::string Text(const Json& json, const std::string& where) {
    if (!json.is_string()) Fail(where, std::string("expected a text, found ") + JsonKind(json));
    return json.get<std::string>();
}

bool Bool(const Json& json, const std::string& where) {
    if (!json.is_boolean()) Fail(where, std::string("expected true or false, found ") + JsonKind(json));
    return json.get<bool>();
}

float Number(const Json& json, const std::string& where) {
    if (!json.is_number()) Fail(where, std::string("expected a number, found ") + JsonKind(json));
    return json.get<float>();
}

// Checks the count before reading, so callers can index the first `minCount` results without a
// test. With 3 and 4 the message reads "expected a list of 3 to 4 numbers, found a list of 2".
std::vector<float> Numbers(const Json& json, std::size_t minCount, std::size_t maxCount, const std::string& where) {
    auto expected = [&] {
        return minCount == maxCount ? "a list of " + std::to_string(minCount) + " numbers"
                                    : "a list of " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
                                          " numbers";
    };
    if (!json.is_array() || json.size() < minCount || json.size() > maxCount)
        Fail(where, "expected " + expected() + ", found " + (json.is_array() ? "a list of " + std::to_string(json.size())
                                                                             : std::string(JsonKind(json))));
    std::vector<float> numbers;
    for (std::size_t i = 0; i < json.size(); ++i) numbers.push_back(Number(json[i], where + ": entry " + std::to_string(i)));
    return numbers;
}

Vector2 ReadVector2(const Json& json, const std::string& where) {
    auto n = Numbers(json, 2, 2, where);
    return {n[0], n[1]};
}

Vector3 ReadVector3(const Json& json, const std::string& where) {
    auto n = Numbers(json, 3, 3, where);
    return {n[0], n[1], n[2]};
}

// A template name's last segment: the root object's name when the file gives none.
std::string BaseName(std::string_view name) {
    // Of "UI/Popup/PopupCommon" this leaves "PopupCommon"; a name without "/" is taken whole. One
    // that ends in "/" gives an empty text, which AddNode refuses as the root's name.
    auto slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// Fills a Template in three passes over the document. Nodes are referred to by their index in
// `out_.nodes`, which is fixed once the first pass ends; the later passes find a node's JSON again
// through `json_`. A failure throws and leaves `out_` half filled, so the caller has to drop it.
class Parser {
public:
    Parser(Template& out) : out_(out) {}

    // The passes run over the whole tree in turn because references reach forwards: a binding on
    // the first object may name the last one, whose index comes from pass 1 and whose component
    // types come from pass 2. Animators wait for pass 2 as well, since their events are checked
    // against the operations of the object's components.
    void Parse(const Json& root) {
        AddNode(root, -1);
        for (std::size_t i = 0; i < out_.nodes.size(); ++i) ParseComponentTypes(static_cast<int>(i));
        for (std::size_t i = 0; i < out_.nodes.size(); ++i) {
            ParseFields(static_cast<int>(i));
            if (const Json* animator = Member(*json_[i], "animator")) ParseAnimator(static_cast<int>(i), *animator);
        }
    }

private:
    std::string Where(int node) const { return "object " + Quoted(out_.nodes[node].path); }

    // Pass 1: the tree, names and layouts.
    void AddNode(const Json& json, int parent) {
        // The child has no index or path yet, so faults up to its name are reported under the
        // parent; `where` is set again once the node is stored.
        std::string where = parent < 0 ? "the root object" : Where(parent) + ": a child";
        ExpectObject(json, where);
        TemplateNode node;
        node.parent = parent;
        if (const Json* name = Member(json, "name")) node.name = Text(*name, where + ": name");
        else if (parent < 0) node.name = BaseName(out_.name);
        else Fail(where, "a child object needs a name");
        // Resolve splits paths at "/" and compares each part with a child's name, so a name with
        // "/" could never be reached, and an empty one would make "A//B" a valid path. Siblings
        // may share a name.
        if (node.name.empty() || node.name.find('/') != std::string::npos)
            Fail(where, "the name " + Quoted(node.name) + " must be non-empty and without \"/\"");
        node.path = parent < 0 ? node.name : out_.nodes[parent].path + "/" + node.name;

        // The index is the count before the push, so a parent comes before its children: the root
        // is 0, its first child 1, that child's first child 2, and the root's second child follows
        // that whole branch. Both vectors grow together here, which keeps them parallel.
        int index = static_cast<int>(out_.nodes.size());
        out_.nodes.push_back(std::move(node));
        json_.push_back(&json);
        if (parent >= 0) out_.nodes[parent].children.push_back(index);
        where = Where(index);

        CheckKeys(json, {"name", "active", "tag", "transform", "rect", "components", "animator", "children"}, where);
        // This reference holds only until the next AddNode, whose push_back may move the vector.
        // All use of it therefore comes before the loop over the children, which goes by `index`.
        TemplateNode& added = out_.nodes[index];
        if (const Json* active = Member(json, "active")) added.active = Bool(*active, where + ": active");
        if (const Json* tag = Member(json, "tag")) added.tag = Text(*tag, where + ": tag");
        const Json* transform = Member(json, "transform");
        const Json* rect = Member(json, "rect");
        if (transform && rect) Fail(where, "give either \"transform\" or \"rect\", not both");
        if (transform) ParseTransform(*transform, added.transform, where + ": transform");
        if (rect) {
            added.kind = TransformKind::Rect;
            ParseRect(*rect, added.rect, where + ": rect");
        }

        if (const Json* children = Member(json, "children")) {
            if (!children->is_array()) Fail(where + ": children", std::string("expected a list, found ") + JsonKind(*children));
            for (const Json& child : *children) AddNode(child, index);
        }
    }

    // A key left out leaves its optional empty, which keeps "not given" apart from a given zero.
    static void ParseTransform(const Json& json, TransformLayout& layout, const std::string& where) {
        ExpectObject(json, where);
        CheckKeys(json, {"position", "euler", "scale"}, where);
        if (const Json* v = Member(json, "position")) layout.position = ReadVector3(*v, where + ": position");
        if (const Json* v = Member(json, "euler")) layout.euler = ReadVector3(*v, where + ": euler");
        if (const Json* v = Member(json, "scale")) layout.scale = ReadVector3(*v, where + ": scale");
    }

    static void ParseRect(const Json& json, RectLayout& layout, const std::string& where) {
        ExpectObject(json, where);
        CheckKeys(json, {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta", "offsetMin", "offsetMax",
                         "rotation", "scale"},
                  where);
        auto vector2 = [&](const char* key, std::optional<Vector2>& out) {
            if (const Json* v = Member(json, key)) out = ReadVector2(*v, where + ": " + key);
        };
        vector2("anchorMin", layout.anchorMin);
        vector2("anchorMax", layout.anchorMax);
        vector2("pivot", layout.pivot);
        vector2("anchoredPosition", layout.anchoredPosition);
        vector2("sizeDelta", layout.sizeDelta);
        vector2("offsetMin", layout.offsetMin);
        vector2("offsetMax", layout.offsetMax);
        // One of each pair is enough to clash: offsetMin with sizeDelta is refused, while
        // offsetMin alone, or together with the anchors and pivot, passes.
        if ((layout.offsetMin || layout.offsetMax) && (layout.anchoredPosition || layout.sizeDelta))
            Fail(where, "give either offsetMin/offsetMax or anchoredPosition/sizeDelta, not both");
        if (const Json* v = Member(json, "rotation")) layout.rotation = ReadVector3(*v, where + ": rotation");
        if (const Json* v = Member(json, "scale")) layout.scale = ReadVector3(*v, where + ": scale");
    }

    // Pass 2: which components each object has (bindings check against them in pass 3).
    void ParseComponentTypes(int index) {
        const Json* components = Member(*json_[index], "components");
        if (!components) return;
        std::string where = Where(index);
        if (!components->is_array()) Fail(where + ": components", std::string("expected a list, found ") + JsonKind(*components));
        for (std::size_t i = 0; i < components->size(); ++i) {
            const Json& json = (*components)[i];
            std::string at = where + ": component " + std::to_string(i);
            ExpectObject(json, at);
            CheckKeys(json, {"type", "enabled", "fields"}, at);
            const Json* typeName = Member(json, "type");
            if (!typeName) Fail(at, "a component needs a \"type\"");
            std::string name = Text(*typeName, at + ": type");
            // The registry's entry is kept by pointer, so it has to outlive the template. A
            // registered type that is not a component gets the same message as an unknown one.
            const TypeInfo* type = TypeRegistry::Global().Find(name);
            if (!type || !type->IsComponent()) Fail(at, "unknown component type " + Quoted(name));
            TemplateComponent component;
            component.type = type;
            if (const Json* enabled = Member(json, "enabled")) component.enabled = Bool(*enabled, at + ": enabled");
            // One component is added per JSON entry, in the same order, or the parse fails;
            // ParseFields counts on that to pair `components[i]` with the i-th JSON entry.
            out_.nodes[index].components.push_back(std::move(component));
        }
    }

    // Pass 3: field values.
    void ParseFields(int index) {
        const Json* components = Member(*json_[index], "components");
        if (!components) return;
        for (std::size_t i = 0; i < components->size(); ++i) {
            const Json* fields = Member((*components)[i], "fields");
            if (!fields) continue;
            TemplateComponent& component = out_.nodes[index].components[i];
            std::string where = Where(index) + ": component " + Quoted(component.type->Name());
            ExpectObject(*fields, where + ": fields");
            for (const auto& item : fields->items()) {
                std::string at = where + ": field " + Quoted(item.key());
                // Only the field's name is checked against the type; whether the value suits the
                // field is not decided here.
                if (!component.type->HasField(item.key()))
                    Fail(at, "unknown field (the fields of " + component.type->Name() + ": " +
                                 Join(component.type->FieldNames()) + ")");
                component.fields.push_back({item.key(), ParseValue(item.value(), at)});
            }
        }
    }

    // Goes by the JSON kind alone: bools, numbers and texts become Plain, a list becomes List with
    // its entries parsed the same way, and an object goes to ParseTagged, which comes back here
    // for the members of a record. The number's spelling decides its type: 2 is kept as an int,
    // 2.0 as a float.
    TemplateValue ParseValue(const Json& json, const std::string& where) {
        TemplateValue value;
        switch (json.type()) {
            case Json::value_t::boolean: value.plain = json.get<bool>(); return value;
            case Json::value_t::number_integer:
            case Json::value_t::number_unsigned: {
                // The library stores a parsed non-negative integer as unsigned and a negative one
                // as signed, and each is compared in its own type, so that a large unsigned number
                // does not turn negative first. 2147483647 and -2147483648 pass; 2147483648 is
                // refused, where get<int>() would change its value silently.
                if (json.is_number_unsigned() ? json.get<std::uint64_t>() > std::numeric_limits<int>::max()
                                              : json.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                                    json.get<std::int64_t>() > std::numeric_limits<int>::max())
                    Fail(where, "the integer " + json.dump() + " is out of range");
                value.plain = json.get<int>();
                return value;
            }
            case Json::value_t::number_float: value.plain = json.get<float>(); return value;
            case Json::value_t::string: value.plain = json.get<std::string>(); return value;
            case Json::value_t::array:
                value.kind = TemplateValue::Kind::List;
                for (std::size_t i = 0; i < json.size(); ++i)
                    value.items.push_back(ParseValue(json[i], where + ": entry " + std::to_string(i)));
                return value;
            case Json::value_t::object: return ParseTagged(json, where);
            // A bare null ends here; an empty reference has its own form, which ParseTagged reads.
            default:
                Fail(where, std::string(JsonKind(json)) +
                                " is not a value (an empty object reference is {\"object\": null})");
        }
    }

    // The single key says how its value is to be read, so exactly one is required: {} and
    // {"vector2": [1, 2], "asset": "a"} both fail. An unknown tag gets the same message.
    TemplateValue ParseTagged(const Json& json, const std::string& where) {
        static const char* const kTags =
            "an object value has one of the keys object, asset, vector2, vector3, vector4, colour, record, event";
        if (json.size() != 1) Fail(where, kTags);
        const std::string& tag = json.begin().key();
        const Json& body = json.begin().value();
        std::string at = where + ": " + tag;
        TemplateValue value;
        if (tag == "object") {
            value.kind = TemplateValue::Kind::Object;
            // Paths start at the root wherever the field is, so "Panel/OK" means the same in each
            // object and "" is the root itself. null leaves `node` at -1, the empty reference.
            if (!body.is_null()) value.node = Resolve(0, Text(body, at), at);
        } else if (tag == "asset") {
            std::string path = Text(body, at);
            if (path.empty()) Fail(at, "an asset reference needs a resource path");
            value.plain = AssetRef{std::move(path)};
        } else if (tag == "vector2") {
            value.plain = ReadVector2(body, at);
        } else if (tag == "vector3") {
            value.plain = ReadVector3(body, at);
        } else if (tag == "vector4") {
            auto n = Numbers(body, 4, 4, at);
            value.plain = Vector4{n[0], n[1], n[2], n[3]};
        } else if (tag == "colour") {
            auto n = Numbers(body, 3, 4, at);
            // Three numbers leave the alpha at 1: [1, 0, 0] becomes {1, 0, 0, 1}.
            value.plain = Color{n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
        } else if (tag == "record") {
            ExpectObject(body, at);
            value.kind = TemplateValue::Kind::Record;
            for (const auto& item : body.items())
                value.members.push_back({item.key(), ParseValue(item.value(), at + ": " + item.key())});
        } else if (tag == "event") {
            if (!body.is_array()) Fail(at, std::string("expected a list of bindings, found ") + JsonKind(body));
            // From here on an event is an ordinary list of records, so it needs no kind of its
            // own. An empty list is accepted.
            value.kind = TemplateValue::Kind::List;
            for (std::size_t i = 0; i < body.size(); ++i)
                value.items.push_back(ParseBinding(body[i], where + ": binding " + std::to_string(i)));
        } else {
            Fail(where, kTags);
        }
        return value;
    }

    // An event binding, as the record that FieldConverter<Event> reads.
    TemplateValue ParseBinding(const Json& json, const std::string& where) {
        ExpectObject(json, where);
        CheckKeys(json, {"target", "operation", "component", "argument"}, where);
        const Json* targetPath = Member(json, "target");
        const Json* operationName = Member(json, "operation");
        if (!targetPath || !operationName) Fail(where, "a binding needs a \"target\" and an \"operation\"");
        int target = Resolve(0, Text(*targetPath, where + ": target"), where + ": target");
        std::string operation = Text(*operationName, where + ": operation");
        std::optional<std::string> typeName;
        if (const Json* component = Member(json, "component")) typeName = Text(*component, where + ": component");
        std::optional<std::string> argument;
        if (const Json* given = Member(json, "argument")) argument = ArgumentText(*given, where + ": argument");

        // With "component" given, only the target's components of that type count; without it, the
        // first one in the list that has the operation decides. `typeFound` is kept apart from
        // `info` so that the message can tell a missing component from one that lacks the
        // operation.
        const OperationInfo* info = nullptr;
        bool typeFound = false;
        for (const TemplateComponent& component : out_.nodes[target].components) {
            if (typeName && component.type->Name() != *typeName) continue;
            typeFound = true;
            if ((info = component.type->FindOperation(operation))) break;
        }
        const std::string& targetName = out_.nodes[target].path;
        if (typeName && !typeFound) Fail(where, "the target " + Quoted(targetName) + " has no " + *typeName);
        if (!info)
            Fail(where, "the target " + Quoted(targetName) + " has no " + (typeName ? *typeName : std::string("component")) +
                            " with the operation " + Quoted(operation));
        std::string error;
        // An absent argument is passed on as an empty optional, which keeps it apart from an empty
        // text.
        if (!detail::CheckArgument(*info, argument, error)) Fail(where, error);

        // Builds the same shape that ParseTagged makes of a record. "component" and "argument" are
        // added only when given; the target goes in as a node index, already resolved.
        TemplateValue record;
        record.kind = TemplateValue::Kind::Record;
        TemplateValue targetValue;
        targetValue.kind = TemplateValue::Kind::Object;
        targetValue.node = target;
        record.members.push_back({"target", std::move(targetValue)});
        record.members.push_back({"operation", Plain(operation)});
        if (typeName) record.members.push_back({"component", Plain(*typeName)});
        if (argument) record.members.push_back({"argument", Plain(*argument)});
        return record;
    }

    static TemplateValue Plain(FieldValue plain) {
        TemplateValue value;
        value.plain = std::move(plain);
        return value;
    }

    // An operation's argument is text; numbers and bools are written as the operation parses them.
    static std::string ArgumentText(const Json& json, const std::string& where) {
        // A text goes through as it is; dump() would put quotes around it. 3 gives "3", 0.5 gives
        // "0.5" and true gives "true". null is refused, so a call without an argument is written
        // by leaving the key out.
        if (json.is_string()) return json.get<std::string>();
        if (json.is_boolean()) return json.get<bool>() ? "true" : "false";
        if (json.is_number()) return json.dump();
        Fail(where, std::string("expected a text, number or bool, found ") + JsonKind(json));
    }

    // The node at `path` (child names joined by "/") below `from`; "" is `from` itself.
    int Resolve(int from, const std::string& path, const std::string& where) const {
        // Goes down one child per part. For "Panel/OK" the first "/" is at 5, so the step is
        // "Panel" and `start` becomes 6; no further "/" is found, the step is "OK" and the loop
        // ends. The empty path skips the loop and gives `from`.
        int node = from;
        std::size_t start = 0;
        // `start` may equal the size so that a trailing "/" is noticed: "Panel/" leaves an empty
        // last step, which matches no child, as names are never empty, and fails.
        while (!path.empty() && start <= path.size()) {
            std::size_t slash = path.find('/', start);
            std::string_view step = std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            int next = -1;
            // Among siblings of the same name the first wins, so the later ones cannot be reached
            // by a path.
            for (int child : out_.nodes[node].children)
                if (out_.nodes[child].name == step) {
                    next = child;
                    break;
                }
            if (next < 0)
                Fail(where, "no object " + Quoted(path) + " below " + Quoted(out_.nodes[from].path) +
                                " (a path is child names from there, joined by \"/\"; \"\" is the object itself)");
            node = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return node;
    }

    void ParseAnimator(int index, const Json& json) {
        std::string where = Where(index) + ": animator";
        ExpectObject(json, where);
        CheckKeys(json, {"enabled", "parameters", "states"}, where);
        // No nodes are added after pass 1, so this reference stays valid while the states are
        // parsed.
        TemplateNode& node = out_.nodes[index];
        if (const Json* enabled = Member(json, "enabled")) node.animatorEnabled = Bool(*enabled, where + ": enabled");
        auto definition = std::make_shared<AnimatorDefinition>();
        // Parameters are read before states, whatever their order in the file, since ParseState
        // looks up a state's "speedParameter" among them.
        if (const Json* parameters = Member(json, "parameters")) {
            ExpectObject(*parameters, where + ": parameters");
            for (const auto& item : parameters->items())
                definition->parameters.push_back(
                    {item.key(), Number(item.value(), where + ": parameter " + Quoted(item.key()))});
        }
        const Json* states = Member(json, "states");
        if (!states || !states->is_array() || states->empty()) Fail(where, "an animator needs a list of \"states\"");
        // ParseState sees the definition with the states read so far and returns before its own is
        // added, so a name it finds there belongs to an earlier state: of two states called "Open"
        // the second is refused.
        for (const Json& state : *states) definition->states.push_back(ParseState(index, state, *definition, where));
        node.animator = std::move(definition);
    }

    AnimatorState ParseState(int index, const Json& json, const AnimatorDefinition& definition, const std::string& where) {
        ExpectObject(json, where + ": state");
        CheckKeys(json, {"name", "length", "speed", "speedParameter", "tracks", "events"}, where + ": state");
        AnimatorState state;
        const Json* name = Member(json, "name");
        if (!name) Fail(where, "a state needs a \"name\"");
        state.name = Text(*name, where + ": state name");
        std::string at = where + ": state " + Quoted(state.name);
        if (definition.FindState(state.name)) Fail(at, "a second state of that name");
        const Json* length = Member(json, "length");
        if (!length) Fail(at, "a state needs a \"length\" in seconds");
        state.length = Number(*length, at + ": length");
        // The negated comparison would refuse NaN too. A length too small for a float, such as
        // 1e-60, becomes 0 on reading and is refused as well.
        if (!(state.length > 0)) Fail(at + ": length", "must be more than 0 seconds");
        if (const Json* speed = Member(json, "speed")) state.speed = Number(*speed, at + ": speed");
        if (const Json* parameter = Member(json, "speedParameter")) {
            state.speedParameter = Text(*parameter, at + ": speedParameter");
            if (!definition.FindParameter(state.speedParameter))
                Fail(at + ": speedParameter", "no parameter " + Quoted(state.speedParameter));
        }
        if (const Json* tracks = Member(json, "tracks")) {
            if (!tracks->is_array()) Fail(at + ": tracks", std::string("expected a list, found ") + JsonKind(*tracks));
            for (std::size_t i = 0; i < tracks->size(); ++i)
                state.tracks.push_back(ParseTrack(index, (*tracks)[i], at + ": track " + std::to_string(i)));
        }
        if (const Json* events = Member(json, "events")) {
            if (!events->is_array()) Fail(at + ": events", std::string("expected a list, found ") + JsonKind(*events));
            for (std::size_t i = 0; i < events->size(); ++i)
                state.events.push_back(ParseAnimationEvent(index, (*events)[i], at + ": event " + std::to_string(i)));
        }
        return state;
    }

    // Both ends belong to the range: 0 and 1 pass, 1.01 and -0.1 are refused.
    static float NormalisedTime(const Json& json, const std::string& where) {
        float time = Number(json, where);
        if (time < 0 || time > 1) Fail(where, "a normalised time is within [0, 1]");
        return time;
    }

    AnimationTrack ParseTrack(int index, const Json& json, const std::string& where) {
        ExpectObject(json, where);
        CheckKeys(json, {"path", "property", "keys"}, where);
        AnimationTrack track;
        if (const Json* path = Member(json, "path")) {
            track.path = Text(*path, where + ": path");
            // Called for its check alone: the result is dropped and the track keeps the path as
            // text. The path starts at the object with the animator, not at the root as object
            // references do.
            Resolve(index, track.path, where + ": path");
        }
        const Json* property = Member(json, "property");
        if (!property) Fail(where, "a track needs a \"property\"");
        std::string name = Text(*property, where + ": property");
        // The property has to be known before the keys are read, since it decides the form of
        // their values.
        if (name == "position") track.property = AnimatedProperty::Position;
        else if (name == "scale") track.property = AnimatedProperty::Scale;
        else if (name == "rotation") track.property = AnimatedProperty::Rotation;
        else if (name == "alpha") track.property = AnimatedProperty::Alpha;
        else Fail(where + ": property", "unknown property " + Quoted(name) + " (position, scale, rotation, alpha)");

        const Json* keys = Member(json, "keys");
        if (!keys || !keys->is_array() || keys->empty()) Fail(where, "a track needs a list of \"keys\"");
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const Json& key = (*keys)[i];
            std::string at = where + ": key " + std::to_string(i);
            ExpectObject(key, at);
            CheckKeys(key, {"time", "value"}, at);
            const Json* time = Member(key, "time");
            const Json* value = Member(key, "value");
            if (!time || !value) Fail(at, "a key needs a \"time\" and a \"value\"");
            AnimationKey parsed;
            parsed.time = NormalisedTime(*time, at + ": time");
            // Equal times are allowed, so 0, 0.5, 0.5, 1 passes and 0, 0.5, 0.4 fails. Nothing
            // asks for a key at 0 or at 1.
            if (!track.keys.empty() && parsed.time < track.keys.back().time)
                Fail(at + ": time", "keys must be in ascending time");
            // Alpha is a single number held in x, with y and z at 0: 0.25 becomes {0.25, 0, 0}.
            // The other properties need a list of three.
            parsed.value = track.property == AnimatedProperty::Alpha ? Vector3{Number(*value, at + ": value"), 0, 0}
                                                                     : ReadVector3(*value, at + ": value");
            track.keys.push_back(parsed);
        }
        return track;
    }

    AnimationEvent ParseAnimationEvent(int index, const Json& json, const std::string& where) {
        ExpectObject(json, where);
        CheckKeys(json, {"time", "direction", "operation", "argument"}, where);
        AnimationEvent event;
        const Json* time = Member(json, "time");
        const Json* operation = Member(json, "operation");
        if (!time || !operation) Fail(where, "an event needs a \"time\" and an \"operation\"");
        event.time = NormalisedTime(*time, where + ": time");
        event.operation = Text(*operation, where + ": operation");
        if (const Json* direction = Member(json, "direction")) {
            std::string name = Text(*direction, where + ": direction");
            if (name == "both") event.direction = EventDirection::Both;
            else if (name == "forward") event.direction = EventDirection::Forward;
            else if (name == "backward") event.direction = EventDirection::Backward;
            else Fail(where + ": direction", "unknown direction " + Quoted(name) + " (both, forward, backward)");
        }
        if (const Json* argument = Member(json, "argument")) event.argument = ArgumentText(*argument, where + ": argument");

        // The event goes to every component of the object that has the operation.
        bool received = false;
        // A binding settles on one component, but here the argument has to suit each component
        // with the operation, so a single one that rejects it fails the template. Components of
        // child objects are not looked at, although tracks can reach those objects.
        for (const TemplateComponent& component : out_.nodes[index].components) {
            const OperationInfo* info = component.type->FindOperation(event.operation);
            if (!info) continue;
            received = true;
            std::string error;
            if (!detail::CheckArgument(*info, event.argument, error)) Fail(where, error);
        }
        if (!received) Fail(where, "no component of the object has the operation " + Quoted(event.operation));
        return event;
    }

    Template& out_;
    // Borrowed pointers into the document that ParseTemplate holds, which must not change or go
    // away while the Parser is in use.
    std::vector<const Json*> json_;  // parallel to out_.nodes
};

}  // namespace

// Works in two stages with a handler each: syntax errors come from the JSON library and get the
// prefix "not valid JSON: ", faults of content come from Fail with their place in front. On
// either, the half-filled template is freed with `parsed`. On success `error` is left as it was,
// so callers have to test the returned pointer; `file` is not set here.
std::unique_ptr<Template> ParseTemplate(std::string_view text, std::string_view name, std::string& error) {
    auto parsed = std::make_unique<Template>();
    parsed->name = std::string(name);
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& failure) {  // also a number too large for any type
        error = std::string("not valid JSON: ") + failure.what();
        return nullptr;
    }
    try {
        Parser(*parsed).Parse(json);
    } catch (const ParseError& failure) {
        error = failure.what();
        return nullptr;
    }
    return parsed;
}

}  // namespace engine
