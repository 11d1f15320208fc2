#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace storage {

// The JSON tree of a save. Its number type is float, so a 32-bit field is parsed straight to
// float and never rounded twice through double; objects keep the order members were added in.
using Document = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                      std::int64_t, std::uint64_t, float>;

// A saved member: its name in the text and the field it reads and writes.
template <class Record, class Member>
struct Field {
    const char* name;
    Member Record::*member;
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
template <class Record>
WrittenField(const char*, Document (*)(const Record&)) -> WrittenField<Record>;

// A record lists its saved members, in the order they are written, from a static Fields():
//     static auto Fields() { return std::tuple{storage::Field{"money", &GameData::money}}; }
template <class T>
concept Record = requires {
    T::Fields();
};

}  // namespace storage
