#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/storage/Fields.h"
#include "platform/storage/Result.h"

// The save serializer: a record becomes one line of JSON with its members in declared order,
// and text becomes a record again, either a new one or over an existing one. Text that does not
// read back is an Error value, never an exception and never a half-changed record.
namespace storage {

// One line, no spaces; floats in the shortest plain text that reads back as the same float.
[[nodiscard]] std::string WriteText(const Document& document);
[[nodiscard]] Result<Document> ParseText(std::string_view text);

namespace json_detail {

template <class T>
concept Enumeration = std::is_enum_v<T>;

// Where in the text a member failed to read, and why ("incrementalDatas[1].currentCost").
struct ReadError {
    std::string path;
    std::string problem;
};
using ReadStatus = std::optional<ReadError>;

ReadError AtMember(const char* name, ReadError inner);
ReadError AtIndex(size_t index, ReadError inner);
Error ToError(const ReadError& error);

ReadStatus Read(const Document& node, int32_t& value);
ReadStatus Read(const Document& node, float& value);
ReadStatus Read(const Document& node, bool& value);
ReadStatus Read(const Document& node, std::string& value);

inline Document ToDocument(int32_t value) { return Document(static_cast<std::int64_t>(value)); }
inline Document ToDocument(float value) { return Document(value); }
inline Document ToDocument(bool value) { return Document(value); }
inline Document ToDocument(const std::string& value) { return Document(value); }

template <Enumeration E>
Document ToDocument(E value) {
    return ToDocument(static_cast<int32_t>(value));
}

template <class T>
Document ToDocument(const std::vector<T>& values);

template <Record T>
Document ToDocument(const T& record) {
    Document object = Document::object();
    std::apply(
        [&](const auto&... field) {
            auto add = [&](const auto& f) {
                if constexpr (requires { f.member; }) {
                    object[f.name] = ToDocument(record.*(f.member));
                } else {
                    object[f.name] = f.write(record);
                }
            };
            (add(field), ...);
        },
        T::Fields());
    return object;
}

template <class T>
Document ToDocument(const std::vector<T>& values) {
    Document array = Document::array();
    for (const T& value : values) array.push_back(ToDocument(value));
    return array;
}

// Enums are saved as their number; any 32-bit number reads back, as the editor would keep it.
template <Enumeration E>
ReadStatus Read(const Document& node, E& value) {
    int32_t number = 0;
    if (auto error = Read(node, number)) return error;
    value = static_cast<E>(number);
    return std::nullopt;
}

template <class T>
ReadStatus Read(const Document& node, std::vector<T>& values);
template <Record T>
ReadStatus Read(const Document& node, T& record);

// A member read is staged first and only stored once every member present has read, so a bad
// member anywhere leaves the whole record as it was. Members absent from the text keep their
// values; a nested record is read over its current value.
template <class F>
struct Staged {
    using type = std::monostate;  // written-only members are never read back
};
template <class R, class M>
struct Staged<Field<R, M>> {
    using type = std::optional<M>;
};

template <Record T, class FieldList, size_t... I>
ReadStatus ReadFields(const Document& node, T& record, const FieldList& fields,
                      std::index_sequence<I...>) {
    std::tuple<typename Staged<std::tuple_element_t<I, FieldList>>::type...> staged;
    ReadStatus error;
    auto stage = [&](const auto& field, auto& slot) {
        if constexpr (requires { field.member; }) {
            if (error) return;
            const auto found = node.find(field.name);
            if (found == node.end()) return;
            // Only a nested record is read over its old value; anything else is replaced.
            using Member = std::remove_cvref_t<decltype(record.*(field.member))>;
            if constexpr (Record<Member>) {
                slot = record.*(field.member);
            } else {
                slot.emplace();
            }
            if (auto problem = Read(*found, *slot)) error = AtMember(field.name, *problem);
        }
    };
    auto commit = [&](const auto& field, auto& slot) {
        if constexpr (requires { field.member; }) {
            if (slot) record.*(field.member) = std::move(*slot);
        }
    };
    (stage(std::get<I>(fields), std::get<I>(staged)), ...);
    if (error) return error;
    (commit(std::get<I>(fields), std::get<I>(staged)), ...);
    return std::nullopt;
}

template <Record T>
ReadStatus Read(const Document& node, T& record) {
    if (!node.is_object()) return ReadError{"", "expected an object"};
    const auto fields = T::Fields();
    return ReadFields(node, record, fields,
                      std::make_index_sequence<std::tuple_size_v<decltype(T::Fields())>>{});
}

// An array replaces the whole vector, each element read into a fresh value.
template <class T>
ReadStatus Read(const Document& node, std::vector<T>& values) {
    if (!node.is_array()) return ReadError{"", "expected an array"};
    std::vector<T> read(node.size());
    for (size_t i = 0; i < read.size(); ++i) {
        if (auto error = Read(node[i], read[i])) return AtIndex(i, *error);
    }
    values = std::move(read);
    return std::nullopt;
}

}  // namespace json_detail

template <Record T>
[[nodiscard]] std::string ToJson(const T& record) {
    return WriteText(json_detail::ToDocument(record));
}

template <Record T>
[[nodiscard]] Result<T> FromJson(std::string_view text) {
    Result<Document> document = ParseText(text);
    if (!document) return Error{document.ErrorMessage()};
    T record{};
    if (auto error = json_detail::Read(*document, record)) return json_detail::ToError(*error);
    return record;
}

// Sets only the members present in the text; on an error the record is unchanged.
template <Record T>
[[nodiscard]] std::optional<Error> FromJsonOverwrite(std::string_view text, T& record) {
    Result<Document> document = ParseText(text);
    if (!document) return Error{document.ErrorMessage()};
    if (auto error = json_detail::Read(*document, record)) return json_detail::ToError(*error);
    return std::nullopt;
}

}  // namespace storage
