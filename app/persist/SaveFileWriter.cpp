/*
 * Streams typed records to a byte sink as NRBF. RecordStream keeps a queue of objects, lists and
 * arrays that already have an id but are not written yet, starting with the root. Writing an entry
 * sends its members through the visitor methods: plain values go out at once, while nested records
 * and lists leave a reference and join the end of the queue. The queue holds raw pointers into the
 * caller's data, so that data must neither change nor move until Write returns.
 */
#include "persist/SaveFileWriter.h"

#include "persist/SaveFileRecords.h"

#include <deque>
#include <type_traits>

using engine::nrbf::StreamWriter;
using engine::nrbf::TypePtr;

namespace {

// Small enough to stay in the cache while the file system copies it, large enough that the
// calls per slice do not count.
constexpr std::size_t kSliceSize = std::size_t{256} << 10;

// Walks the records breadth-first, as engine::nrbf::Encode walks their graph: each object,
// list and list array is numbered where the record before it refers to it and written when
// its turn comes in the queue.
class RecordStream {
public:
    explicit RecordStream(const engine::nrbf::ByteSink& sink) : out_(sink, kSliceSize) {}

    template <class Root>
    void Run(const Root& root) {
        Enqueue(&RootWriter<Root>, &root);
        // For a root list of records A and B, the queue holds first the list, then its array.
        // Writing the array emits two references and queues A and B, which are written next,
        // followed by whatever they refer to.
        while (!pending_.empty()) {
            // Copied and removed before the call, because the write function appends to this same
            // queue.
            const Pending next = pending_.front();
            pending_.pop_front();
            next.write(*this, next.node, next.id);
        }
        // Must come last: only when the queue is empty have all the ids that were referred to been
        // written.
        out_.Finish();
    }

    // What VisitMembers and WriteElement hand over.
    void String(const std::string& text) { out_.String(text); }
    void Int32(std::int32_t number) { out_.Int32(number); }
    void Int64(std::int64_t number) { out_.Int64(number); }
    void Boolean(bool value) { out_.Boolean(value); }
    template <class E>
    void Enum(const TypePtr& type, E value) {
        out_.BoxedEnum(*type, static_cast<std::int32_t>(value));
    }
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

    // `node` has lost its type, and `write` is the instantiation that casts it back. The two must
    // be chosen together, since the compiler cannot notice a wrong pair.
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
        // The object's header goes out first and its member values follow directly. The stream
        // itself is the visitor, so nested members only add references here and never interrupt
        // this object.
        stream.out_.Object(*ClassOf<Record>(), id);
        VisitMembers(stream, *static_cast<const Record*>(node));
    }

    template <class E>
    static void WriteList(RecordStream& stream, const void* node, std::int32_t id) {
        const auto& items = *static_cast<const std::vector<E>*>(node);
        // A list takes two records: the list object and the array holding its items. List has
        // already numbered the array, so it is queued directly; Enqueue would draw a second id.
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
        // Kept in the stream and not in a local, because the queued key and value entries point to
        // it after this function has returned. One table is enough, since only a root can be one.
        Table& table = stream.table_;
        table.keys.reserve(data.size());
        table.records.reserve(data.size());
        for (const auto& [key, record] : data) {
            table.keys.push_back(key);
            table.records.push_back(&record);
        }
        StreamWriter::HashtableArrays arrays = stream.out_.Hashtable(id, table.keys);
        // `order` holds indices into keys and records. With keys {7, 3} and order {1, 0}, the
        // arrays list 3 and then 7, and the values follow as records[1] and records[0]. Both
        // arrays must use the same order, or ids would be paired with the wrong records.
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
        // Object writes only a reference for each value and queues the record, so the record
        // bodies come after this array.
        for (std::size_t index : table.order) stream.Object(*table.records[index]);
    }

    template <class Root>
    static void RootWriter(RecordStream& stream, const void* node, std::int32_t id) {
        // The table has to be tested first: it has a value_type as well, and would otherwise be
        // taken for a list.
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

}  // namespace

void SaveFileWriter::Write(const VxNetwork::VersionInfoResult& data, const engine::nrbf::ByteSink& sink) {
    RecordStream(sink).Run(data);
}
void SaveFileWriter::Write(const std::vector<VxNetwork::CharacterData>& data, const engine::nrbf::ByteSink& sink) {
    RecordStream(sink).Run(data);
}
void SaveFileWriter::Write(const std::vector<VxNetwork::CategoryData>& data, const engine::nrbf::ByteSink& sink) {
    RecordStream(sink).Run(data);
}
void SaveFileWriter::Write(const VxLocalNotification::NotificationTable& data, const engine::nrbf::ByteSink& sink) {
    RecordStream(sink).Run(data);
}
