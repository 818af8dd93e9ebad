/*
 * Turns a graph of values into one byte string in two passes over the same root. The first
 * estimates the size and rejects empty pointers, so the second can dereference nodes without
 * testing them again. The second works through a first-in, first-out queue: writing one record
 * gives each object, list or hash table it refers to an id, puts that id in the record and adds
 * the node to the end of the queue. Queue entries are raw pointers into the graph, so the root
 * must stay alive and unchanged until the run ends. A value that fails a check raises
 * std::invalid_argument and no bytes are returned.
 */
#include "engine/nrbf/Encoder.h"

#include "TypeMatch.h"
#include "Wire.h"

#include "engine/nrbf/StreamWriter.h"

#include <fmt/format.h>

#include <deque>
#include <stdexcept>

namespace engine::nrbf {
namespace {

[[noreturn]] void Invalid(const std::string& what) { throw std::invalid_argument(what); }

// An object without class information counts as empty too, because writing it starts by
// dereferencing classInfo. Values that are not one of the three pointer kinds give false.
bool IsEmptyPointer(const Value& value) {
    if (const auto* object = std::get_if<std::unique_ptr<Object>>(&value)) return !*object || !(*object)->classInfo;
    if (const auto* list = std::get_if<std::unique_ptr<List>>(&value)) return !*list;
    if (const auto* table = std::get_if<std::unique_ptr<Hashtable>>(&value)) return !*table;
    return false;
}

// About the size of the stream for `root` (class descriptions and libraries aside, which a
// margin covers); the writer grows its buffer if it falls short. Also the one walk that
// meets every value first, so it turns away empty pointers before anything dereferences them.
std::size_t EstimateSize(const Value& root) {
    std::size_t size = 4096;
    // An explicit stack instead of recursion, so a deeply nested graph cannot exhaust the call
    // stack. The order of visits does not matter for a sum.
    std::vector<const Value*> pending;
    // Leaves are counted at once; only objects, lists and hash tables wait their turn.
    const auto add = [&](const Value& value) {
        if (const std::optional<std::string_view> text = TextOf(value)) {
            // The text itself plus a flat allowance for what surrounds it: a text of 20 bytes
            // counts as 30.
            size += 10 + text->size();
        } else if (std::holds_alternative<EnumValue>(value)) {
            size += 13;
        } else if (std::holds_alternative<std::unique_ptr<Object>>(value) ||
                   std::holds_alternative<std::unique_ptr<List>>(value) ||
                   std::holds_alternative<std::unique_ptr<Hashtable>>(value)) {
            // Throwing before the push means that whatever is popped below can be dereferenced,
            // including an object's classInfo.
            if (IsEmptyPointer(value)) Invalid("an empty object, list or hash table pointer (null is std::monostate)");
            size += 5;
            pending.push_back(&value);
        } else {
            size += 8;
        }
    };
    add(root);
    while (!pending.empty()) {
        const Value& value = *pending.back();
        pending.pop_back();
        if (const auto* object = std::get_if<std::unique_ptr<Object>>(&value)) {
            size += 9;
            for (const Value& member : (*object)->members) add(member);
        } else if (const auto* list = std::get_if<std::unique_ptr<List>>(&value)) {
            // A list's array is written at its full capacity, so the slots beyond the items take
            // space as well.
            const std::size_t spare = static_cast<std::size_t>(wire::ListCapacity((*list)->items.size())) - (*list)->items.size();
            // Spare slots of an enum list are charged like boxed enum values, 13 bytes each, and
            // those of other lists 8. The element type is tested for null because a list without
            // one is rejected later, in WriteList.
            const bool boxedSpares = (*list)->element && (*list)->element->kind == Type::Kind::Enum;
            size += 64 + (boxedSpares ? 13 * spare : 8 * spare);
            for (const Value& item : (*list)->items) add(item);
        } else {
            const auto& table = std::get<std::unique_ptr<Hashtable>>(value);
            // Keys are plain Int32 numbers and are covered by the 6 bytes per entry, so just the
            // values are passed to add.
            size += 64 + 6 * table->entries.size();
            for (const auto& entry : table->entries) add(entry.second);
        }
    }
    // Adds about 1.5 percent on top: a sum of 6400 becomes 6500.
    return size + size / 64;
}

// Walks the graph breadth-first as Mono's writer does: the root, then each object, list and
// hash table in the order the records before it referred to them. Checks every value against
// its declared type; the bytes are StreamWriter's.
class Encoder {
public:
    // The estimate runs while out_ is being built, so its check for empty pointers is over before
    // Run touches the graph.
    explicit Encoder(const Value& root) : out_(EstimateSize(root)) {}

    // A string as root is a complete record by itself: nothing is queued and the loop is skipped.
    // Null, a number or an enum value cannot be a root.
    std::string Run(const Value& root) {
        if (const std::optional<std::string_view> text = TextOf(root)) {
            out_.String(*text);
        } else if (IsReferenceType(root)) {
            Enqueue(root);
        } else {
            Invalid("the root must be an object, a list, a hash table or a string, not " + DescribeValue(root));
        }
        while (!pending_.empty()) {
            // A copy, not a reference: pop_front destroys the front element, and WritePending
            // appends to the same queue.
            const Pending next = pending_.front();
            pending_.pop_front();
            WritePending(next);
        }
        return out_.Finish();
    }

private:
    // Lists and hash tables take several records, so one node passes through the queue more than
    // once: a list as List and then ListItems, a hash table as Hashtable and then HashKeys and
    // HashValues.
    enum class PendingKind : std::uint8_t { Object, List, ListItems, Hashtable, HashKeys, HashValues };

    // One record still to be written. The kind decides which type node is cast back to, so the two
    // must be set together.
    struct Pending {
        PendingKind kind;
        // Not owned; points into the graph that was passed to Run.
        const void* node;
        // Already fixed when the entry is queued, because the record that refers to it is written
        // first.
        std::int32_t id;
        std::size_t table = 0;  // HashKeys, HashValues: index into tables_
    };

    // A hash table's keys as inserted and the order in which its arrays list the entries.
    struct TableOrder {
        std::vector<std::int32_t> keys;
        std::vector<std::size_t> order;
    };

    // Builds messages such as "element 2 of a list is declared Int32 but holds String".
    [[noreturn]] static void Mismatch(const Type& type, const Value& value, const std::string& where) {
        Invalid(fmt::format("{0} is declared {1} but holds {2}", where, DescribeType(type), DescribeValue(value)));
    }

    static bool IsReferenceType(const Value& value) {
        return std::holds_alternative<std::unique_ptr<Object>>(value) ||
               std::holds_alternative<std::unique_ptr<List>>(value) ||
               std::holds_alternative<std::unique_ptr<Hashtable>>(value);
    }

    // Numbers an object, list or hash table; its record follows later at top level.
    std::int32_t Enqueue(const Value& value) {
        // The id is taken now, not when the record is written, so the caller can put it in a
        // reference straight away. Each call takes a new one: the graph owns its nodes through
        // unique_ptr, so no lookup for a node met before is needed.
        const std::int32_t id = out_.NewId();
        if (const auto* object = std::get_if<std::unique_ptr<Object>>(&value)) {
            pending_.push_back({PendingKind::Object, object->get(), id});
        } else if (const auto* list = std::get_if<std::unique_ptr<List>>(&value)) {
            pending_.push_back({PendingKind::List, list->get(), id});
        } else {
            pending_.push_back({PendingKind::Hashtable, std::get<std::unique_ptr<Hashtable>>(value).get(), id});
        }
        return id;
    }

    // The value must hold exactly the alternative that belongs to the type, or std::get throws
    // std::bad_variant_access. Callers therefore check values against their declared types first.
    // Kinds outside these five are refused.
    void WritePrimitive(PrimitiveType type, const Value& value) {
        switch (type) {
            case PrimitiveType::Boolean: out_.Boolean(std::get<bool>(value)); return;
            case PrimitiveType::Int32: out_.Int32(std::get<std::int32_t>(value)); return;
            case PrimitiveType::Int64: out_.Int64(std::get<std::int64_t>(value)); return;
            case PrimitiveType::Single: out_.Single(std::get<float>(value)); return;
            case PrimitiveType::Double: out_.Double(std::get<double>(value)); return;
            default: Invalid("unsupported primitive type");
        }
    }

    void WriteBoxedEnum(const EnumValue& value) {
        if (!value.type) Invalid("an enum value without its type");
        out_.BoxedEnum(*value.type, value.value);
    }

    // A member value or an element of an object array, anything but a primitive member.
    void WriteReferenceOrInline(const Value& value) {
        // Null, text and boxed values are written on the spot; the three pointer kinds leave a
        // reference here and their own record for later.
        if (IsNull(value)) {
            out_.Null();
        } else if (const std::optional<std::string_view> text = TextOf(value)) {
            out_.String(*text);
        } else if (const auto* boxed = std::get_if<EnumValue>(&value)) {
            WriteBoxedEnum(*boxed);
        } else if (IsReferenceType(value)) {
            out_.Reference(Enqueue(value));
        } else {
            // A primitive where an object is expected.
            const PrimitiveType type = std::holds_alternative<bool>(value)           ? PrimitiveType::Boolean
                                       : std::holds_alternative<std::int32_t>(value) ? PrimitiveType::Int32
                                       : std::holds_alternative<std::int64_t>(value) ? PrimitiveType::Int64
                                       : std::holds_alternative<float>(value)        ? PrimitiveType::Single
                                                                                     : PrimitiveType::Double;
            // The type goes out before the value, so that a reader knows how many bytes follow.
            // Double is reached by elimination: null, text, enum values and pointers were handled
            // above.
            out_.BoxedPrimitive(type);
            WritePrimitive(type, value);
        }
    }

    // Elements of an array of references, element(0) to element(count - 1), nulls in runs.
    // Returns the nulls at the end, not yet written, so that they can join the spare slots.
    template <class Element>
    std::size_t WriteElements(std::size_t count, Element element) {
        // For a, null, null, b, null this writes a, a run of two, then b, and returns 1. A run is
        // written just before the next element that is not null, so Nulls is also called with 0
        // between neighbours.
        std::size_t nulls = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Value& value = element(i);
            if (IsNull(value)) {
                ++nulls;
                continue;
            }
            out_.Nulls(nulls);
            nulls = 0;
            WriteReferenceOrInline(value);
        }
        return nulls;
    }

    void WritePending(const Pending& pending) {
        switch (pending.kind) {
            case PendingKind::Object: WriteObject(*static_cast<const Object*>(pending.node), pending.id); break;
            case PendingKind::List: WriteList(*static_cast<const List*>(pending.node), pending.id); break;
            case PendingKind::ListItems: WriteListItems(*static_cast<const List*>(pending.node), pending.id); break;
            case PendingKind::Hashtable: WriteHashtable(*static_cast<const Hashtable*>(pending.node), pending.id); break;
            case PendingKind::HashKeys: WriteHashKeys(pending); break;
            case PendingKind::HashValues: WriteHashValues(*static_cast<const Hashtable*>(pending.node), pending); break;
        }
    }

    void WriteObject(const Object& object, std::int32_t id) {
        const ClassInfo& info = *object.classInfo;
        // The two vectors are matched by position, so their sizes must agree before the loops
        // index both with one counter.
        if (object.members.size() != info.members.size()) {
            Invalid(fmt::format("an object of {0} has {1} values for {2} members", info.name,
                                object.members.size(), info.members.size()));
        }
        // Checks the members before the record is begun; the writing loop below relies on this
        // when it picks a primitive alternative without testing it.
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            if (!info.members[i].type) Invalid(info.name + "." + info.members[i].name + " has no type");
            if (!ValueFitsType(*info.members[i].type, object.members[i])) {
                Mismatch(*info.members[i].type, object.members[i], info.name + "." + info.members[i].name);
            }
        }
        out_.Object(info, id);
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const Type& type = *info.members[i].type;
            // Primitive members are written bare, since the class description carries their type.
            // Other members may be null, a reference or a boxed value.
            if (type.kind == Type::Kind::Primitive) {
                WritePrimitive(type.primitive, object.members[i]);
            } else {
                WriteReferenceOrInline(object.members[i]);
            }
        }
    }

    void WriteList(const List& list, std::int32_t id) {
        if (!list.element) Invalid("a list without element type");
        const Type& element = *list.element;
        // The items are checked here, while the list record is written, and WriteListItems later
        // uses them without a second check.
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            if (!ValueFitsListElement(element, list.items[i])) {
                Mismatch(element, list.items[i], fmt::format("element {0} of a list", i));
            }
        }
        const std::int32_t itemsId = out_.List(element, id, list.items.size());
        // The array goes to the back of the queue, behind nodes that were already waiting, under
        // the id the list record has just referred to.
        pending_.push_back({PendingKind::ListItems, &list, itemsId});
    }

    void WriteListItems(const List& list, std::int32_t id) {
        const Type& element = *list.element;
        const std::size_t count = list.items.size();
        out_.BeginListItems(element, id, count);
        // Stays 0 for primitive and enum elements, whose branches write each item in full. For
        // references the closing call receives the unwritten nulls.
        std::size_t trailingNulls = 0;
        switch (element.kind) {
            case Type::Kind::Primitive:
                for (const Value& item : list.items) WritePrimitive(element.primitive, item);
                break;
            case Type::Kind::Enum:
                for (const Value& item : list.items) WriteBoxedEnum(std::get<EnumValue>(item));
                break;
            default:
                trailingNulls = WriteElements(count, [&](std::size_t i) -> const Value& { return list.items[i]; });
                break;
        }
        out_.EndListItems(element, count, trailingNulls);
    }

    void WriteHashtable(const Hashtable& table, std::int32_t id) {
        // The keys and their order are needed again when the two arrays come up in the queue, so
        // they are kept in tables_ until the run ends.
        TableOrder& order = tables_.emplace_back();
        order.keys.reserve(table.entries.size());
        // Insertion order matters, because the bucket layout depends on it.
        for (const auto& entry : table.entries) order.keys.push_back(entry.first);
        StreamWriter::HashtableArrays arrays = out_.Hashtable(id, order.keys);
        order.order = std::move(arrays.order);
        // The arrays are queued with an index into tables_, keys before values, each under the id
        // returned for it.
        pending_.push_back({PendingKind::HashKeys, &table, arrays.keysId, tables_.size() - 1});
        pending_.push_back({PendingKind::HashValues, &table, arrays.valuesId, tables_.size() - 1});
    }

    void WriteHashKeys(const Pending& pending) {
        const TableOrder& table = tables_[pending.table];
        out_.HashtableKeys(pending.id, table.keys, table.order);
    }

    // Goes through the same order as the keys, so a key and its value share a position: with order
    // {2, 0, 1} both arrays start with entry 2.
    void WriteHashValues(const Hashtable& table, const Pending& pending) {
        const std::vector<std::size_t>& order = tables_[pending.table].order;
        out_.BeginHashtableValues(pending.id, order.size());
        // This array has no spare slots for the nulls at the end to join, so they are written at
        // once.
        out_.Nulls(WriteElements(order.size(),
                                 [&](std::size_t i) -> const Value& { return table.entries[order[i]].second; }));
    }

    StreamWriter out_;
    std::deque<Pending> pending_;
    // A deque keeps references to its elements valid when more are appended at the end.
    std::deque<TableOrder> tables_;
};

}  // namespace

std::string Encode(const Value& root) { return Encoder(root).Run(root); }

}  // namespace engine::nrbf
