#pragma once
// The record pass over an MS-NRBF stream: reads every record once, checking its lengths, ids
// and class descriptions against the data, and files them as nodes and raw values for the
// reading of values (DocumentImpl.h). Nothing is resolved or converted here.
#include "ByteCursor.h"
#include "IdTable.h"
#include "RecordTypes.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine::nrbf::detail {

class RecordReader : public ByteCursor {
public:
    explicit RecordReader(std::string_view data);

protected:
    void Parse();
    std::uint32_t AddNode(const Node& node, std::size_t idOffset);
    // Stores a member or element value; a string written in place is filed under its id.
    void Place(std::size_t index, const Raw& raw);
    void ReadTopLevel(std::uint8_t type, std::size_t offset);
    void ReadLibrary();
    // A class or array record; answers its node.
    std::uint32_t ReadNodeRecord(std::uint8_t type, std::size_t offset, int depth);
    std::uint32_t ReadClassWithTypes(std::uint8_t type, std::size_t offset, int depth);
    const std::string& LibraryName(std::int32_t id, std::size_t offset) const;
    TypePtr MemberType(const MemberWire& member, const std::pair<std::string, std::int32_t>& className,
                       std::size_t offset);
    TypePtr PrimitiveTypePtr(PrimitiveType primitive);
    // The element type named inside "System.Collections.Generic.List`1[[<type>, <assembly>]]".
    TypePtr ListElement(const std::string& listName, std::size_t offset);
    void Classify(Meta& meta, std::size_t offset);
    std::uint32_t ReadClassValues(std::int32_t id, std::uint32_t metaIndex, std::size_t offset, std::size_t idOffset,
                                  int depth);
    // A value held by a member or an array element: a null, a reference, a boxed primitive,
    // a string, or a record written in place. Libraries announced in between are taken in
    // passing.
    Raw ReadValue(int depth, bool inArray);
    // One buffer per nesting level, allocated up front so that deeper levels never move the
    // buffers of the levels still being filled.
    std::vector<Raw>& Scratch(int depth) { return scratch_[static_cast<std::size_t>(depth)]; }
    std::uint32_t ReadPrimitiveElements(std::int32_t id, std::int32_t length, PrimitiveType primitive,
                                        std::size_t offset, std::size_t idOffset);
    std::uint32_t ReadElements(std::int32_t id, std::int32_t length, bool stringsOnly, std::size_t offset,
                               std::size_t idOffset, int depth);
    std::uint32_t ReadBinaryArray(std::size_t offset, int depth);

public:
    // What the pass found, for the reading of values.
    std::int32_t rootId_ = 0;
    IdTable ids_;
    std::vector<Node> nodes_;
    std::vector<Raw> raws_;
    std::vector<std::vector<Raw>> scratch_;
    std::vector<Meta> metas_;
    std::unordered_map<std::int32_t, std::uint32_t> metaById_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::string, TypePtr> listElements_;
    std::array<TypePtr, 17> primitiveTypes_;
};

}  // namespace engine::nrbf::detail
