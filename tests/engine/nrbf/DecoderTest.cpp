/*
 * Feeds graphs and raw bytes to Decode and checks either the resulting graph or the error. Graph
 * tests go through Encode, Decode and SameGraph, while streams built record by record give the
 * decoder layouts that Encode need not produce, and damage it has to refuse. The helpers for such
 * streams write fragments with fixed object ids, so the caller must add the objects they refer to.
 * A refusal has to be a FormatError with a fitting message and an offset within the data. The last
 * tests cut and corrupt encoded samples in bulk.
 */
#include "StreamBuilder.h"
#include "TestGraphs.h"

#include "engine/nrbf/Decoder.h"
#include "engine/nrbf/Encoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using namespace nrbf_test;

// Each field varies with its own period, so nulls, lists and nested pets meet in many
// combinations. Pet 5, for example, has no name, but has tags, a friend and a number just below
// INT64_MAX.
Value PetList(const PetSchema& schema, int count) {
    std::vector<Value> pets;
    for (int i = 0; i < count; ++i) {
        Value tags = i % 3 == 0 ? Value{} : Strings({"달보", nullptr, ""});
        // The friend gets no tags and no friend of its own, so the nesting stops after one level.
        Value friendPet = i % 4 == 1 ? MakePet(schema, std::string("friend"), i, -i, 1, {}, {}, false) : Value{};
        pets.push_back(MakePet(schema, i % 5 == 0 ? Value{} : Value{"pet " + std::to_string(i)}, i,
                               i % 2 ? INT64_MAX - i : INT64_MIN + i, i % 3, std::move(tags), std::move(friendPet),
                               i % 2 == 0));
    }
    return MakeList(schema.petType, std::move(pets));
}

TEST(NrbfDecoder, RoundTripsGraphs) {
    const PetSchema schema;
    // Each case is a function, so its graph is built when its turn comes; those capturing `schema`
    // rely on it outliving the loop. Among the longs, 9007199254740993 is 2^53 + 1, which no
    // double can hold, so a detour through floating point would show.
    std::vector<std::pair<const char*, std::function<Value()>>> cases = {
        {"a string root", [] { return Value{std::string("루트 문자열")}; }},
        {"an empty string root", [] { return Value{std::string()}; }},
        {"an empty list", [&] { return MakeList(schema.petType); }},
        {"a list of nulls", [&] { return MakeList(schema.petType, Values(Value{}, Value{}, Value{})); }},
        {"pets", [&] { return PetList(schema, 7); }},
        {"many pets (metadata ids, null runs above 255)", [&] { return PetList(schema, 1300); }},
        {"strings with nulls", [] { return Strings({nullptr, "", "a", nullptr, nullptr, "한국어"}); }},
        {"ints", [] { return MakeList(Type::Primitive(PrimitiveType::Int32), Values(INT32_MIN, 0, INT32_MAX)); }},
        {"longs", [] { return MakeList(Type::Primitive(PrimitiveType::Int64), Values(INT64_MIN, std::int64_t{9007199254740993})); }},
        {"days", [&] { return MakeList(schema.days->element, Values(EnumValue{schema.days->element, 6}, EnumValue{schema.days->element, 0})); }},
        {"an empty hash table", [] { return MakeHashtable(); }},
        {"a hash table of weeks and nulls",
         [&] {
             std::vector<std::pair<std::int32_t, Value>> entries;
             // Gives 200 keys from -300 to 297. The 40 that are divisible by 5 get a null value,
             // and of the others the odd ones get a week with a list in its first member. -297,
             // for example, has such a list.
             for (std::int32_t key = -300; key < 300; key += 3) {
                 Value week = MakeObject(schema.week);
                 if (key % 2) AsObject(week).members[0] = MakeList(schema.days->element, Values(EnumValue{schema.days->element, 3}));
                 entries.emplace_back(key, key % 5 == 0 ? Value{} : std::move(week));
             }
             return MakeHashtable(std::move(entries));
         }},
    };
    for (auto& [what, make] : cases) {
        const Value graph = make();
        const Value decoded = Decode(Encode(graph));
        EXPECT_TRUE(SameGraph(graph, decoded)) << what;
    }
}

// The entries go in as 100, 101 and come back as 101, 100. A caller must not expect insertion
// order, while each key keeps its value as written.
TEST(NrbfDecoder, KeepsTheHashTableOrderAndReportsKeysAsWritten) {
    std::vector<std::pair<std::int32_t, Value>> entries;
    entries.emplace_back(100, Value{std::string("a")});
    entries.emplace_back(101, Value{std::string("b")});
    const Value decoded = Decode(Encode(MakeHashtable(std::move(entries))));
    const Hashtable& table = AsHashtable(decoded);
    ASSERT_EQ(table.entries.size(), 2u);
    EXPECT_EQ(table.entries[0].first, 101);  // bucket order, as .NET writes it
    EXPECT_EQ(table.entries[1].first, 100);
}

// A stream as another writer may lay it out: another library name, _items exactly _size
// long, _version 0, an object[] for the backing array, a library announced inside a member
// list, shared strings by reference (backwards and forwards), trailing bytes after the end.
TEST(NrbfDecoder, ReadsWhatOtherWritersProduce) {
    const std::string library = "nrbf-peer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    const std::string stringAqn = "System.String, " + std::string(kMscorlib);
    // Object 1 is the list, its _items refers to array 3, and that holds items 4 and 5. Item 4
    // carries string 7 in place and refers ahead to string 20, which comes after item 5. Item 5
    // reuses the layout of item 4 by id and refers back to string 7 twice. The negative ids belong
    // to the boxed enum values.
    StreamBuilder stream;
    stream.Header()
        .Library(2, library)
        .ClassRecord(true, 1, ListOf("Demo.Item, " + library), 3).Str("_items").Str("_size").Str("_version")
        .U8(kObjectArray).U8(kPrimitive).U8(kPrimitive).U8(kInt32).U8(kInt32)
        .Ref(3).I32(2).I32(0)
        .U8(0x10).I32(3).I32(2).Ref(4).Ref(5)
        .ClassRecord(false, 4, "Demo.Item", 3).Str("label").Str("kind").Str("note")
        .U8(kString).U8(kClass).U8(kString).Str("Demo.Kind").I32(2).I32(2)
        .String(7, "shared")
        .Library(6, library)
        .ClassRecord(false, -8, "Demo.Kind", 1).Str("value__").U8(kPrimitive).U8(kInt32).I32(6).I32(2)
        .Ref(20)
        .ClassWithId(5, 4).Ref(7).ClassWithId(-9, -8).I32(1).Ref(7)
        .String(20, "defined later")
        .End()
        .Bytes("leftover bytes of an older, longer file");

    const Value decoded = Decode(stream);
    const List& list = AsList(decoded);
    EXPECT_EQ(list.element->name, "Demo.Item");
    EXPECT_EQ(list.element->library, library);
    ASSERT_EQ(list.items.size(), 2u);
    const Object& first = AsObject(list.items[0]);
    EXPECT_EQ(first.classInfo->library, library);
    EXPECT_EQ(std::get<std::string>(first.members[0]), "shared");
    // The stream stores the enum as an object of its own with the single member value__. The
    // decoder turns it into an EnumValue, so callers see no wrapper object.
    EXPECT_EQ(std::get<EnumValue>(first.members[1]).value, 2);
    EXPECT_EQ(std::get<EnumValue>(first.members[1]).type->name, "Demo.Kind");
    EXPECT_EQ(std::get<std::string>(first.members[2]), "defined later");
    const Object& second = AsObject(list.items[1]);
    EXPECT_EQ(std::get<std::string>(second.members[0]), "shared");
    EXPECT_EQ(std::get<EnumValue>(second.members[1]).value, 1);
    EXPECT_EQ(std::get<std::string>(second.members[2]), "shared");
}

TEST(NrbfDecoder, ShowsOnlyTheListsSizeAndTellsEnumListsFromClassLists) {
    const std::string daysAqn = "System.DayOfWeek, " + std::string(kMscorlib);
    // The backing array has two slots, holding 5 and 6, but _size is 1. Only the 5 belongs to the
    // list; the 6 is a spare slot and must not appear.
    StreamBuilder stream;
    stream.Header()
        .ClassRecord(true, 1, ListOf(daysAqn), 3).Str("_items").Str("_size").Str("_version")
        .U8(kSystemClass).U8(kPrimitive).U8(kPrimitive).Str("System.DayOfWeek[]").U8(kInt32).U8(kInt32)
        .Ref(2).I32(1).I32(7)
        .U8(0x07).I32(2).U8(0).I32(1).I32(2).U8(kSystemClass).Str("System.DayOfWeek")
        .ClassRecord(true, -3, "System.DayOfWeek", 1).Str("value__").U8(kPrimitive).U8(kInt32).I32(5)
        .ClassWithId(-4, -3).I32(6)
        .End();
    const Value decoded = Decode(stream);
    const List& list = AsList(decoded);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(std::get<EnumValue>(list.items[0]).value, 5);
    // The list's type name alone does not say whether its element is an enum or a class. The boxed
    // values with their value__ member do.
    EXPECT_EQ(list.element->kind, Type::Kind::Enum);
    // Written back, the enum list keeps its boxed spare slots.
    EXPECT_TRUE(SameGraph(Decode(Encode(decoded)), decoded));
}

TEST(NrbfDecoder, ReadsAnEnumMemberStoredAsItsNumber) {
    StreamBuilder stream;
    stream.Header()
        .Library(2, kLibrary)
        .ClassRecord(false, 1, "Demo.Item", 1).Str("kind").U8(kPrimitive).U8(kInt32).I32(2)
        .I32(2)
        .End();
    const Value decoded = Decode(stream);
    // Stored this way, the member is declared as a plain Int32 and names no enum type, so it comes
    // back as a number and not as an EnumValue.
    EXPECT_EQ(std::get<std::int32_t>(AsObject(decoded).members[0]), 2);
}

// --- damaged and hostile input ------------------------------------------------------------

std::string HashtableHeader(std::int32_t keysId, std::int32_t valuesId) {
    // Writes only the table, as object 1, without a stream header. The caller appends the two
    // arrays under the ids given here, or leaves them wrong on purpose.
    StreamBuilder b;
    b.ClassRecord(true, 1, "System.Collections.Hashtable", 7)
        .Str("LoadFactor").Str("Version").Str("Comparer").Str("HashCodeProvider").Str("HashSize").Str("Keys").Str("Values")
        .U8(kPrimitive).U8(kPrimitive).U8(kSystemClass).U8(kSystemClass).U8(kPrimitive).U8(kObjectArray).U8(kObjectArray)
        .U8(kSingle).U8(kInt32).Str("System.Collections.IComparer").Str("System.Collections.IHashCodeProvider").U8(kInt32)
        .F32(0.72f).I32(0).Null().Null().I32(0).Ref(keysId).Ref(valuesId);
    return b.str();
}

// The list is object 1, and its _items always refers to object 2. `size` is independent of that
// array's real length, which lets a case make the two disagree.
std::string StringListHeader(std::int32_t size) {
    const std::string stringAqn = "System.String, " + std::string(kMscorlib);
    StreamBuilder b;
    b.ClassRecord(true, 1, ListOf(stringAqn), 3).Str("_items").Str("_size").Str("_version")
        .U8(kStringArray).U8(kPrimitive).U8(kPrimitive).U8(kInt32).U8(kInt32)
        .Ref(2).I32(size).I32(0);
    return b.str();
}

// A class whose only member refers to the object `next`.
StreamBuilder& Link(StreamBuilder& b, std::int32_t id, std::int32_t next, bool first) {
    if (first) {
        b.ClassRecord(false, id, "Demo.Link", 1).Str("next").U8(kClass).Str("Demo.Link").I32(100).I32(100);
    } else {
        // Reuses the class layout of object 1, so a chain must begin with a first link whose id is
        // 1. The caller also has to announce library 100 beforehand.
        b.ClassWithId(id, 1);
    }
    // A `next` of 0 ends the chain with a null.
    return next ? b.Ref(next) : b.Null();
}

TEST(NrbfDecoder, RejectsDamagedAndHostileStreamsWithAClearError) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;  // a fragment of the error
    };
    std::vector<Case> cases;
    cases.push_back({"empty", "", "the data is empty"});
    cases.push_back({"text", "{\"lastVer\": \"1.0.0\"}", "not an MS-NRBF stream"});
    cases.push_back({"zeros", std::string(64, '\0'), "unsupported format version"});
    cases.push_back({"header only", StreamBuilder().Header().str(), "ends before the message end"});
    // The header names object 5 as the root, but the stream defines only object 1.
    cases.push_back({"no root", StreamBuilder().Header(5).String(1, "x").End().str(), "root object 5 is missing"});
    cases.push_back({"unknown record", StreamBuilder().Header().U8(0x30).End().str(), "unknown record type 48"});
    cases.push_back({"method call", StreamBuilder().Header().U8(21).End().str(), "MethodCall"});
    // The two length bytes hold seven bits each, low part first: 0x10 + (0x4E << 7) is 10000. Only
    // two characters follow.
    cases.push_back({"string past the end", StreamBuilder().Header().U8(0x06).I32(1).U8(0x90).U8(0x4E).Bytes("ab").str(),
                     "runs past the end"});
    // Each byte with its top bit set says that another follows. A length has at most five bytes,
    // so a fifth one that still asks for more is an error.
    cases.push_back({"malformed length", StreamBuilder().Header().U8(0x06).I32(1).Bytes("\xFF\xFF\xFF\xFF\xFF\x01").str(),
                     "malformed"});
    cases.push_back({"duplicate id", StreamBuilder().Header().String(1, "a").String(1, "b").End().str(), "occurs twice"});
    // The count of 2147483632 has to be refused by comparing it with the bytes left. Reserving
    // room for that many members first would exhaust memory.
    cases.push_back({"huge member count",
                     StreamBuilder().Header().Library(2, kLibrary).ClassRecord(false, 1, "Demo.X", 0x7FFFFFF0).End().str(),
                     "more than the data holds"});
    cases.push_back({"negative array length", StreamBuilder().Header().U8(0x11).I32(1).I32(-1).End().str(), "negative"});
    // 2^28 values of four bytes are 1 GiB, so the size must be checked before the array is
    // allocated.
    cases.push_back({"primitive array past the end", StreamBuilder().Header().U8(0x0F).I32(1).I32(1 << 28).U8(kInt32).End().str(),
                     "runs past the end"});
    cases.push_back({"unknown metadata", StreamBuilder().Header().ClassWithId(1, 7).End().str(), "metadata 7"});
    cases.push_back({"unknown library",
                     StreamBuilder().Header().ClassRecord(false, 1, "Demo.X", 0).I32(9).End().str(), "library 9"});
    cases.push_back({"Boolean 2",
                     StreamBuilder().Header().Library(2, kLibrary).ClassRecord(false, 1, "Demo.X", 1).Str("b")
                         .U8(kPrimitive).U8(kBoolean).I32(2).U8(2).End().str(),
                     "Boolean holds 2"});
    cases.push_back({"unsupported primitive",
                     StreamBuilder().Header().Library(2, kLibrary).ClassRecord(false, 1, "Demo.X", 1).Str("d")
                         .U8(kPrimitive).U8(13).I32(2).End().str(),
                     "primitive type 13"});
    cases.push_back({"null run outside an array",
                     StreamBuilder().Header().Library(2, kLibrary).ClassRecord(false, 1, "Demo.X", 1).Str("s")
                         .U8(kString).I32(2).Nulls256(2).End().str(),
                     "outside an array"});
    // The array has three slots, and a single record fills four of them with null.
    cases.push_back({"null run overrunning its array",
                     StreamBuilder().Header().Bytes(StringListHeader(1)).U8(0x11).I32(2).I32(3).Nulls256(4).End().str(),
                     "overruns"});
    cases.push_back({"list size above its array",
                     StreamBuilder().Header().Bytes(StringListHeader(5)).U8(0x11).I32(2).I32(3).Nulls256(3).End().str(),
                     "exceeds its array"});
    cases.push_back({"negative list size",
                     StreamBuilder().Header().Bytes(StringListHeader(-1)).U8(0x11).I32(2).I32(0).End().str(), "negative"});
    cases.push_back({"list items that are no array",
                     StreamBuilder().Header().Bytes(StringListHeader(0)).String(2, "x").End().str(), "not an array"});
    // Object 2 is missing altogether here, whereas in the case above it exists as a string. Both
    // end with the same message.
    cases.push_back({"missing referenced object",
                     StreamBuilder().Header().Bytes(StringListHeader(0)).End().str(), "not an array"});
    cases.push_back({"reference to nothing",
                     StreamBuilder().Header().Bytes(StringListHeader(1)).U8(0x11).I32(2).I32(1).Ref(77).End().str(),
                     "object 77, which the data does not contain"});
    cases.push_back({"array as root", StreamBuilder().Header().U8(0x11).I32(1).I32(0).End().str(), "an array where a value is expected"});
    cases.push_back({"unsupported .NET class",
                     StreamBuilder().Header().ClassRecord(true, 1, "System.Collections.Stack", 0).End().str(),
                     "unsupported .NET class System.Collections.Stack"});
    cases.push_back({"hash table key that is no Int32",
                     StreamBuilder().Header().Bytes(HashtableHeader(2, 3)).U8(0x10).I32(2).I32(1).String(4, "k")
                         .U8(0x10).I32(3).I32(1).Null().End().str(),
                     "not an Int32"});
    // Two boxed values of 5 are separate objects, so the clash shows only when the keys are
    // compared as numbers.
    cases.push_back({"duplicate hash table key",
                     StreamBuilder().Header().Bytes(HashtableHeader(2, 3)).U8(0x10).I32(2).I32(2)
                         .U8(0x08).U8(kInt32).I32(5).U8(0x08).U8(kInt32).I32(5)
                         .U8(0x10).I32(3).I32(2).Nulls256(2).End().str(),
                     "key 5 occurs twice"});
    cases.push_back({"hash table with more keys than values",
                     StreamBuilder().Header().Bytes(HashtableHeader(2, 3)).U8(0x10).I32(2).I32(1).U8(0x08).U8(kInt32).I32(5)
                         .U8(0x10).I32(3).I32(0).End().str(),
                     "1 keys but 0 values"});
    {
        StreamBuilder cycle;
        cycle.Header().Library(100, kLibrary);
        // Object 1 refers to 2, and 2 back to 1. As the root is already in use, the way back
        // counts as a second reference, so the rule against sharing also stops endless recursion.
        Link(cycle, 1, 2, true);
        Link(cycle, 2, 1, false);
        cases.push_back({"a cycle", cycle.End().str(), "referenced more than once"});
    }
    {
        StreamBuilder shared;
        shared.Header().Bytes(HashtableHeader(2, 3)).U8(0x10).I32(2).I32(2)
            .U8(0x08).U8(kInt32).I32(1).U8(0x08).U8(kInt32).I32(2)
            .U8(0x10).I32(3).I32(2).Ref(4).Ref(4).Library(100, kLibrary);
        Link(shared, 4, 0, true);
        cases.push_back({"an object shared by two entries", shared.End().str(), "referenced more than once"});
    }
    {
        StreamBuilder chain;
        chain.Header().Library(100, kLibrary);
        // Each link is referenced once and the last one ends in null, so nothing but the depth is
        // wrong with this stream.
        for (int i = 1; i <= 300; ++i) Link(chain, i, i < 300 ? i + 1 : 0, i == 1);
        cases.push_back({"objects nested 300 deep", chain.End().str(), "nested too deeply"});
    }
    {
        // Boxed records written in place inside each other.
        StreamBuilder inlined;
        inlined.Header().Library(2, kLibrary);
        inlined.ClassRecord(false, 1, "Demo.Box", 1).Str("inner").U8(kClass).Str("Demo.Box").I32(2).I32(2);
        // Each record is the member value of the one before it, so reading one means starting the
        // next while the outer one is unfinished. Without a limit on the depth, the input would
        // decide how much stack a recursive reader uses.
        for (int i = 0; i < 1000; ++i) inlined.ClassWithId(-(i + 3), 1);
        cases.push_back({"records nested in place 1000 deep", inlined.End().str(), "nested too deeply"});
    }
    {
        // One 64 KiB string referenced 20,000 times: reading all of them would take 1.3 GB.
        StreamBuilder laughs;
        // The 20001 slots are the string itself and 20000 references to it. The stream is well
        // under 1 MB, so a limit tied to its own size would not catch the growth to 20001 * 65536
        // bytes.
        laughs.Header().Bytes(StringListHeader(20001)).U8(0x11).I32(2).I32(20001).String(3, std::string(65536, 'a'));
        for (int i = 0; i < 20000; ++i) laughs.Ref(3);
        cases.push_back({"a string shared too often", laughs.End().str(), "expand to more than"});
    }
    {
        StreamBuilder nulls;
        // Here the size, the array length and the null run agree, so no consistency check helps. A
        // few bytes ask for 2147483632 slots, and only a limit on the expanded size refuses them.
        nulls.Header().Bytes(StringListHeader(0x7FFFFFF0)).U8(0x11).I32(2).I32(0x7FFFFFF0).Nulls(0x7FFFFFF0);
        cases.push_back({"two billion nulls", nulls.End().str(), "expand to more than"});
    }

    for (const Case& c : cases) {
        try {
            Decode(c.bytes);
            // Records the failure and goes on, so one accepted stream does not hide the results of
            // the remaining cases.
            ADD_FAILURE() << c.what << ": decoded without error";
        } catch (const FormatError& error) {
            // Only FormatError is caught, so any other exception, such as bad_alloc from an
            // unchecked length, fails the test.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
            // An offset equal to the size is allowed: it is the place where the data ends too
            // early.
            EXPECT_LE(error.offset(), c.bytes.size()) << c.what;
        }
    }
}

TEST(NrbfDecoder, NamesTheOffsetOfTheDamage) {
    const std::string bytes = StreamBuilder().Header().String(1, "abcdef").End().str();
    try {
        // The header takes 17 bytes, the record type one and the id four, so the length stands at
        // byte 22 and the text begins at 23. Cutting at 25 leaves "ab".
        Decode(bytes.substr(0, 25));  // two of the string's six bytes
        FAIL();
    } catch (const FormatError& error) {
        // The error points to the length that promised too much, not to byte 25, where the data
        // stops.
        EXPECT_EQ(error.offset(), 22u);  // its length, after the header, the record type and the id
        EXPECT_NE(std::string(error.what()).find("(6 bytes) runs past the end of the data (at byte 22)"), std::string::npos)
            << error.what();
    }
}

// The samples cover a list of pets, a hash table and a list of strings with a null. They are kept
// small because one test decodes each of them once for every possible length.
std::vector<std::string> SampleStreams() {
    const PetSchema schema;
    std::vector<std::pair<std::int32_t, Value>> entries;
    for (std::int32_t key = 0; key < 6; ++key) {
        Value week = MakeObject(schema.week);
        AsObject(week).members[0] = MakeList(schema.days->element, Values(EnumValue{schema.days->element, key}));
        // The factor spreads the keys from 0 to 39595, so they are not simply the numbers 0 to 5
        // in a row.
        entries.emplace_back(key * 7919, std::move(week));
    }
    return {Encode(PetList(schema, 6)), Encode(MakeHashtable(std::move(entries))),
            Encode(Strings({"a", nullptr, "bc"}))};
}

TEST(NrbfDecoder, FailsCleanlyOnEveryTruncation) {
    for (const std::string& stream : SampleStreams()) {
        // The full length is left out, since that one decodes. This holds only as long as Encode
        // writes nothing after the end record; with trailing bytes, some shorter pieces would be
        // valid too.
        for (std::size_t length = 0; length < stream.size(); ++length) {
            EXPECT_THROW(Decode(std::string_view(stream).substr(0, length)), FormatError) << "length " << length;
        }
    }
}

// A flipped bit either still reads (inside a string's text, say) or raises FormatError;
// nothing else may happen. Run under the sanitizers this also proves the reads stay in bounds.
TEST(NrbfDecoder, SurvivesRandomBitFlips) {
    // The fixed seed makes a failure repeatable. One generator runs through the samples in turn,
    // so a change to an earlier sample or to the number of trials alters the damage done to later
    // ones.
    std::mt19937 random(20240611);
    for (const std::string& stream : SampleStreams()) {
        int failures = 0;
        for (int trial = 0; trial < 3000; ++trial) {
            std::string damaged = stream;
            const std::size_t flips = 1 + random() % 3;
            for (std::size_t i = 0; i < flips; ++i) {
                // Flips one bit of one byte. Two flips may hit the same bit and undo each other,
                // which leaves the stream intact; such a trial simply decodes.
                damaged[random() % damaged.size()] ^= static_cast<char>(1u << (random() % 8));
            }
            try {
                // Other exception types are not caught below, so they fail the test just as a
                // crash would.
                const Value decoded = Decode(damaged);
                (void)Encode(decoded);  // whatever was read is a writable graph
            } catch (const FormatError&) {
                ++failures;
            } catch (const std::invalid_argument&) {
                ++failures;  // read, but not a graph the writer accepts (e.g. an enum list slot that is null)
            }
        }
        // At least 1001 of the 3000 trials per sample must fail. This guards against a decoder
        // that passes the test by accepting nearly anything.
        EXPECT_GT(failures, 1000);  // most flips hit structure, and are caught
    }
}

}  // namespace
