#include "platform/storage/Json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Numbers.h"

namespace storage {

namespace {

void AppendNumber(std::string& out, auto value) {
    std::array<char, 64> buffer;
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    out.append(buffer.data(), end);
}

// Plain ASCII with nothing to escape is written as it is, which covers every member name;
// anything else goes through the library, which escapes it and writes text that is not valid
// UTF-8 with replacement characters rather than failing the whole save.
void AppendString(std::string& out, const std::string& text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
    });
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += Document(text).dump(-1, ' ', false, Document::error_handler_t::replace);
}

// The library prints floats with Grisu2, which is not always the shortest (1.0750001e+09 for
// what reads back from 1075000000), so floats take the game's own float text: the shortest
// digits, and plain, like every number the player sees.
void Append(std::string& out, const Document& node) {
    switch (node.type()) {
        case Document::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : node.items()) {
                if (!first) out += ',';
                first = false;
                AppendString(out, key);
                out += ':';
                Append(out, value);
            }
            out += '}';
            break;
        }
        case Document::value_t::array: {
            out += '[';
            for (size_t i = 0; i < node.size(); ++i) {
                if (i > 0) out += ',';
                Append(out, node[i]);
            }
            out += ']';
            break;
        }
        case Document::value_t::string:
            AppendString(out, node.get_ref<const std::string&>());
            break;
        case Document::value_t::boolean:
            out += node.get<bool>() ? "true" : "false";
            break;
        case Document::value_t::number_integer:
            AppendNumber(out, node.get<std::int64_t>());
            break;
        case Document::value_t::number_unsigned:
            AppendNumber(out, node.get<std::uint64_t>());
            break;
        case Document::value_t::number_float: {
            // JSON has no infinity or NaN; null at least keeps the rest of the save readable.
            const float value = node.get<float>();
            if (std::isfinite(value)) {
                out += engine::FloatText(value);
            } else {
                out += "null";
            }
            break;
        }
        default:
            out += "null";
            break;
    }
}

}  // namespace

std::string WriteText(const Document& document) {
    std::string out;
    out.reserve(256);
    Append(out, document);
    return out;
}

Result<Document> ParseText(std::string_view text) {
    // The library reports what is wrong only through its exception; it ends here.
    try {
        return Document::parse(text.begin(), text.end());
    } catch (const Document::exception& error) {
        return Error{error.what()};
    }
}

namespace json_detail {

namespace {

std::string Join(std::string head, const std::string& tail) {
    if (!tail.empty()) {
        if (tail.front() != '[') head += '.';
        head += tail;
    }
    return head;
}

}  // namespace

ReadError AtMember(const char* name, ReadError inner) {
    inner.path = Join(name, inner.path);
    return inner;
}

ReadError AtIndex(size_t index, ReadError inner) {
    inner.path = Join("[" + std::to_string(index) + "]", inner.path);
    return inner;
}

Error ToError(const ReadError& error) {
    if (error.path.empty()) return Error{"the text holds no record: " + error.problem};
    return Error{"member " + error.path + ": " + error.problem};
}

ReadStatus Read(const Document& node, int32_t& value) {
    // Only integer tokens: 1.5 or 1e3 in an integer member means the text is not ours.
    constexpr std::int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int32_t>::max();
    if (node.is_number_unsigned()) {
        const std::uint64_t number = node.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(kMax)) {
            return ReadError{"", std::to_string(number) + " is outside the 32-bit range"};
        }
        value = static_cast<int32_t>(number);
        return std::nullopt;
    }
    if (node.is_number_integer()) {
        const std::int64_t number = node.get<std::int64_t>();
        if (number < kMin || number > kMax) {
            return ReadError{"", std::to_string(number) + " is outside the 32-bit range"};
        }
        value = static_cast<int32_t>(number);
        return std::nullopt;
    }
    return ReadError{"", "expected an integer"};
}

ReadStatus Read(const Document& node, float& value) {
    if (node.is_number_float()) {
        value = node.get<float>();
        return std::nullopt;
    }
    if (node.is_number_unsigned()) {
        value = static_cast<float>(node.get<std::uint64_t>());
        return std::nullopt;
    }
    if (node.is_number_integer()) {
        value = static_cast<float>(node.get<std::int64_t>());
        return std::nullopt;
    }
    return ReadError{"", "expected a number"};
}

ReadStatus Read(const Document& node, bool& value) {
    if (!node.is_boolean()) return ReadError{"", "expected true or false"};
    value = node.get<bool>();
    return std::nullopt;
}

ReadStatus Read(const Document& node, std::string& value) {
    if (!node.is_string()) return ReadError{"", "expected a string"};
    value = node.get_ref<const std::string&>();
    return std::nullopt;
}

}  // namespace json_detail

}  // namespace storage
