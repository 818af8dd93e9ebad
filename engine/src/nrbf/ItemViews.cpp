// Reading values from a parsed document: the Item and ObjectView handles and what they resolve.
#include "DocumentImpl.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace engine::nrbf {

using detail::kRawIndexFlag;
using detail::Meta;
using detail::Node;
using detail::Raw;

namespace {

// Packs a text position into one payload word: the start in the low 32 bits, the length in the
// high 32. Start 16 and length 5 give 0x0000000500000010, which Item::String() takes apart again.
std::uint64_t TextPayload(std::uint32_t start, std::uint32_t length) {
    return static_cast<std::uint64_t>(start) | static_cast<std::uint64_t>(length) << 32;
}

// Copies the value's bytes to the front of a zeroed word, so the bytes a short type leaves over
// are defined. FromBits reads from the same end, which makes the round trip exact for floats too.
// T must not be larger than 8 bytes.
template <class T>
std::uint64_t Bits(T value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

}  // namespace

// Adds to a running total that covers the whole document, so many small readings can use up the
// budget just as one large reading can.
void Document::Impl::Charge(std::uint64_t bytes, std::size_t offset) {
    spent_ += bytes;
    if (spent_ > budget_) Fail(fmt::format("the data would expand to more than {0} bytes in memory", budget_), offset);
}

// Marks a record as read; one met twice would make a shared or cyclic graph, which the
// save files never hold.
void Document::Impl::Take(detail::Node& node) {
    // The flag stays set, so asking twice for the contents of the same record fails as well, even
    // through the same Item. Callers have to keep what they got the first time.
    if (node.used) Fail(fmt::format("object {0} is referenced more than once", node.id), node.offset);
    node.used = true;
}

// What the payload means depends on the kind: the bits of a value, a packed text position, or an
// index into nodes_. Kind and payload must therefore be chosen together.
Document::Item Document::Impl::MakeItem(Impl* impl, Item::Kind kind, std::uint64_t payload, std::uint32_t offset) {
    Item item;
    item.impl_ = impl;
    item.kind_ = kind;
    item.payload_ = payload;
    item.offset_ = offset;
    return item;
}


// Makes a handle for a record without taking it, so its kind can be looked at before its contents
// are read. The offset passed in is the place that led here, which lets later errors point at the
// use.
Document::Item Document::Impl::ItemOfNode(std::uint32_t index, std::uint32_t offset) {
    const detail::Node& node = nodes_[index];
    switch (node.kind) {
        case Node::Kind::String: return MakeItem(this, Item::Kind::String, TextPayload(node.first, node.count), offset);
        case Node::Kind::Class: break;
        // Lists and hash tables reach their arrays through ArrayOf, so an array that arrives here
        // stands directly as a value.
        default: Fail("an array where a value is expected", node.offset);
    }
    switch (metas_[node.meta].shape) {
        case Meta::Shape::User: return MakeItem(this, Item::Kind::Object, index, offset);
        case Meta::Shape::Enum: return MakeItem(this, Item::Kind::Enum, index, offset);
        case Meta::Shape::List: return MakeItem(this, Item::Kind::List, index, offset);
        case Meta::Shape::Hashtable: return MakeItem(this, Item::Kind::Hashtable, index, offset);
        case Meta::Shape::OtherSystem: break;
    }
    Fail("unsupported .NET class " + metas_[node.meta].info->name, node.offset);
}

Document::Item Document::Impl::ItemOf(const detail::Raw& raw) {
    switch (raw.tag) {
        case Raw::Tag::Null: return MakeItem(this, Item::Kind::Null, 0, raw.offset);
        case Raw::Tag::Boolean: return MakeItem(this, Item::Kind::Boolean, raw.boolean ? 1 : 0, raw.offset);
        case Raw::Tag::Int32: return MakeItem(this, Item::Kind::Int32, Bits(raw.int32), raw.offset);
        case Raw::Tag::Int64: return MakeItem(this, Item::Kind::Int64, Bits(raw.int64), raw.offset);
        case Raw::Tag::Single: return MakeItem(this, Item::Kind::Single, Bits(raw.single), raw.offset);
        case Raw::Tag::Double: return MakeItem(this, Item::Kind::Double, Bits(raw.real), raw.offset);
        case Raw::Tag::String:
            return MakeItem(this, Item::Kind::String, TextPayload(raw.text.start, raw.text.length), raw.offset);
        case Raw::Tag::Node: return ItemOfNode(raw.node, raw.offset);
        case Raw::Tag::Ref: {
            // References are looked up when they are read and not while parsing, so one may name a
            // record that comes later in the stream.
            const std::uint32_t target = ids_.Find(raw.int32);
            if (target == IdTable::kNone) {
                Fail(fmt::format("a reference to object {0}, which the data does not contain", raw.int32), raw.offset);
            }
            // A flagged entry is the index of a string written inside another record. Such a
            // string has a slot in raws_ but no node, so the flag has to be cleared and raws_ used
            // instead.
            if (target & kRawIndexFlag) {
                const detail::Raw& text = raws_[target & ~kRawIndexFlag];
                return MakeItem(this, Item::Kind::String, TextPayload(text.text.start, text.text.length), raw.offset);
            }
            return ItemOfNode(target, raw.offset);
        }
        // Elements expands runs itself and does not pass them on to this method.
        case Raw::Tag::NullRun: break;
    }
    Fail("a run of nulls outside an array", raw.offset);
}

// Does not take the root record, so it may be called repeatedly. Offset 1 in the errors is where
// the header stores the root id, right after the first record's type byte.
Document::Item Document::Impl::Root() {
    const std::uint32_t root = ids_.Find(rootId_);
    if (root == IdTable::kNone) Fail(fmt::format("the root object {0} is missing", rootId_), 1);
    // This test must come before the next line, which uses the number as an index into nodes_.
    if (root & kRawIndexFlag) Fail("the root is a string inside another record", 1);
    return ItemOfNode(root, nodes_[root].offset);
}

// The array record that a list's or hash table's member refers to, taken.
detail::Node& Document::Impl::ArrayOf(const detail::Node& owner, int member, std::string_view what) {
    const detail::Raw& raw = raws_[owner.first + static_cast<std::uint32_t>(member)];
    std::uint32_t index = IdTable::kNone;
    // The array may be written in place or referred to by id. Any other tag, null included, leaves
    // kNone and ends in the error below.
    if (raw.tag == Raw::Tag::Node) index = raw.node;
    if (raw.tag == Raw::Tag::Ref) index = ids_.Find(raw.int32);
    // The order of these tests matters: nodes_ is indexed only after the number is known to belong
    // to a node.
    if (index == IdTable::kNone || (index & kRawIndexFlag) ||
        (nodes_[index].kind != Node::Kind::ObjectArray && nodes_[index].kind != Node::Kind::PrimitiveArray)) {
        Fail(fmt::format("{0} is not an array", what), raw.offset);
    }
    detail::Node& array = nodes_[index];
    // Taking the array as well as its owner means that two lists cannot share one element array.
    Take(array);
    return array;
}

// The first `count` elements of an array, null runs expanded.
std::vector<Document::Item> Document::Impl::Elements(const detail::Node& array, std::uint32_t count) {
    // Charged before the reserve, because a null run of a few bytes can stand for millions of
    // items.
    Charge(static_cast<std::uint64_t>(count) * sizeof(Item), array.offset);
    std::vector<Item> items;
    items.reserve(count);
    if (array.kind == Node::Kind::PrimitiveArray) {
        const std::size_t size = wire::PrimitiveSize(array.primitive);
        // ReadPrimitive reads at pos_, so the cursor is moved to each element in turn and put back
        // afterwards.
        const std::size_t saved = pos_;
        for (std::uint32_t i = 0; i < count; ++i) {
            // For primitive arrays, first is a byte offset into the data. With first 100 and
            // 4-byte elements, element 3 is read at 112.
            pos_ = array.first + i * size;
            items.push_back(ItemOf(ReadPrimitive(array.primitive)));
        }
        pos_ = saved;
        return items;
    }
    // array.count is the number of stored entries, where a run counts once, while count is the
    // number of elements wanted. Either one can end the loop.
    for (std::uint32_t i = 0; i < array.count && items.size() < count; ++i) {
        const detail::Raw& raw = raws_[array.first + i];
        if (raw.tag == Raw::Tag::NullRun) {
            // A run may reach past the wanted part of the array. With 10 items wanted and 7
            // present, a run of 5 adds 3 nulls.
            const std::size_t nulls = std::min<std::size_t>(static_cast<std::size_t>(raw.int32), count - items.size());
            items.insert(items.end(), nulls, MakeItem(this, Item::Kind::Null, 0, raw.offset));
        } else {
            items.push_back(ItemOf(raw));
        }
    }
    return items;
}

// Returns the first _size elements of the list's array; what lies beyond is spare capacity. A list
// of size 3 with an array of length 4 gives three items.
std::vector<Document::Item> Document::Impl::ListItems(std::uint32_t index) {
    detail::Node& node = nodes_[index];
    Take(node);
    const Meta& meta = metas_[node.meta];
    // Classify has made sure that _size is a primitive Int32, so int32 can be read without looking
    // at the tag.
    const detail::Raw& size = raws_[node.first + static_cast<std::uint32_t>(meta.second)];
    if (size.int32 < 0) Fail(fmt::format("a list's size is negative ({0})", size.int32), size.offset);
    // A null array is accepted for an empty list. Without this branch ArrayOf would reject it.
    if (raws_[node.first + static_cast<std::uint32_t>(meta.first)].tag == Raw::Tag::Null) {
        if (size.int32 != 0) Fail("a list of elements has no element array", size.offset);
        return {};
    }
    const detail::Node& items = ArrayOf(node, meta.first, "a list's _items");
    // The size is not negative here, so the cast keeps its value. It is compared with length,
    // which counts elements, and not with count, which counts a null run once.
    if (static_cast<std::uint32_t>(size.int32) > items.length) {
        Fail(fmt::format("a list's size {0} exceeds its array's length {1}", size.int32, items.length), size.offset);
    }
    return Elements(items, static_cast<std::uint32_t>(size.int32));
}

// Pairs the key and the value at the same position and keeps the order of the stream.
std::vector<std::pair<std::int32_t, Document::Item>> Document::Impl::HashtableEntries(std::uint32_t index) {
    detail::Node& node = nodes_[index];
    Take(node);
    const Meta& meta = metas_[node.meta];
    const detail::Node& keys = ArrayOf(node, meta.first, "a hash table's Keys");
    // A table that names one array for both members fails here, since that array was already taken
    // for the keys.
    const detail::Node& values = ArrayOf(node, meta.second, "a hash table's Values");
    if (keys.length != values.length) {
        Fail(fmt::format("a hash table has {0} keys but {1} values", keys.length, values.length), node.offset);
    }
    const std::vector<Item> keyItems = Elements(keys, keys.length);
    std::vector<Item> valueItems = Elements(values, values.length);
    std::vector<std::pair<std::int32_t, Item>> entries;
    entries.reserve(keyItems.size());
    std::unordered_set<std::int32_t> seen;
    for (std::size_t i = 0; i < keyItems.size(); ++i) {
        // Null keys, including those from a null run, are refused here too, before Int32() is
        // called.
        if (keyItems[i].kind() != Item::Kind::Int32) {
            Fail(fmt::format("a hash table key is {0}, not an Int32", keyItems[i].Describe()), keyItems[i].offset());
        }
        const std::int32_t key = keyItems[i].Int32();
        if (!seen.insert(key).second) Fail(fmt::format("hash table key {0} occurs twice", key), keyItems[i].offset());
        entries.emplace_back(key, valueItems[i]);
    }
    return entries;
}

// Takes the record and returns a view of it. The view points into this Impl and its metas_, so it
// must not outlive them.
Document::ObjectView Document::Impl::Object(std::uint32_t index) {
    detail::Node& node = nodes_[index];
    const Meta& meta = metas_[node.meta];
    if (meta.untypedMember) {
        Fail(fmt::format("class {0} has a member declared as an array or an untyped object, which save files do not use",
                         meta.info->name),
             node.offset);
    }
    Take(node);
    ObjectView view;
    view.impl_ = this;
    view.info_ = &meta.info;
    view.node_ = index;
    return view;
}


Document::Document(std::string_view bytes) : impl_(std::make_unique<Impl>(bytes)) {}
// The destructor and the moves are defined here because the owning pointer needs Impl to be a
// complete type. Moving a Document leaves the Impl at its address, so items and views made earlier
// still point to it.
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Document::Item Document::Root() { return impl_->Root(); }


namespace {

// Builds messages such as "expected an Int32, found null" and places them at the item's offset.
[[noreturn]] void WrongKind(const Document::Item& item, std::string_view wanted) {
    throw FormatError(fmt::format("expected {0}, found {1}", wanted, item.Describe()), item.offset());
}

// The inverse of Bits; T must be the type that was stored, which the accessors ensure by checking
// the kind first.
template <class T>
T FromBits(std::uint64_t bits) {
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

// This accessor and those below demand the exact kind and convert nothing: an Int32 item read with
// Int64() fails instead of being widened.
bool Document::Item::Boolean() const {
    if (kind_ != Kind::Boolean) WrongKind(*this, "a Boolean");
    return payload_ != 0;
}

std::int32_t Document::Item::Int32() const {
    if (kind_ != Kind::Int32) WrongKind(*this, "an Int32");
    return FromBits<std::int32_t>(payload_);
}

std::int64_t Document::Item::Int64() const {
    if (kind_ != Kind::Int64) WrongKind(*this, "an Int64");
    return FromBits<std::int64_t>(payload_);
}

float Document::Item::Single() const {
    if (kind_ != Kind::Single) WrongKind(*this, "a Single");
    return FromBits<float>(payload_);
}

double Document::Item::Double() const {
    if (kind_ != Kind::Double) WrongKind(*this, "a Double");
    return FromBits<double>(payload_);
}

// Returns a view into the parsed data, not a copy.
std::string_view Document::Item::String() const {
    if (kind_ != Kind::String) WrongKind(*this, "a String");
    const auto start = static_cast<std::uint32_t>(payload_);
    const auto length = static_cast<std::uint32_t>(payload_ >> 32);
    // Shared strings may be read many times; each reading counts against the budget.
    impl_->Charge(length, offset_);
    return impl_->Data().substr(start, length);
}

const TypePtr& Document::Item::EnumType() const {
    if (kind_ != Kind::Enum) WrongKind(*this, "an enum");
    return impl_->metas_[impl_->nodes_[static_cast<std::uint32_t>(payload_)].meta].enumType;
}

// Classify lets an enum through only with a single Int32 member, so the first slot holds the
// number. Nothing is taken, so it can be read repeatedly.
std::int32_t Document::Item::EnumNumber() const {
    if (kind_ != Kind::Enum) WrongKind(*this, "an enum");
    return impl_->raws_[impl_->nodes_[static_cast<std::uint32_t>(payload_)].first].int32;
}

// Takes the record, so a second call for the same object fails.
Document::ObjectView Document::Item::Object() const {
    if (kind_ != Kind::Object) WrongKind(*this, "an object");
    return impl_->Object(static_cast<std::uint32_t>(payload_));
}

// Leaves the list untaken, so the element type can be asked for before ListItems() is called.
const TypePtr& Document::Item::ListElement() const {
    if (kind_ != Kind::List) WrongKind(*this, "a List");
    return impl_->metas_[impl_->nodes_[static_cast<std::uint32_t>(payload_)].meta].listElement;
}

std::vector<Document::Item> Document::Item::ListItems() const {
    if (kind_ != Kind::List) WrongKind(*this, "a List");
    return impl_->ListItems(static_cast<std::uint32_t>(payload_));
}

std::vector<std::pair<std::int32_t, Document::Item>> Document::Item::HashtableEntries() const {
    if (kind_ != Kind::Hashtable) WrongKind(*this, "a Hashtable");
    return impl_->HashtableEntries(static_cast<std::uint32_t>(payload_));
}

std::string Document::Item::Describe() const {
    switch (kind_) {
        case Kind::Null: return "null";
        case Kind::Boolean: return "Boolean";
        case Kind::Int32: return "Int32";
        case Kind::Int64: return "Int64";
        case Kind::Single: return "Single";
        case Kind::Double: return "Double";
        case Kind::String: return "String";
        // EnumType() calls WrongKind, which calls Describe again, but only for another kind. In
        // this case the kind is already known to be Enum, so there is no recursion.
        case Kind::Enum: return "enum " + EnumType()->name;
        case Kind::Object:
            return "object " + impl_->metas_[impl_->nodes_[static_cast<std::uint32_t>(payload_)].meta].info->name;
        case Kind::List: return "List";
        case Kind::Hashtable: return "Hashtable";
    }
    return "unknown";
}

std::size_t Document::ObjectView::size() const { return (*info_)->members.size(); }

// Resolves the member anew on each call. Positions follow the order in which the stream declares
// the members, the same order as in the class's info.
Document::Item Document::ObjectView::Member(std::size_t index) const {
    const Node& node = impl_->nodes_[node_];
    if (index >= node.count) throw std::out_of_range("member index out of range");
    return impl_->ItemOf(impl_->raws_[node.first + index]);
}

}  // namespace engine::nrbf
