/*
 * Compares two value graphs by content instead of by address. Text and differing kinds are settled
 * first; enums, objects, lists and hashtables then each have a branch that recurses into their
 * children, and numbers and nulls fall through to a final visit.
 */
#include "TestGraphs.h"

#include <algorithm>
#include <type_traits>

namespace nrbf_test {

bool SameGraph(const Value& a, const Value& b) {
    // Comes before the index check, so a value for which TextOf yields something is decided here
    // alone, whatever alternative it holds.
    if (TextOf(a) || TextOf(b)) return TextOf(a) == TextOf(b);
    // Past this point both hold the same alternative, which the unchecked reads of b below rely
    // on.
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<EnumValue>(&a)) {
        const auto& y = std::get<EnumValue>(b);
        return x->value == y.value && x->type->name == y.type->name;
    }
    if (const auto* x = std::get_if<std::unique_ptr<Object>>(&a)) {
        const Object& y = AsObject(b);
        // Equal member counts keep the indexing below in range; member order counts.
        if ((*x)->classInfo->name != y.classInfo->name || (*x)->members.size() != y.members.size()) return false;
        for (std::size_t i = 0; i < y.members.size(); ++i) {
            if ((*x)->classInfo->members[i].name != y.classInfo->members[i].name) return false;
            if (!SameGraph((*x)->members[i], y.members[i])) return false;
        }
        return true;
    }
    if (const auto* x = std::get_if<std::unique_ptr<List>>(&a)) {
        const List& y = AsList(b);
        // Comparing element types keeps two empty lists of different types apart.
        if ((*x)->items.size() != y.items.size() || DescribeType(*(*x)->element) != DescribeType(*y.element)) return false;
        for (std::size_t i = 0; i < y.items.size(); ++i) {
            if (!SameGraph((*x)->items[i], y.items[i])) return false;
        }
        return true;
    }
    if (const auto* x = std::get_if<std::unique_ptr<Hashtable>>(&a)) {
        // Entries in any order: the writer stores them in the order of .NET's buckets.
        const Hashtable& y = AsHashtable(b);
        if ((*x)->entries.size() != y.entries.size()) return false;
        for (const auto& entry : (*x)->entries) {
            // With equal counts, one partner per entry is enough as long as keys do not repeat.
            const auto match =
                std::find_if(y.entries.begin(), y.entries.end(), [&](const auto& e) { return e.first == entry.first; });
            if (match == y.entries.end() || !SameGraph(entry.second, match->second)) return false;
        }
        return true;
    }
    return std::visit(
        [&](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_arithmetic_v<T>) return x == std::get<T>(b);
            return true;  // both null
        },
        a);
}

}  // namespace nrbf_test
