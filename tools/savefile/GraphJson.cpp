/*
 * Writes a graph of engine::nrbf values as indented JSON and builds such a graph from JSON again.
 * The JSON holds no type names, so the two directions differ: ToJson visits whatever a value
 * holds, while FromJson is led by the expected type, starting with rootType and taking the members
 * of a class from SaveFileSchema. ObjectFromJson and FromJson call each other down the tree and
 * pass a Path along, so that the JsonError thrown on a mismatch can name its place.
 */
#include "GraphJson.h"

#include "persist/SaveFileSchema.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>

using engine::nrbf::Type;
using engine::nrbf::TypePtr;
using engine::nrbf::Value;
using Json = nlohmann::ordered_json;

namespace {

struct ToJson {
    Json operator()(const std::monostate&) const { return nullptr; }
    Json operator()(bool value) const { return value; }
    Json operator()(std::int32_t value) const { return value; }
    Json operator()(std::int64_t value) const { return value; }
    // A finite float fits a double exactly, so the text may look longer (0.1f prints as
    // 0.10000000149011612) but get<float> gives the same float back.
    Json operator()(float value) const { return static_cast<double>(value); }
    Json operator()(double value) const { return value; }
    Json operator()(const std::string& value) const { return value; }
    Json operator()(std::string_view value) const { return std::string(value); }
    Json operator()(const engine::nrbf::EnumValue& value) const { return value.value; }
    Json operator()(const std::unique_ptr<engine::nrbf::Object>& object) const {
        Json json = Json::object();
        for (std::size_t i = 0; i < object->members.size(); ++i) {
            // ordered_json keeps insertion order, so keys come out in the order of the class's
            // members.
            json[object->classInfo->members[i].name] = std::visit(*this, object->members[i]);
        }
        return json;
    }
    Json operator()(const std::unique_ptr<engine::nrbf::List>& list) const {
        Json json = Json::array();
        for (const Value& item : list->items) json.push_back(std::visit(*this, item));
        return json;
    }
    Json operator()(const std::unique_ptr<engine::nrbf::Hashtable>& table) const {
        Json json = Json::object();
        // JSON keys are strings, so the key 7 becomes "7"; FromJson parses it back.
        for (const auto& [key, value] : table->entries) json[std::to_string(key)] = std::visit(*this, value);
        return json;
    }
};

// Where in the document a value sits, spelled only when an error needs it.
struct Path {
    // Points at the Path of the calling function, and key views a name owned elsewhere, so a Path
    // must not be kept beyond the call it is passed to.
    const Path* parent = nullptr;
    std::string_view key;
    std::size_t index = 0;
    bool isIndex = false;

    // Builds the text from the root down by recursion: key a at the root and index 3 inside it
    // give $.a[3].
    std::string Text() const {
        if (!parent) return "$";
        if (isIndex) return fmt::format("{0}[{1}]", parent->Text(), index);
        return fmt::format("{0}.{1}", parent->Text(), key);
    }
};

[[noreturn]] void Fail(const Path& path, const std::string& what) {
    throw JsonError(fmt::format("{0}: {1}", path.Text(), what));
}

template <class Int>
Int Integer(const Json& json, const Path& path, const char* typeName) {
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this test comes first. For Int32, 2147483648 is above 2147483647 and falls through
    // to the range error at the end; -5 takes the signed branch; 1.0 is a float and is refused as
    // no integer.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return static_cast<Int>(value);
    } else if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        if (value >= std::numeric_limits<Int>::min() && value <= std::numeric_limits<Int>::max()) {
            return static_cast<Int>(value);
        }
    } else {
        Fail(path, fmt::format("expected an integer ({0}), found {1}", typeName, json.type_name()));
    }
    Fail(path, fmt::format("{0} is out of range for {1}", json.dump(), typeName));
}

Value FromJson(const Json& json, const TypePtr& type, const Path& path);

Value PrimitiveFromJson(const Json& json, engine::nrbf::PrimitiveType primitive, const Path& path) {
    using engine::nrbf::PrimitiveType;
    switch (primitive) {
        case PrimitiveType::Boolean:
            if (!json.is_boolean()) Fail(path, fmt::format("expected true or false, found {0}", json.type_name()));
            return json.get<bool>();
        case PrimitiveType::Int32: return Integer<std::int32_t>(json, path, "Int32");
        case PrimitiveType::Int64: return Integer<std::int64_t>(json, path, "Int64");
        case PrimitiveType::Single:
            // Whole numbers pass too, so 3 is accepted as well as 3.0.
            if (!json.is_number()) Fail(path, fmt::format("expected a number, found {0}", json.type_name()));
            return json.get<float>();
        case PrimitiveType::Double:
            if (!json.is_number()) Fail(path, fmt::format("expected a number, found {0}", json.type_name()));
            return json.get<double>();
        default: Fail(path, "unsupported primitive type");
    }
}

Value ObjectFromJson(const Json& json, const Type& type, const Path& path) {
    const engine::nrbf::ClassInfoPtr info = SaveFileSchema::FindClass(type.name);
    if (!info) Fail(path, "no schema for class " + type.name);
    if (!json.is_object()) Fail(path, fmt::format("expected an object ({0}), found {1}", type.name, json.type_name()));
    // Together with the missing-key check below, this makes the keys match the schema's members
    // exactly, so a misspelled key is reported and not silently ignored.
    for (const auto& [key, unused] : json.items()) {
        if (info->Find(key) < 0) Fail(path, fmt::format("unknown key \"{0}\" for {1}", key, type.name));
    }
    Value value = engine::nrbf::MakeObject(info);
    auto& object = *std::get<std::unique_ptr<engine::nrbf::Object>>(value);
    // Goes by the schema's order and looks keys up by name, so the order of keys in the JSON does
    // not matter.
    for (std::size_t i = 0; i < info->members.size(); ++i) {
        const engine::nrbf::MemberInfo& member = info->members[i];
        const auto found = json.find(member.name);
        if (found == json.end()) Fail(path, fmt::format("key \"{0}\" of {1} is missing", member.name, type.name));
        const Path memberPath{&path, member.name};
        object.members[i] = FromJson(*found, member.type, memberPath);
    }
    return value;
}

Value FromJson(const Json& json, const TypePtr& type, const Path& path) {
    if (type->kind == Type::Kind::Primitive) {
        if (json.is_null()) Fail(path, "null is not allowed for " + engine::nrbf::DescribeType(*type));
        return PrimitiveFromJson(json, type->primitive, path);
    }
    if (type->kind == Type::Kind::Enum) {
        if (json.is_null()) Fail(path, "null is not allowed for enum " + type->name);
        return engine::nrbf::EnumValue{type, Integer<std::int32_t>(json, path, type->name.c_str())};
    }
    // Primitives and enums have refused null above; strings, classes, lists and hash tables may be
    // null and give a default Value.
    if (json.is_null()) return {};
    switch (type->kind) {
        case Type::Kind::String:
            if (!json.is_string()) Fail(path, fmt::format("expected a string, found {0}", json.type_name()));
            return json.get<std::string>();
        case Type::Kind::Class: return ObjectFromJson(json, *type, path);
        case Type::Kind::List: {
            if (!json.is_array()) Fail(path, fmt::format("expected an array, found {0}", json.type_name()));
            std::vector<Value> items;
            items.reserve(json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                const Path itemPath{&path, {}, i, true};
                Value item = FromJson(json[i], type->element, itemPath);
                items.push_back(std::move(item));
            }
            return engine::nrbf::MakeList(type->element, std::move(items));
        }
        case Type::Kind::Hashtable: {
            if (!json.is_object()) Fail(path, fmt::format("expected an object keyed by number, found {0}", json.type_name()));
            // Without a value type no entry could be read, so even an empty table is refused; a
            // null one has already returned above.
            if (!type->element) Fail(path, "the hash table's value type is unknown");
            std::vector<std::pair<std::int32_t, Value>> entries;
            entries.reserve(json.size());
            for (const auto& [key, item] : json.items()) {
                const Path itemPath{&path, key};
                std::int32_t number = 0;
                const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
                // from_chars skips no blanks and takes no plus sign, so " 7", "+7" and "7x" fail
                // here, and so does 2147483648, which does not fit an Int32.
                if (error != std::errc() || end != key.data() + key.size() || key.empty()) {
                    Fail(itemPath, "a hash table key must be a decimal Int32");
                }
                entries.emplace_back(number, FromJson(item, type->element, itemPath));
            }
            return engine::nrbf::MakeHashtable(std::move(entries));
        }
        default: break;
    }
    Fail(path, "unsupported type " + engine::nrbf::DescribeType(*type));
}

}  // namespace

std::string GraphToJson(const Value& root) {
    // Non-ASCII characters stay unescaped; the replace handler turns invalid UTF-8 into U+FFFD,
    // where the default one would throw.
    return std::visit(ToJson{}, root).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Value JsonToGraph(std::string_view text, const TypePtr& rootType) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& error) {
        // Rethrown so that callers meet the same exception type for bad syntax as for a wrong
        // structure.
        throw JsonError(fmt::format("malformed JSON: {0}", error.what()));
    }
    const Path root;
    // FromJson would accept null for a class type, so a null root has to be refused here.
    if (json.is_null()) Fail(root, "the root cannot be null");
    return FromJson(json, rootType, root);
}
