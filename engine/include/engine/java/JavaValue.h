#pragma once
// Values that cross the boundary to the Java runtime: primitives, texts, arrays, a
// java.util.ArrayList of texts, and references to Java objects.
//
// An Object keeps its Java object alive (the bridge holds a global reference) until the last
// copy goes; copies share the reference. Objects may be passed between threads.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::java {

// The bridge's own record of a reference; only the bridge that made it looks inside.
class Reference {
public:
    virtual ~Reference() = default;
};

class Object {
public:
    Object() = default;
    explicit Object(std::shared_ptr<Reference> reference) : reference_(std::move(reference)) {}

    // False for the null reference.
    explicit operator bool() const { return reference_ != nullptr; }
    Reference* Get() const { return reference_.get(); }

private:
    std::shared_ptr<Reference> reference_;
};

// A java.util.ArrayList of java.lang.String (an argument may also go to a List, a Collection or
// an Object parameter).
struct TextList {
    std::vector<std::string> items;
    bool operator==(const TextList&) const = default;
};

// What a call answers or an argument is. `Null` is Java's null (for any reference parameter).
enum class Kind { Void, Null, Bool, Int, Long, Float, Double, Text, Object, IntArray, TextArray, TextList };

using Value = std::variant<std::monostate, std::nullptr_t, bool, int, std::int64_t, float, double, std::string,
                           Object, std::vector<int>, std::vector<std::string>, TextList>;

// The variant's alternatives are in Kind's order.
inline Kind KindOf(const Value& value) { return static_cast<Kind>(value.index()); }
// For messages: "int", "text", "java.util.ArrayList of texts", ...
const char* KindName(Kind kind);

// The Kind a C++ type stands for (R of a typed call, or an argument).
template <class T>
struct KindOfType;
template <> struct KindOfType<bool> { static constexpr Kind value = Kind::Bool; };
template <> struct KindOfType<int> { static constexpr Kind value = Kind::Int; };
template <> struct KindOfType<std::int64_t> { static constexpr Kind value = Kind::Long; };
template <> struct KindOfType<float> { static constexpr Kind value = Kind::Float; };
template <> struct KindOfType<double> { static constexpr Kind value = Kind::Double; };
template <> struct KindOfType<std::string> { static constexpr Kind value = Kind::Text; };
template <> struct KindOfType<Object> { static constexpr Kind value = Kind::Object; };
template <> struct KindOfType<std::vector<int>> { static constexpr Kind value = Kind::IntArray; };
template <> struct KindOfType<std::vector<std::string>> { static constexpr Kind value = Kind::TextArray; };
template <> struct KindOfType<TextList> { static constexpr Kind value = Kind::TextList; };

// An argument as a Value: string literals become texts, nullptr Java's null.
inline Value ToValue(const char* text) { return std::string(text); }
inline Value ToValue(std::string_view text) { return std::string(text); }
template <class T>
Value ToValue(T&& value) {
    return Value(std::forward<T>(value));
}

}  // namespace engine::java
