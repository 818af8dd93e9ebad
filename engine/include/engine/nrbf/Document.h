#pragma once
// An MS-NRBF stream parsed in place (as Mono's or .NET's BinaryFormatter writes it for graphs
// of classes, strings, enums, lists and Int32-keyed hash tables), read through light handles
// without building a value graph first. Classes are matched by name whatever their library.
//
// Parsing checks every record, length and id against the data: a damaged or foreign stream
// raises FormatError, never reads out of bounds, and never makes the reader allocate more
// than a bounded multiple of the input size. What only reading shows (a missing referenced
// object, an object referenced twice, an unsupported class) raises FormatError when read.
// The bytes must outlive the document; strings are views into them.
#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Graph.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::nrbf {

class Document {
public:
    struct Impl;
    class Item;
    class ObjectView;

    // Bytes after the message end are ignored, as .NET does.
    explicit Document(std::string_view bytes);
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    Item Root();

    // The whole graph as values (with strings of their own). Objects nested more than 100
    // levels deep raise FormatError.
    Value ToValue();

private:
    std::unique_ptr<Impl> impl_;
};

// One value of the document. Objects, lists and hash tables are read once: reading one twice
// (which only a shared or cyclic graph would need) raises FormatError.
class Document::Item {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Int32, Int64, Single, Double, String, Enum, Object, List, Hashtable };

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    // Where the value was read, for messages.
    std::size_t offset() const { return offset_; }

    bool Boolean() const;
    std::int32_t Int32() const;
    std::int64_t Int64() const;
    float Single() const;
    double Double() const;
    std::string_view String() const;
    // Enum: its type (name and library as recorded) and value.
    const TypePtr& EnumType() const;
    std::int32_t EnumNumber() const;

    ObjectView Object() const;
    // List: the element type its class name declares, and its first _size elements.
    const TypePtr& ListElement() const;
    std::vector<Item> ListItems() const;
    // Hash table: its entries in stored order.
    std::vector<std::pair<std::int32_t, Item>> HashtableEntries() const;

    // "null", "Int32", "String", "object VxNetwork.Event", "List", ... for messages.
    std::string Describe() const;

private:
    friend struct Document::Impl;
    Impl* impl_ = nullptr;
    std::uint64_t payload_ = 0;  // primitive bits, or the index of the record
    std::uint32_t offset_ = 0;
    Kind kind_ = Kind::Null;
};

class Document::ObjectView {
public:
    const ClassInfoPtr& classInfo() const { return *info_; }
    std::size_t size() const;
    // The member at `index` of classInfo()->members.
    Item Member(std::size_t index) const;

private:
    friend struct Document::Impl;
    Impl* impl_ = nullptr;
    const ClassInfoPtr* info_ = nullptr;  // owned by the document
    std::uint32_t node_ = 0;
};

}  // namespace engine::nrbf
