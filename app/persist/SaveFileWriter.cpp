#include "persist/SaveFileWriter.h"

#include "engine/nrbf/StreamWriter.h"
#include "persist/SaveFileRecords.h"

#include <algorithm>
#include <deque>
#include <type_traits>

using engine::nrbf::StreamWriter;
using engine::nrbf::TypePtr;

namespace {

// About the size of the stream, counted as engine::nrbf::Encode counts a graph, so that the
// writer takes its buffer once.
class SizeCount {
public:
    std::size_t size = 4096;

    void String(const std::string& text) { size += 10 + text.size(); }
    void Int32(std::int32_t) { size += 8; }
    void Int64(std::int64_t) { size += 8; }
    void Boolean(bool) { size += 8; }
    void Enum(const TypePtr&, std::int32_t) { size += 13; }
    void Null() { size += 8; }
    template <class Record>
    void Object(const Record& record) {
        size += 5 + 9;
        WriteMembers(*this, record);
    }
    template <class E>
    void List(const std::vector<E>& items) {
        // A reference, the list record and its array. The spare slots are one run of nulls in
        // an array of references, a zero or a boxed zero each in an array of values.
        constexpr bool values = std::is_arithmetic_v<E> || std::is_enum_v<E>;
        size += 5 + 64 + (values ? 13 * std::max<std::size_t>(items.size(), 4) : 5);
        for (const E& item : items) WriteElement(*this, item);
    }
};

// Walks the records breadth-first, as engine::nrbf::Encode walks their graph: each object,
// list and list array is numbered where the record before it refers to it and written when
// its turn comes in the queue.
class RecordStream {
public:
    explicit RecordStream(std::size_t expectedSize) : out_(expectedSize) {}

    template <class Root>
    std::string Run(const Root& root) {
        Enqueue(&RootWriter<Root>, &root);
        while (!pending_.empty()) {
            const Pending next = pending_.front();
            pending_.pop_front();
            next.write(*this, next.node, next.id);
        }
        return out_.Finish();
    }

    // What WriteMembers and WriteElement hand over.
    void String(const std::string& text) { out_.String(text); }
    void Int32(std::int32_t number) { out_.Int32(number); }
    void Int64(std::int64_t number) { out_.Int64(number); }
    void Boolean(bool value) { out_.Boolean(value); }
    void Enum(const TypePtr& type, std::int32_t number) { out_.BoxedEnum(*type, number); }
    void Null() { out_.Null(); }
    template <class Record>
    void Object(const Record& record) {
        out_.Reference(Enqueue(&WriteObject<Record>, &record));
    }
    template <class E>
    void List(const std::vector<E>& items) {
        out_.Reference(Enqueue(&WriteList<E>, &items));
    }

private:
    using WriteFunction = void (*)(RecordStream&, const void* node, std::int32_t id);

    struct Pending {
        WriteFunction write;
        const void* node;
        std::int32_t id;
    };

    // A hash table's entries in the order its arrays list them.
    struct Table {
        std::vector<std::int32_t> keys;
        std::vector<const VxLocalNotification::NotificationData*> records;
        std::vector<std::size_t> order;
    };

    std::int32_t Enqueue(WriteFunction write, const void* node) {
        const std::int32_t id = out_.NewId();
        pending_.push_back({write, node, id});
        return id;
    }

    template <class Record>
    static void WriteObject(RecordStream& stream, const void* node, std::int32_t id) {
        stream.out_.Object(*ClassOf<Record>(), id);
        WriteMembers(stream, *static_cast<const Record*>(node));
    }

    template <class E>
    static void WriteList(RecordStream& stream, const void* node, std::int32_t id) {
        const auto& items = *static_cast<const std::vector<E>*>(node);
        const std::int32_t itemsId = stream.out_.List(*ElementTypeOf<E>(), id, items.size());
        stream.pending_.push_back({&WriteListItems<E>, node, itemsId});
    }

    template <class E>
    static void WriteListItems(RecordStream& stream, const void* node, std::int32_t id) {
        const auto& items = *static_cast<const std::vector<E>*>(node);
        const engine::nrbf::Type& element = *ElementTypeOf<E>();
        stream.out_.BeginListItems(element, id, items.size());
        for (const E& item : items) WriteElement(stream, item);
        stream.out_.EndListItems(element, items.size());
    }

    static void WriteTable(RecordStream& stream, const void* node, std::int32_t id) {
        const auto& data = *static_cast<const VxLocalNotification::NotificationTable*>(node);
        Table& table = stream.table_;
        table.keys.reserve(data.size());
        table.records.reserve(data.size());
        for (const auto& [key, record] : data) {
            table.keys.push_back(key);
            table.records.push_back(&record);
        }
        StreamWriter::HashtableArrays arrays = stream.out_.Hashtable(id, table.keys);
        table.order = std::move(arrays.order);
        stream.pending_.push_back({&WriteTableKeys, &table, arrays.keysId});
        stream.pending_.push_back({&WriteTableValues, &table, arrays.valuesId});
    }

    static void WriteTableKeys(RecordStream& stream, const void* node, std::int32_t id) {
        const Table& table = *static_cast<const Table*>(node);
        stream.out_.HashtableKeys(id, table.keys, table.order);
    }

    static void WriteTableValues(RecordStream& stream, const void* node, std::int32_t id) {
        const Table& table = *static_cast<const Table*>(node);
        stream.out_.BeginHashtableValues(id, table.order.size());
        for (std::size_t index : table.order) stream.Object(*table.records[index]);
    }

    template <class Root>
    static void RootWriter(RecordStream& stream, const void* node, std::int32_t id) {
        if constexpr (std::is_same_v<Root, VxLocalNotification::NotificationTable>) {
            WriteTable(stream, node, id);
        } else if constexpr (requires { typename Root::value_type; }) {
            WriteList<typename Root::value_type>(stream, node, id);
        } else {
            WriteObject<Root>(stream, node, id);
        }
    }

    StreamWriter out_;
    std::deque<Pending> pending_;
    Table table_;
};

template <class Root>
std::size_t ExpectedSize(const Root& root) {
    SizeCount count;
    if constexpr (std::is_same_v<Root, VxLocalNotification::NotificationTable>) {
        count.size += 64 + 6 * root.size();
        for (const auto& entry : root) count.Object(entry.second);
    } else if constexpr (requires { typename Root::value_type; }) {
        count.List(root);
    } else {
        count.Object(root);
    }
    return count.size + count.size / 64;
}

template <class Root>
std::string EncodeRoot(const Root& root) {
    return RecordStream(ExpectedSize(root)).Run(root);
}

}  // namespace

std::string SaveFileWriter::Encode(const VxNetwork::VersionInfoResult& data) { return EncodeRoot(data); }
std::string SaveFileWriter::Encode(const std::vector<VxNetwork::CharacterData>& data) { return EncodeRoot(data); }
std::string SaveFileWriter::Encode(const std::vector<VxNetwork::CategoryData>& data) { return EncodeRoot(data); }
std::string SaveFileWriter::Encode(const VxLocalNotification::NotificationTable& data) { return EncodeRoot(data); }
