#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace storage {

// A JSON tree the game builds to write: a member written in a form of its own, or an event.
// Its number type is float, so a 32-bit field is never rounded twice through double; objects
// keep the order members were added in.
using Document = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                      std::int64_t, std::uint64_t, float>;

// The values a loaded number may take, both ends included. A number outside them keeps the
// value the record had, as a member of the wrong type does. With orZero, 0 is taken as well.
template <class Number>
struct Range {
    Number lowest = std::numeric_limits<Number>::lowest();
    Number highest = std::numeric_limits<Number>::max();
    bool orZero = false;

    [[nodiscard]] constexpr bool Contains(Number value) const {
        return (value >= lowest && value <= highest) || (orZero && value == Number{});
    }
};

// Only numbers have a range; any other member takes every value its type can read.
struct AnyValue {};
template <class Member>
using RangeOf = std::conditional_t<std::is_arithmetic_v<Member> && !std::is_same_v<Member, bool>,
                                   Range<Member>, AnyValue>;

// A saved member: its name in the text, the field it reads and writes, and for a number the
// values a load accepts (any value of its type unless given).
template <class Record, class Member>
struct Field {
    const char* name;
    Member Record::*member;
    RangeOf<Member> range = {};
};

// A member written in a form of its own and never read back, such as a reference to a scene
// object, which means nothing to a later run of the game.
template <class Record>
struct WrittenField {
    const char* name;
    Document (*write)(const Record& record);
};

// Written out so that every compiler deduces the record and member types from a brace list.
template <class Record, class Member>
Field(const char*, Member Record::*) -> Field<Record, Member>;
template <class Record, class Member>
Field(const char*, Member Record::*, Range<Member>) -> Field<Record, Member>;
template <class Record>
WrittenField(const char*, Document (*)(const Record&)) -> WrittenField<Record>;

// A member of a text that did not read, by where it is ("incrementalDatas[1].currentCost"),
// and why ("expected an integer"). It kept the value it had.
struct MemberProblem {
    std::string member;
    std::string problem;
};
using UnreadMembers = std::vector<MemberProblem>;

// An enumeration that names its values is read and written by name: a function EnumNames(E)
// beside it (found by argument-dependent lookup) lists each value with its name, as pairs of
// the value and a string_view. Any other enumeration is read and written as its number.
template <class T>
concept NamedEnumeration = std::is_enum_v<T> && requires(T value) {
    EnumNames(value);
};

// A record lists its saved members, in the order they are written, from a static Fields():
//     static auto Fields() { return std::tuple{storage::Field{"money", &GameData::money}}; }
template <class T>
concept Record = requires {
    T::Fields();
};

}  // namespace storage
