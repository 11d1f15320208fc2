#include "platform/storage/Json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Numbers.h"

namespace storage {

namespace json_detail {

namespace {

void AppendNumber(std::string& out, auto value) {
    std::array<char, 64> buffer;
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    out.append(buffer.data(), end);
}

// The library prints floats with Grisu2, which is not always the shortest (1.0750001e+09 for
// what reads back from 1075000000), so floats take the game's own float text: the shortest
// digits, and plain, like every number the player sees. JSON has no infinity and no NaN, and
// the reader takes neither, so that the writer never writes a text it cannot read back: an
// infinity is written as the largest float of its sign, and NaN as 0, which is what NaN is
// everywhere else a float becomes a number the game keeps.
void AppendFloat(std::string& out, float value) {
    if (std::isnan(value)) {
        out += '0';
    } else if (std::isinf(value)) {
        out += engine::FloatText(std::copysign(std::numeric_limits<float>::max(), value));
    } else {
        out += engine::FloatText(value);
    }
}

void AppendDocument(std::string& out, const Document& node) {
    switch (node.type()) {
        case Document::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : node.items()) {
                if (!first) out += ',';
                first = false;
                AppendString(out, key);
                out += ':';
                AppendDocument(out, value);
            }
            out += '}';
            break;
        }
        case Document::value_t::array: {
            out += '[';
            for (size_t i = 0; i < node.size(); ++i) {
                if (i > 0) out += ',';
                AppendDocument(out, node[i]);
            }
            out += ']';
            break;
        }
        case Document::value_t::string:
            AppendString(out, node.get_ref<const std::string&>());
            break;
        case Document::value_t::boolean:
            AppendValue(out, node.get<bool>());
            break;
        case Document::value_t::number_integer:
            AppendNumber(out, node.get<std::int64_t>());
            break;
        case Document::value_t::number_unsigned:
            AppendNumber(out, node.get<std::uint64_t>());
            break;
        case Document::value_t::number_float:
            AppendFloat(out, node.get<float>());
            break;
        default:
            out += "null";
            break;
    }
}

std::string NumberText(int32_t value) { return std::to_string(value); }
std::string NumberText(float value) { return engine::FloatText(value); }

std::string RangeText(const auto& range) {
    std::string text = "from " + NumberText(range.lowest) + " to " + NumberText(range.highest);
    if (range.orZero) text += ", or 0";
    return text;
}

}  // namespace

// Plain ASCII with nothing to escape is written as it is, which covers every member name;
// anything else goes through the library, which escapes it and writes text that is not valid
// UTF-8 with replacement characters rather than failing the whole save. A member name is taken
// as the code spells it, with no string made for it: the money holder is saved once per ball.
void AppendString(std::string& out, std::string_view text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
    });
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += Document(std::string(text)).dump(-1, ' ', false, Document::error_handler_t::replace);
}

void AppendValue(std::string& out, int32_t value) { AppendNumber(out, value); }
void AppendValue(std::string& out, float value) { AppendFloat(out, value); }
void AppendValue(std::string& out, bool value) { out += value ? "true" : "false"; }
void AppendValue(std::string& out, const std::string& value) { AppendString(out, value); }
void AppendValue(std::string& out, const Document& value) { AppendDocument(out, value); }

Result<Tree> ParseTree(std::string_view text) {
    // Checked before anything is allocated for the text.
    if (text.size() > kMaxTextBytes) {
        return Error{"the text is " + std::to_string(text.size()) + " bytes, more than the " +
                     std::to_string(kMaxTextBytes) + " a save may hold"};
    }
    // The library reports what is wrong only through its exception; it ends here.
    try {
        return Tree::parse(text.begin(), text.end());
    } catch (const Tree::exception& error) {
        return Error{error.what()};
    }
}

std::string Spell(const Path* path) {
    if (!path) return "";
    std::string head = Spell(path->parent);
    if (!path->name) return head + "[" + std::to_string(path->index) + "]";
    if (!head.empty()) head += '.';
    return head + path->name;
}

Problem ReadScalar(const Tree& node, int32_t& value) {
    // Only integer tokens: 1.5 or 1e3 in an integer member means the text is not ours.
    constexpr std::int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int32_t>::max();
    if (node.is_number_unsigned()) {
        const std::uint64_t number = node.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(kMax)) {
            return std::to_string(number) + " is outside the 32-bit range";
        }
        value = static_cast<int32_t>(number);
        return std::nullopt;
    }
    if (node.is_number_integer()) {
        const std::int64_t number = node.get<std::int64_t>();
        if (number < kMin || number > kMax) {
            return std::to_string(number) + " is outside the 32-bit range";
        }
        value = static_cast<int32_t>(number);
        return std::nullopt;
    }
    return "expected an integer";
}

Problem ReadScalar(const Tree& node, float& value) {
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
    return "expected a number";
}

Problem ReadScalar(const Tree& node, bool& value) {
    if (!node.is_boolean()) return "expected true or false";
    value = node.get<bool>();
    return std::nullopt;
}

Problem ReadScalar(const Tree& node, std::string& value) {
    if (!node.is_string()) return "expected a string";
    value = node.get_ref<const std::string&>();
    return std::nullopt;
}

std::string ExpectedOneOf(const std::vector<std::string_view>& names) {
    std::string text = "expected ";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += '"';
        text += names[i];
        text += '"';
    }
    return text;
}

std::string OutsideRange(int32_t value, const Range<int32_t>& range) {
    return NumberText(value) + " is outside the range " + RangeText(range);
}

std::string OutsideRange(float value, const Range<float>& range) {
    return NumberText(value) + " is outside the range " + RangeText(range);
}

}  // namespace json_detail

std::string WriteText(const Document& document) {
    std::string out;
    out.reserve(256);
    json_detail::AppendDocument(out, document);
    return out;
}

}  // namespace storage
