/*
 * Builds typed value graphs in memory for tests: PetSchema holds the type descriptions, MakePet
 * turns one of them into a filled object, and Strings and Values prepare lists to go inside. A
 * Value owns its node, so the builders take their parts by value and move them into the result.
 * The accessors reach through that owning pointer, which lets a test read or alter a node in
 * place.
 */
#pragma once
// Small class schemas and graphs shared by the MS-NRBF tests.
#include "engine/nrbf/Graph.h"

#include <memory>
#include <string>

namespace nrbf_test {

using namespace engine::nrbf;

inline constexpr const char* kLibrary = "Test, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Fields initialize in declaration order, so color, strings and petType must stay above pet, whose
// member list reads them. petType refers to Demo.Pet by name, which lets the class have a member
// of its own type.
struct PetSchema {
    TypePtr color = Type::Enum("Demo.Color", kLibrary);
    TypePtr strings = Type::List(Type::String());
    TypePtr petType = Type::Class("Demo.Pet", kLibrary);
    ClassInfoPtr pet = std::make_shared<ClassInfo>(ClassInfo{
        "Demo.Pet",
        kLibrary,
        {{"name", Type::String()},
         {"age", Type::Primitive(PrimitiveType::Int32)},
         {"born", Type::Primitive(PrimitiveType::Int64)},
         {"color", color},
         {"tags", strings},
         {"friend", petType},
         {"alive", Type::Primitive(PrimitiveType::Boolean)}}});
    TypePtr days = Type::List(Type::Enum("System.DayOfWeek"));
    ClassInfoPtr week = std::make_shared<ClassInfo>(ClassInfo{"Demo.Week", kLibrary, {{"days", days}}});
};

// The Value must hold a non-null Object; std::get throws std::bad_variant_access for another kind.
// The reference lasts no longer than the object the Value owns.
inline Object& AsObject(Value& value) { return *std::get<std::unique_ptr<Object>>(value); }
inline List& AsList(Value& value) { return *std::get<std::unique_ptr<List>>(value); }
inline Hashtable& AsHashtable(Value& value) { return *std::get<std::unique_ptr<Hashtable>>(value); }
inline const Object& AsObject(const Value& value) { return *std::get<std::unique_ptr<Object>>(value); }
inline const List& AsList(const Value& value) { return *std::get<std::unique_ptr<List>>(value); }
inline const Hashtable& AsHashtable(const Value& value) { return *std::get<std::unique_ptr<Hashtable>>(value); }

// The indices below repeat the member order of PetSchema::pet, from 0 for name to 6 for alive, so
// a change there has to be made here too.
inline Value MakePet(const PetSchema& schema, Value name, std::int32_t age, std::int64_t born, std::int32_t color,
                     Value tags, Value friendPet, bool alive) {
    Value pet = MakeObject(schema.pet);
    Object& object = AsObject(pet);
    object.members[0] = std::move(name);
    object.members[1] = age;
    object.members[2] = born;
    object.members[3] = EnumValue{schema.color, color};
    object.members[4] = std::move(tags);
    object.members[5] = std::move(friendPet);
    object.members[6] = alive;
    return pet;
}

// Values are move-only, so lists are filled through this rather than initializer lists.
template <class... V>
std::vector<Value> Values(V&&... values) {
    std::vector<Value> result;
    (result.emplace_back(std::forward<V>(values)), ...);
    return result;
}

inline Value Strings(std::initializer_list<const char*> items) {
    std::vector<Value> values;
    // A null pointer stands for a null element: {"a", nullptr} gives a list of two, the second a
    // default Value. The test also keeps std::string from being built from null.
    for (const char* item : items) {
        if (item) values.emplace_back(std::string(item));
        else values.emplace_back();
    }
    return MakeList(Type::String(), std::move(values));
}

// Structural equality of graphs (held and borrowed strings compare by text, hash tables
// as maps).
bool SameGraph(const Value& a, const Value& b);

}  // namespace nrbf_test
