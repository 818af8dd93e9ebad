/*
 * Builds value graphs, encodes them and compares the bytes with a stream that StreamBuilder spells
 * out record by record. The comparison is exact, so an expected stream also fixes the order of
 * records and the ids, which come from one running counter shared by objects, strings, arrays and
 * libraries. List capacity shows in the bytes too, so a short list has an array longer than its
 * item count. The last test covers the other outcome, graphs that must end in
 * std::invalid_argument.
 */
#include "StreamBuilder.h"
#include "TestGraphs.h"

#include "engine/nrbf/Encoder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace nrbf_test;

// Where two byte strings first differ, for a readable failure.
std::string FirstDifference(std::string_view actual, std::string_view expected) {
    // If one string is a prefix of the other, the index stops at the shorter length, so the sizes
    // in the message tell a truncated stream from a wrong byte.
    std::size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
    return "sizes " + std::to_string(actual.size()) + " / " + std::to_string(expected.size()) + ", first difference at byte " +
           std::to_string(i);
}

// A list of two objects of a user class: the library before the root, the list's backing
// array sized to the capacity with its spare slots as a null run, the first object with its
// full class description and the second by metadata id, a boxed enum inline (negative id)
// and later by metadata id, strings inline, nulls, and the nested list written after the
// objects, breadth-first.
TEST(NrbfEncoder, WritesAListOfObjectsAsMonoDoes) {
    const PetSchema schema;
    // Value owns objects and lists through unique_ptr and can't be copied, so the elements are
    // moved in one at a time; a braced vector initializer would need copies.
    std::vector<Value> pets;
    // The arguments follow the member order of the class record below. 2^60 doesn't fit in 32
    // bits, so it shows that "born" is written at full width.
    pets.push_back(MakePet(schema, std::string("Bo"), 3, std::int64_t{1} << 60, 2, Strings({"x", nullptr}), {}, true));
    pets.push_back(MakePet(schema, {}, -1, 0, 0, {}, {}, false));
    const Value root = MakeList(schema.petType, std::move(pets));

    const std::string stringAqn = "System.String, " + std::string(kMscorlib);
    StreamBuilder expected;
    // Ids are handed out when something is first referred to, not when its record is written: root
    // 1, library 2, backing array 3, pets 4 and 5, "Bo" 6, boxed color 7 (written as -7), tags
    // list 8, second color 9 (as -9), the tags array 10 and "x" 11. The tags list therefore has a
    // lower id than the second pet's color, though its record comes later.
    expected.Header()
        .Library(2, kLibrary)
        .ClassRecord(true, 1, ListOf(std::string("Demo.Pet, ") + kLibrary), 3).Str("_items").Str("_size").Str("_version")
        .U8(kClass).U8(kPrimitive).U8(kPrimitive).Str("Demo.Pet[]").I32(2).U8(kInt32).U8(kInt32)
        .Ref(3).I32(2).I32(2)
        .U8(0x07).I32(3).U8(0).I32(1).I32(4).U8(kClass).Str("Demo.Pet").I32(2)
        .Ref(4).Ref(5).Nulls256(2)
        .ClassRecord(false, 4, "Demo.Pet", 7).Str("name").Str("age").Str("born").Str("color").Str("tags").Str("friend").Str("alive")
        .U8(kString).U8(kPrimitive).U8(kPrimitive).U8(kClass).U8(kSystemClass).U8(kClass).U8(kPrimitive)
        .U8(kInt32).U8(kInt64).Str("Demo.Color").I32(2).Str(ListOf(stringAqn)).Str("Demo.Pet").I32(2).U8(kBoolean)
        .I32(2)
        .String(6, "Bo").I32(3).I64(std::int64_t{1} << 60)
        .ClassRecord(false, -7, "Demo.Color", 1).Str("value__").U8(kPrimitive).U8(kInt32).I32(2).I32(2)
        .Ref(8).Null().U8(1)
        .ClassWithId(5, 4)
        .Null().I32(-1).I64(0).ClassWithId(-9, -7).I32(0).Null().Null().U8(0)
        .ClassRecord(true, 8, ListOf(stringAqn), 3).Str("_items").Str("_size").Str("_version")
        .U8(kStringArray).U8(kPrimitive).U8(kPrimitive).U8(kInt32).U8(kInt32)
        .Ref(10).I32(2).I32(2)
        .U8(0x11).I32(10).I32(4).String(11, "x").Nulls256(3)
        .End();

    const std::string actual = Encode(root);
    EXPECT_EQ(actual, expected.str()) << FirstDifference(actual, expected);
}

// A hash table: LoadFactor 0.72, the modification count, null comparer and hash-code
// provider, the bucket count .NET would have, keys boxed in bucket order (last bucket
// first); the library announced mid-stream before the first record needing it; a list of a
// system enum with boxed elements and its spare slots holding boxed zeros.
TEST(NrbfEncoder, WritesAHashTableAndAnEnumListAsMonoDoes) {
    const PetSchema schema;
    Value week = MakeObject(schema.week);
    // One item in a capacity of four leaves three spare slots. An enum slot can't be null, so each
    // is a boxed zero with an id of its own: -9, -10 and -11, all described by -8.
    AsObject(week).members[0] = MakeList(schema.days->element, Values(EnumValue{schema.days->element, 1}));
    std::vector<std::pair<std::int32_t, Value>> entries;
    // With 3 buckets, 100 falls in bucket 1 and 101 in bucket 2. Going from the last bucket down,
    // 101 comes first, so the values array starts with its null and then refers to the week.
    entries.emplace_back(100, std::move(week));
    entries.emplace_back(101, Value{});
    const Value root = MakeHashtable(std::move(entries));

    const std::string daysAqn = "System.DayOfWeek, " + std::string(kMscorlib);
    StreamBuilder expected;
    // The week gets id 4 when the values array refers to it. Its library is first needed when the
    // week's own record is due, so it takes id 5 and still precedes record 4.
    expected.Header()
        .ClassRecord(true, 1, "System.Collections.Hashtable", 7)
        .Str("LoadFactor").Str("Version").Str("Comparer").Str("HashCodeProvider").Str("HashSize").Str("Keys").Str("Values")
        .U8(kPrimitive).U8(kPrimitive).U8(kSystemClass).U8(kSystemClass).U8(kPrimitive).U8(kObjectArray).U8(kObjectArray)
        .U8(kSingle).U8(kInt32).Str("System.Collections.IComparer").Str("System.Collections.IHashCodeProvider").U8(kInt32)
        .F32(0.72f).I32(2).Null().Null().I32(3).Ref(2).Ref(3)
        .U8(0x10).I32(2).I32(2).U8(0x08).U8(kInt32).I32(101).U8(0x08).U8(kInt32).I32(100)
        .U8(0x10).I32(3).I32(2).Null().Ref(4)
        .Library(5, kLibrary)
        .ClassRecord(false, 4, "Demo.Week", 1).Str("days").U8(kSystemClass).Str(ListOf(daysAqn)).I32(5)
        .Ref(6)
        .ClassRecord(true, 6, ListOf(daysAqn), 3).Str("_items").Str("_size").Str("_version")
        .U8(kSystemClass).U8(kPrimitive).U8(kPrimitive).Str("System.DayOfWeek[]").U8(kInt32).U8(kInt32)
        .Ref(7).I32(1).I32(1)
        .U8(0x07).I32(7).U8(0).I32(1).I32(4).U8(kSystemClass).Str("System.DayOfWeek")
        .ClassRecord(true, -8, "System.DayOfWeek", 1).Str("value__").U8(kPrimitive).U8(kInt32).I32(1)
        .ClassWithId(-9, -8).I32(0).ClassWithId(-10, -8).I32(0).ClassWithId(-11, -8).I32(0)
        .End();

    const std::string actual = Encode(root);
    EXPECT_EQ(actual, expected.str()) << FirstDifference(actual, expected);
}

// Null runs in arrays: one null is ObjectNull, 2 to 255 ObjectNullMultiple256, more
// ObjectNullMultiple; a list's capacity grows 0, 4, 8, ... and spare slots join the run.
TEST(NrbfEncoder, WritesNullRunsAndCapacityAsDotNetLists) {
    struct Case {
        std::size_t nulls;
        // The element bytes that follow the array's type, id and length.
        StreamBuilder elements;
        std::int32_t capacity;
    };
    std::vector<Case> cases;
    // An empty list still writes its backing array record, with length 0 and nothing after it.
    cases.push_back({0, StreamBuilder(), 0});
    cases.push_back({1, StreamBuilder().Nulls256(4), 4});           // 1 null + 3 spare
    cases.push_back({4, StreamBuilder().Nulls256(4), 4});           // no spare
    // The fifth item doubles the capacity from 4 to 8, so 5 nulls and 3 spare slots form one run
    // of 8.
    cases.push_back({5, StreamBuilder().Nulls256(8), 8});
    // The length of the joined run picks the record: 255 would fit the one-byte count, but 256
    // needs the four-byte form.
    cases.push_back({255, StreamBuilder().Nulls(256), 256});        // 255 + 1 spare
    cases.push_back({300, StreamBuilder().Nulls(512), 512});
    const std::string stringAqn = "System.String, " + std::string(kMscorlib);
    for (const Case& c : cases) {
        // Default-constructed values are nulls.
        std::vector<Value> items(c.nulls);
        StreamBuilder expected;
        expected.Header()
            .ClassRecord(true, 1, ListOf(stringAqn), 3).Str("_items").Str("_size").Str("_version")
            .U8(kStringArray).U8(kPrimitive).U8(kPrimitive).U8(kInt32).U8(kInt32)
            .Ref(2).I32(static_cast<std::int32_t>(c.nulls)).I32(static_cast<std::int32_t>(c.nulls))
            .U8(0x11).I32(2).I32(c.capacity).Bytes(c.elements.str())
            .End();
        EXPECT_EQ(Encode(MakeList(Type::String(), std::move(items))), expected.str()) << c.nulls << " nulls";
    }

    // Strings break the nulls into runs of one, and four items fill the capacity, so no spare slot
    // joins the last null. Nulls use no ids, which is why "b" gets 4 right after "a" with 3.
    StreamBuilder one;
    one.Header().ClassRecord(true, 1, ListOf(stringAqn), 3).Str("_items").Str("_size").Str("_version")
        .U8(kStringArray).U8(kPrimitive).U8(kPrimitive).U8(kInt32).U8(kInt32).Ref(2).I32(4).I32(4)
        .U8(0x11).I32(2).I32(4).String(3, "a").Null().String(4, "b").Null().End();
    EXPECT_EQ(Encode(Strings({"a", nullptr, "b", nullptr})), one.str());
}

// Primitive elements are raw values without records, so the spare slots can't be a null run: five
// items in a capacity of eight end in three zeros. The first of the three type codes after the
// binary types belongs to the array, the others to the size and version.
TEST(NrbfEncoder, WritesPrimitiveListsWithZeroedSpareSlots) {
    const std::string intAqn = "System.Int32, " + std::string(kMscorlib);
    StreamBuilder expected;
    expected.Header()
        .ClassRecord(true, 1, ListOf(intAqn), 3).Str("_items").Str("_size").Str("_version")
        .U8(kPrimitiveArray).U8(kPrimitive).U8(kPrimitive).U8(kInt32).U8(kInt32).U8(kInt32)
        .Ref(2).I32(5).I32(5)
        .U8(0x0F).I32(2).I32(8).U8(kInt32).I32(1).I32(2).I32(3).I32(4).I32(-5).I32(0).I32(0).I32(0)
        .End();
    EXPECT_EQ(Encode(MakeList(Type::Primitive(PrimitiveType::Int32), Values(1, 2, 3, 4, -5))), expected.str());
}

// Each length byte carries seven bits, lowest group first, with the high bit set while more
// follow. 128 has low bits 0 and a remainder of 1, giving 80 01. The prefixes are literals and not
// built with Str, so a mistake there can't cancel out one in the encoder.
TEST(NrbfEncoder, WritesStringLengthsAsSevenBitGroups) {
    const struct {
        std::size_t length;
        // Built from a count and a character, because a "\0" literal would convert to an empty
        // string.
        std::string prefix;
    } cases[] = {{0, std::string(1, '\0')}, {127, "\x7F"}, {128, "\x80\x01"}, {16383, "\xFF\x7F"}, {16384, "\x80\x80\x01"},
                 {2097152, "\x80\x80\x80\x01"}};
    for (const auto& c : cases) {
        const std::string text(c.length, 'k');
        const std::string expected = StreamBuilder().Header().U8(0x06).I32(1).Bytes(c.prefix).Bytes(text).End().str();
        EXPECT_EQ(Encode(Value{text}), expected) << c.length;
    }
}

TEST(NrbfEncoder, RejectsGraphsItCannotWrite) {
    const PetSchema schema;
    struct Case {
        const char* what;
        // Builds the graph on demand: a move-only Value couldn't be copied out of the initializer
        // list, while a function can. The lambdas refer to the schema, which must outlive the
        // loop.
        std::function<Value()> make;
    };
    const std::vector<Case> cases = {
        {"a null root", [] { return Value{}; }},
        {"a primitive root", [] { return Value{std::int32_t{3}}; }},
        {"a member of the wrong type",
         [&] {
             Value pet = MakePet(schema, std::string("a"), 1, 1, 1, {}, {}, true);
             // Slot 1 is the 32-bit age. The number would fit, but the held type must match the
             // declared one. The pet sits in a list, so the mismatch lies below the root.
             AsObject(pet).members[1] = std::int64_t{1};
             return MakeList(schema.petType, Values(std::move(pet)));
         }},
        {"an object of another class in a member",
         [&] {
             Value pet = MakePet(schema, std::string("a"), 1, 1, 1, {}, {}, true);
             // Slot 5 is "friend", declared as Demo.Pet.
             AsObject(pet).members[5] = MakeObject(schema.week);
             return pet;
         }},
        {"too few member values",
         [&] {
             Value pet = MakePet(schema, std::string("a"), 1, 1, 1, {}, {}, true);
             // Leaves six values for the seven members of the class.
             AsObject(pet).members.pop_back();
             return pet;
         }},
        {"a null in an enum list", [&] { return MakeList(schema.days->element, Values(Value{})); }},
        {"a list without element type", [] { return MakeList(nullptr, {}); }},
        {"an empty object pointer", [&] { return MakeList(schema.petType, Values(std::unique_ptr<Object>())); }},
        {"a duplicate hash-table key",
         [] {
             std::vector<std::pair<std::int32_t, Value>> entries;
             entries.emplace_back(7, Value{});
             entries.emplace_back(7, Value{});
             return MakeHashtable(std::move(entries));
         }},
        {"two classes of one name",
         [&] {
             // Same name and library as the schema's class but only one member, so one class
             // description couldn't serve both objects.
             auto other = std::make_shared<ClassInfo>(ClassInfo{"Demo.Pet", kLibrary, {{"name", Type::String()}}});
             std::vector<Value> items;
             items.push_back(MakePet(schema, std::string("a"), 1, 1, 1, {}, {}, true));
             items.push_back(MakeObject(other));
             return MakeList(schema.petType, std::move(items));
         }},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(Encode(c.make()), std::invalid_argument) << c.what;
    }
}

}  // namespace
