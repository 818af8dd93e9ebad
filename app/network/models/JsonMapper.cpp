/*
 * Turns JSON text into models, with the C++ type of each field choosing how its value is read.
 * ToObject parses the text and calls the model's Map, which pairs keys with fields; Fields looks
 * up each key and hands the value to the matching ReadValue. Nested objects go through Map and
 * Fields again, and lists read their elements one by one. A false from ReadValue travels up only
 * to the nearest Fields or list loop, which logs it and carries on, so one wrong value does not
 * spoil its neighbours. Faults of the whole text are thrown instead.
 */
#include "network/models/JsonMapper.h"

#include "engine/core/Log.h"
#include "network/models/AgreementInfo.h"
#include "network/models/ContentsInfo.h"
#include "network/models/VersionInfo.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace VxNetwork {
namespace {

using nlohmann::json;

// Where a value sits in the answer ("result.events[2].id"), rendered only for a warning.
struct KeyPath {
    const KeyPath* parent = nullptr;
    std::string_view key;
    std::size_t index = 0;  // with an empty key: an element of the parent list

    // Builds from the root down: the root gives "", then come "result", "result.events",
    // "result.events[2]" and "result.events[2].id". The root has neither parent nor key and adds
    // nothing, so no path starts with a dot.
    std::string Text() const {
        std::string text = parent != nullptr ? parent->Text() : std::string();
        if (!key.empty()) {
            if (!text.empty()) text += '.';
            text += key;
        } else if (parent != nullptr) {
            text += '[' + std::to_string(index) + ']';
        }
        return text;
    }
};

class Fields;

// A type counts as a Model once a Map overload takes it, so a new model needs its declaration and
// definition here.
void Map(Fields& fields, Notice& model);
void Map(Fields& fields, Event& model);
void Map(Fields& fields, Resource& model);
void Map(Fields& fields, VersionInfoResult& model);
void Map(Fields& fields, VersionInfo& model);
void Map(Fields& fields, AgreementInfoResult& model);
void Map(Fields& fields, AgreementInfo& model);
void Map(Fields& fields, Category& model);
void Map(Fields& fields, Content& model);
void Map(Fields& fields, ContentsInfoResult& model);
void Map(Fields& fields, ContentsInfo& model);

template <class T>
concept Model = requires(Fields& fields, T& model) { Map(fields, model); };

// Each ReadValue fills `out` from `value` and answers false when the value has the wrong type
// for the field; `out` is then left as it was.
bool ReadValue(const json& value, const KeyPath& path, std::string& out);
template <std::integral Integer>
bool ReadValue(const json& value, const KeyPath& path, Integer& out);
bool ReadValue(const json& value, const KeyPath& path, JSON_RESULT& out);
template <Model T>
bool ReadValue(const json& value, const KeyPath& path, T& out);
template <class T>
bool ReadValue(const json& value, const KeyPath& path, std::optional<T>& out);
template <class T>
bool ReadValue(const json& value, const KeyPath& path, std::vector<T>& out);

std::string Describe(const json& value) {
    // Numbers are shown, so an out-of-range value is recognisable; texts are not repeated.
    if (value.is_number()) return "number " + value.dump();
    return value.type_name();
}

// The last branch takes whatever is left, so a new field type that is not a list needs a branch of
// its own.
template <class T>
const char* Expected() {
    if constexpr (std::same_as<T, std::string>) return "a string";
    else if constexpr (std::same_as<T, std::int32_t> || std::same_as<T, JSON_RESULT>) return "a 32-bit integer";
    else if constexpr (std::same_as<T, std::int64_t>) return "a 64-bit integer";
    else if constexpr (Model<T>) return "an object";
    else return "an array";
}

template <class T>
struct Unwrapped {
    using type = T;
};
// Without this, a wrong value for an optional Resource would be reported as belonging to "an
// array" instead of "an object".
template <class T>
struct Unwrapped<std::optional<T>> {
    using type = T;
};

template <class T>
void WarnWrongType(const json& value, const KeyPath& path) {
    const bool element = path.key.empty();
    // A text in an event's id reads: "result.events[2].id" holds string where a 32-bit integer
    // belongs; the value is left empty.
    engine::log::Warning("JSON answer: \"{0}\" holds {1} where {2} belongs; the {3}", path.Text(), Describe(value),
                         Expected<typename Unwrapped<T>::type>(),
                         element ? "element is left out of the list" : "value is left empty");
}

// The keys of one JSON object, read into the fields of a model.
class Fields {
public:
    Fields(const json& object, const KeyPath& path) : _object(object), _path(path) {}

    template <class T>
    void operator()(std::string_view key, T& out) {
        // A missing key and a null end here without a warning; the field keeps the value it was
        // built with.
        const auto found = _object.find(key);
        if (found == _object.end() || found->is_null()) return;
        const KeyPath path{&_path, key};
        if (!ReadValue(*found, path, out)) WarnWrongType<T>(*found, path);
    }

private:
    const json& _object;
    const KeyPath& _path;
};

bool ReadValue(const json& value, const KeyPath&, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get_ref<const std::string&>();
    return true;
}

template <std::integral Integer>
bool ReadValue(const json& value, const KeyPath&, Integer& out) {
    using Limits = std::numeric_limits<Integer>;
    // The parser stores integers without a minus sign as unsigned, and negative ones reach the
    // signed branch below. For a 32-bit field 3000000000 exceeds 2147483647 and is refused rather
    // than wrapped.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(Limits::max())) return false;
        out = static_cast<Integer>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < static_cast<std::int64_t>(Limits::min()) || number > static_cast<std::int64_t>(Limits::max()))
            return false;
        out = static_cast<Integer>(number);
        return true;
    }
    // Refuses texts, booleans and floating-point numbers: 5.0 and 1e3 count as such, and so does
    // an integer too large for 64 bits.
    return false;
}

// A 32-bit number passes whether or not it is named: a status of 7 is kept as 7, so code that
// tests a status must expect more than OK and FAIL.
bool ReadValue(const json& value, const KeyPath& path, JSON_RESULT& out) {
    std::int32_t number = 0;
    if (!ReadValue(value, path, number)) return false;
    out = static_cast<JSON_RESULT>(number);
    return true;
}

template <Model T>
bool ReadValue(const json& value, const KeyPath& path, T& out) {
    // Only a non-object makes this false; wrong values inside are logged by Fields and leave the
    // rest of the model filled.
    if (!value.is_object()) return false;
    Fields fields(value, path);
    Map(fields, out);
    return true;
}

template <class T>
bool ReadValue(const json& value, const KeyPath& path, std::optional<T>& out) {
    // Reads into a separate model, so a failure leaves none. "result": {} gives a model with empty
    // fields, while "result": 5 gives none and a warning.
    T model{};
    if (!ReadValue(value, path, model)) return false;
    out = std::move(model);
    return true;
}

template <class T>
bool ReadValue(const json& value, const KeyPath& path, std::vector<T>& out) {
    if (!value.is_array()) return false;
    out.clear();
    out.reserve(value.size());
    for (std::size_t index = 0; index < value.size(); ++index) {
        const json& element = value[index];
        const KeyPath elementPath{&path, {}, index};
        T item{};
        // ["a", 3, "b"] read as texts gives a list of "a" and "b", and the warning names element
        // [1], the position in the answer, not in the list.
        if (ReadValue(element, elementPath, item)) out.push_back(std::move(item));
        else WarnWrongType<T>(element, elementPath);
    }
    return true;
}

// The quoted names are matched exactly, and a missing key is silent, so a misspelt name would
// leave its field empty without a warning.
void Map(Fields& fields, Notice& model) {
    fields("title", model.title);
    fields("message", model.message);
}

void Map(Fields& fields, Event& model) {
    fields("id", model.id);
    fields("title", model.title);
    fields("type", model.type);
    fields("value", model.value);
    fields("modified_date", model.modified_date);
    fields("image", model.image);
}

void Map(Fields& fields, Resource& model) {
    fields("file", model.file);
    fields("version", model.version);
    fields("modified_data", model.modified_data);
}

void Map(Fields& fields, VersionInfoResult& model) {
    fields("lastVer", model.lastVer);
    fields("url", model.url);
    fields("description", model.description);
    fields("force", model.force);
    fields("notice", model.notice);
    fields("events", model.events);
    fields("terms", model.terms);
    fields("privacy", model.privacy);
    fields("bbs", model.bbs);
    fields("faq", model.faq);
    fields("resource", model.resource);
    fields("dcode", model.dcode);
}

void Map(Fields& fields, VersionInfo& model) {
    // Without a usable status the model keeps its initial value, OK.
    fields("status", model.status);
    fields("result", model.result);
}

void Map(Fields& fields, AgreementInfoResult& model) {
    fields("type", model.type);
    fields("body", model.body);
}

void Map(Fields& fields, AgreementInfo& model) {
    fields("status", model.status);
    fields("result", model.result);
}

void Map(Fields& fields, Category& model) {
    fields("id", model.id);
    fields("name", model.name);
    fields("type", model.type);
    fields("test", model.test);
    fields("colorImage", model.colorImage);
    fields("downImage", model.downImage);
    fields("contents", model.contents);
}

void Map(Fields& fields, Content& model) {
    fields("id", model.id);
    fields("name", model.name);
    fields("type", model.type);
    fields("test", model.test);
    fields("colorImage", model.colorImage);
    fields("grayImage", model.grayImage);
    fields("file", model.file);
    fields("fileVersion", model.fileVersion);
    // A size above 2147483647 does not fit and stays 0 with a warning, whereas fileVersion is 64
    // bits wide.
    fields("size", model.size);
}

void Map(Fields& fields, ContentsInfoResult& model) {
    fields("contents", model.contents);
    fields("category", model.category);
}

void Map(Fields& fields, ContentsInfo& model) {
    fields("status", model.status);
    fields("result", model.result);
}

json Parse(std::string_view text) {
    try {
        // The parser checks UTF-8 inside strings and builds nesting without recursion, so no
        // body can make it crash; every fault arrives here as a parse error.
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& error) {
        // Callers thus need to know only JsonFormatError and not the library's exceptions.
        throw JsonFormatError(error.what());
    }
}

}  // namespace

template <class T>
T JsonMapper::ToObject(std::string_view text) {
    const json root = Parse(text);
    if (!root.is_object())
        throw JsonFormatError(std::string("JSON answer is ") + root.type_name() + ", not an object");
    T model{};
    // Has no parent and no key, so key paths begin with the first key below it. It must outlive
    // fields, which keeps references to it and to root.
    const KeyPath path;
    Fields fields(root, path);
    Map(fields, model);
    return model;
}

// ToObject's body is visible only here, so other files can link only to the types listed; a new
// top-level model needs its own line.
template VersionInfo JsonMapper::ToObject<VersionInfo>(std::string_view);
template VersionInfoResult JsonMapper::ToObject<VersionInfoResult>(std::string_view);
template Notice JsonMapper::ToObject<Notice>(std::string_view);
template Event JsonMapper::ToObject<Event>(std::string_view);
template Resource JsonMapper::ToObject<Resource>(std::string_view);
template AgreementInfo JsonMapper::ToObject<AgreementInfo>(std::string_view);
template AgreementInfoResult JsonMapper::ToObject<AgreementInfoResult>(std::string_view);
template ContentsInfo JsonMapper::ToObject<ContentsInfo>(std::string_view);
template ContentsInfoResult JsonMapper::ToObject<ContentsInfoResult>(std::string_view);
template Category JsonMapper::ToObject<Category>(std::string_view);
template Content JsonMapper::ToObject<Content>(std::string_view);

}  // namespace VxNetwork
