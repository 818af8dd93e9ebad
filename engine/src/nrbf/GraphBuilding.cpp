// A parsed document turned into a value graph with strings of its own (Graph.h).
#include "DocumentImpl.h"
#include "engine/nrbf/Decoder.h"

namespace engine::nrbf {

using detail::kMaxGraphDepth;

// Recurses depth first: scalars are returned directly, while an object, list or hash table
// converts its children through this same method at depth + 1, so the first failure ends the whole
// conversion.
Value Document::Impl::ToValue(const Item& item, int depth) {
    // The root enters at depth 0, so a value at exactly kMaxGraphDepth still passes and one level
    // deeper fails, which bounds the recursion on the call stack.
    if (depth > kMaxGraphDepth) Fail("objects are nested too deeply", item.offset());
    switch (item.kind()) {
        case Item::Kind::Null: return {};
        case Item::Kind::Boolean: return item.Boolean();
        case Item::Kind::Int32: return item.Int32();
        case Item::Kind::Int64: return item.Int64();
        case Item::Kind::Single: return item.Single();
        case Item::Kind::Double: return item.Double();
        case Item::Kind::String: return std::string(item.String());
        case Item::Kind::Enum: return EnumValue{item.EnumType(), item.EnumNumber()};
        case Item::Kind::Object: {
            const ObjectView view = item.Object();
            // Charged before the allocation and the reserve below, so an object with a huge member
            // count fails on the budget before its memory is requested.
            Charge(sizeof(engine::nrbf::Object) + view.size() * sizeof(Value), item.offset());
            auto object = std::make_unique<engine::nrbf::Object>();
            object->classInfo = view.classInfo();
            object->members.reserve(view.size());
            for (std::size_t i = 0; i < view.size(); ++i) object->members.push_back(ToValue(view.Member(i), depth + 1));
            return object;
        }
        case Item::Kind::List: {
            auto list = std::make_unique<List>();
            list->element = item.ListElement();
            for (const Item& element : item.ListItems()) list->items.push_back(ToValue(element, depth + 1));
            // A list's class name cannot tell an mscorlib enum from a class; its elements can.
            if (list->element->kind == Type::Kind::Class) {
                // Only the first non-null element decides. For nulls followed by an enum whose
                // type name matches, the element type becomes that enum's type; an empty or
                // all-null list keeps the class type.
                for (const Value& element : list->items) {
                    const auto* boxed = std::get_if<EnumValue>(&element);
                    if (boxed && boxed->type->name == list->element->name) list->element = boxed->type;
                    if (!IsNull(element)) break;
                }
            }
            return list;
        }
        case Item::Kind::Hashtable: {
            auto table = std::make_unique<Hashtable>();
            for (const auto& [key, value] : item.HashtableEntries()) {
                // Entries are appended in the order read, with no check here for repeated keys.
                table->entries.emplace_back(key, ToValue(value, depth + 1));
            }
            return table;
        }
    }
    return {};
}

Value Document::ToValue() { return impl_->ToValue(impl_->Root(), 0); }

// The temporary Document is gone once this returns, so the result needs its own copies of the
// strings.
Value Decode(std::string_view bytes) { return Document(bytes).ToValue(); }

}  // namespace engine::nrbf
