#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/storage/Json.h"
#include "platform/storage/Result.h"

// Reading one authored file of the content folder. Content is held to a stricter rule than a
// save: a save that half reads is still worth keeping, but a content file that does not read
// whole is a mistake of its author, so every problem stops the start. The one line that says
// so names the file, the member and what is wrong: "content/money.json: money: ...". Every
// reader and check of the content answers a storage::Result, true when the content is good.
namespace content {

// "<folder>/<file>", as the player typed the folder.
[[nodiscard]] std::string ShownPath(const std::filesystem::path& folder, std::string_view file);

// The file's text, or why it cannot be had (missing, unreadable, too large).
[[nodiscard]] storage::Result<std::string> ReadText(const std::filesystem::path& folder,
                                                    std::string_view file);

// One problem of a content file, shown as `shown`: where it lies and what it is.
[[nodiscard]] storage::Error Problem(std::string_view shown, std::string_view member,
                                     std::string_view problem);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

std::string MemberPath(const std::string& head, std::string_view name);

// The first member of the text that the record does not have, as its path. A misspelt name
// would otherwise leave its value at the default without a word.
template <storage::Record T>
std::optional<std::string> UnknownMember(const storage::json_detail::Tree& node,
                                         const std::string& path);

template <class Member>
std::optional<std::string> UnknownIn(const storage::json_detail::Tree& node,
                                     const std::string& path) {
    if constexpr (storage::Record<Member>) {
        return UnknownMember<Member>(node, path);
    } else if constexpr (IsVector<Member>::value) {
        using Element = typename IsVector<Member>::Element;
        if constexpr (storage::Record<Element>) {
            if (!node.is_array()) return std::nullopt;
            for (size_t i = 0; i < node.size(); ++i) {
                if (auto unknown =
                        UnknownMember<Element>(node[i], path + "[" + std::to_string(i) + "]"))
                    return unknown;
            }
        }
    }
    return std::nullopt;
}

template <storage::Record T>
std::optional<std::string> UnknownMember(const storage::json_detail::Tree& node,
                                         const std::string& path) {
    if (!node.is_object()) return std::nullopt;
    for (auto member = node.begin(); member != node.end(); ++member) {
        const std::string& key = member.key();
        const storage::json_detail::Tree& value = member.value();
        std::optional<std::string> found;
        bool known = false;
        std::apply(
            [&](const auto&... field) {
                auto visit = [&](const auto& f) {
                    if (known || key != f.name) return;
                    known = true;
                    if constexpr (requires { f.member; }) {
                        using Member =
                            std::remove_cvref_t<decltype(std::declval<T&>().*(f.member))>;
                        found = UnknownIn<Member>(value, MemberPath(path, key));
                    }
                };
                (visit(field), ...);
            },
            T::Fields());
        if (!known) return MemberPath(path, key);
        if (found) return found;
    }
    return std::nullopt;
}

}  // namespace detail

// Reads a content file's text over `record`: members the text leaves out keep the values the
// record had. `shown` names the file in the one line of a problem.
template <storage::Record T>
[[nodiscard]] storage::Result<void> ReadContent(std::string_view text, std::string_view shown,
                                                T& record) {
    storage::Result<storage::json_detail::Tree> tree = storage::json_detail::ParseTree(text);
    if (!tree) return Problem(shown, "", "does not parse: " + tree.ErrorMessage());
    if (!tree->is_object()) return Problem(shown, "", "expected an object");
    if (auto unknown = detail::UnknownMember<T>(*tree, ""))
        return Problem(shown, *unknown, "is not a member of this format");
    storage::Result<storage::UnreadMembers> unread = storage::FromJsonOverwrite(text, record);
    if (!unread) return Problem(shown, "", unread.ErrorMessage());
    if (!unread->empty()) return Problem(shown, unread->front().member, unread->front().problem);
    return {};
}

// Reads `file` of the content folder over `record`, as ReadContent does.
template <storage::Record T>
[[nodiscard]] storage::Result<void> ReadFile(const std::filesystem::path& folder,
                                             std::string_view file, T& record) {
    storage::Result<std::string> text = ReadText(folder, file);
    if (!text) return storage::Error{text.ErrorMessage()};
    return ReadContent(*text, ShownPath(folder, file), record);
}

}  // namespace content
