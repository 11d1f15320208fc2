#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/storage/Fields.h"
#include "platform/storage/Limits.h"
#include "platform/storage/Result.h"

// The save serializer: a record becomes one line of JSON with its members in declared order,
// and text becomes a record again, either a new one or over an existing one.
//
// Reading goes member by member. A member that is there and reads, within its range, is taken;
// a member the text lacks is left alone; a member of the wrong type or out of range keeps the
// value it had and is listed, so one damaged member never costs the rest of a save. Only a
// text that is not a JSON object at all (too long, not JSON, or some other value) is an Error.
// Nothing here throws.
namespace storage {

// One line, no spaces; floats in the shortest plain text that reads back as the same float.
[[nodiscard]] std::string WriteText(const Document& document);

// A record read from a text, with the members of the text that did not read.
template <class T>
struct Parsed {
    T record;
    UnreadMembers unreadMembers;
};

namespace json_detail {

// The tree a text is parsed into. Its objects are sorted maps, so a text with many members
// parses in n log n (the writer needs no order kept here: it writes from the record's fields),
// and its number type is float, so a float is parsed straight from its digits.
using Tree = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

[[nodiscard]] Result<Tree> ParseTree(std::string_view text);

// Enumerations without names, read and written as their number.
template <class T>
concept Enumeration = std::is_enum_v<T> && !NamedEnumeration<T>;

// Where a member is in the text, built up as the reader goes down and spelled out only for a
// member that did not read.
struct Path {
    const Path* parent = nullptr;
    const char* name = nullptr;  // a member; without one, an array entry
    size_t index = 0;
};
[[nodiscard]] std::string Spell(const Path* path);

// A problem with a plain value, or none when it read.
using Problem = std::optional<std::string>;

Problem ReadScalar(const Tree& node, int32_t& value);
Problem ReadScalar(const Tree& node, float& value);
Problem ReadScalar(const Tree& node, bool& value);
Problem ReadScalar(const Tree& node, std::string& value);
template <Enumeration E>
Problem ReadScalar(const Tree& node, E& value) {
    // Enums are saved as their number; any 32-bit number reads back, as the editor would keep it.
    int32_t number = 0;
    if (auto problem = ReadScalar(node, number)) return problem;
    value = static_cast<E>(number);
    return std::nullopt;
}
// "expected \"A\", \"B\" or \"C\"".
std::string ExpectedOneOf(const std::vector<std::string_view>& names);
template <NamedEnumeration E>
Problem ReadScalar(const Tree& node, E& value) {
    std::vector<std::string_view> names;
    if (node.is_string()) {
        const std::string& text = node.get_ref<const std::string&>();
        for (const auto& [named, name] : EnumNames(E{})) {
            if (name != text) continue;
            value = named;
            return std::nullopt;
        }
    }
    for (const auto& entry : EnumNames(E{})) names.push_back(entry.second);
    return ExpectedOneOf(names);
}

std::string OutsideRange(int32_t value, const Range<int32_t>& range);
std::string OutsideRange(float value, const Range<float>& range);

// Every Read below leaves `target` at `keep` when the node does not read, and lists it.
// `keep` may be `target` itself: a read over a record keeps what the record held.
template <class T, class R>
void Read(const Tree& node, T& target, const T& keep, const R& range, const Path* at,
          UnreadMembers& unread) {
    T value{};
    Problem problem = ReadScalar(node, value);
    if constexpr (std::is_same_v<R, Range<T>>) {
        if (!problem && !range.Contains(value)) problem = OutsideRange(value, range);
    }
    if (problem) {
        target = keep;
        unread.push_back({Spell(at), std::move(*problem)});
        return;
    }
    target = std::move(value);
}

template <Record T>
void Read(const Tree& node, T& target, const T& keep, AnyValue, const Path* at,
          UnreadMembers& unread);

// An array replaces the whole vector, each entry a fresh value; a member of an entry that does
// not read takes its value from the entry at the same position before, if there was one.
template <class T>
void Read(const Tree& node, std::vector<T>& target, const std::vector<T>& keep, AnyValue,
          const Path* at, UnreadMembers& unread) {
    if (!node.is_array()) {
        target = keep;
        unread.push_back({Spell(at), "expected an array"});
        return;
    }
    std::vector<T> read(node.size());
    const T fresh{};
    for (size_t i = 0; i < read.size(); ++i) {
        const Path entry{at, nullptr, i};
        Read(node[i], read[i], i < keep.size() ? keep[i] : fresh, RangeOf<T>{}, &entry, unread);
    }
    target = std::move(read);
}

// A record is read member by member over what it holds; members the text lacks stay.
template <Record T>
void Read(const Tree& node, T& target, const T& keep, AnyValue, const Path* at,
          UnreadMembers& unread) {
    if (!node.is_object()) {
        // Member by member: a record that carries its save handle cannot be assigned whole.
        auto restore = [&](const auto& field) {
            if constexpr (requires { field.member; }) target.*(field.member) = keep.*(field.member);
        };
        if (&target != &keep) std::apply([&](const auto&... f) { (restore(f), ...); }, T::Fields());
        unread.push_back({Spell(at), "expected an object"});
        return;
    }
    auto member = [&](const auto& field) {
        if constexpr (requires { field.member; }) {  // written-only members are never read back
            const auto found = node.find(field.name);
            if (found == node.end()) return;
            const Path here{at, field.name};
            Read(*found, target.*(field.member), keep.*(field.member), field.range, &here, unread);
        }
    };
    std::apply([&](const auto&... field) { (member(field), ...); }, T::Fields());
}

// Reads the text's object over `target`; members of the text that do not read take `keep`'s.
template <Record T>
[[nodiscard]] Result<UnreadMembers> ReadRecord(std::string_view text, T& target, const T& keep) {
    Result<Tree> tree = ParseTree(text);
    if (!tree) return Error{tree.ErrorMessage()};
    if (!tree->is_object()) return Error{"the text holds no record: expected an object"};
    UnreadMembers unread;
    Read(*tree, target, keep, AnyValue{}, nullptr, unread);
    return unread;
}

void AppendString(std::string& out, std::string_view text);
void AppendValue(std::string& out, int32_t value);
void AppendValue(std::string& out, float value);
void AppendValue(std::string& out, bool value);
void AppendValue(std::string& out, const std::string& value);
void AppendValue(std::string& out, const Document& value);
template <Enumeration E>
void AppendValue(std::string& out, E value) {
    AppendValue(out, static_cast<int32_t>(value));
}
template <NamedEnumeration E>
void AppendValue(std::string& out, E value) {
    for (const auto& [named, name] : EnumNames(value)) {
        if (named == value) return AppendString(out, name);
    }
    // A value without a name (a number cast in by hand) keeps its number.
    AppendValue(out, static_cast<int32_t>(value));
}
template <class T>
void AppendValue(std::string& out, const std::vector<T>& values);

// The writer builds the text straight from the record's fields, in their declared order.
template <Record T>
void AppendValue(std::string& out, const T& record) {
    out += '{';
    bool first = true;
    auto member = [&](const auto& field) {
        if (!first) out += ',';
        first = false;
        AppendString(out, field.name);
        out += ':';
        if constexpr (requires { field.member; }) {
            AppendValue(out, record.*(field.member));
        } else {
            AppendValue(out, field.write(record));
        }
    };
    std::apply([&](const auto&... field) { (member(field), ...); }, T::Fields());
    out += '}';
}

template <class T>
void AppendValue(std::string& out, const std::vector<T>& values) {
    out += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        AppendValue(out, values[i]);
    }
    out += ']';
}

}  // namespace json_detail

template <Record T>
[[nodiscard]] std::string ToJson(const T& record) {
    std::string out;
    // Room for the money holder's save, the longest the game writes often, in one allocation.
    out.reserve(1024);
    json_detail::AppendValue(out, record);
    return out;
}

// A new record from the text: members the text lacks take a new record's values, and members
// that do not read take `keep`'s (a new record's too, unless given).
template <Record T>
[[nodiscard]] Result<Parsed<T>> FromJson(std::string_view text, const T& keep = T{}) {
    Parsed<T> parsed{T{}, {}};
    Result<UnreadMembers> unread = json_detail::ReadRecord(text, parsed.record, keep);
    if (!unread) return Error{unread.ErrorMessage()};
    parsed.unreadMembers = std::move(*unread);
    return parsed;
}

// Reads the text over the record: members the text lacks, and members that do not read, keep
// their values. True when the text is a record, whatever its members held.
template <Record T>
[[nodiscard]] Result<UnreadMembers> FromJsonOverwrite(std::string_view text, T& record) {
    return json_detail::ReadRecord(text, record, record);
}

}  // namespace storage
