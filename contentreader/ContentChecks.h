#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/Result.h"

namespace content {

// The checks of one content file, made in the order they are written: the first that fails is
// the file's one line, "<file>: <member>: <fault>", and the later ones change nothing.
class Checks {
public:
    // `shown` names the file as the player typed its folder (ShownPath).
    explicit Checks(std::string shown) : shown_(std::move(shown)) {}

    [[nodiscard]] bool Failed() const { return error_.has_value(); }
    // Success, or the first check that failed.
    [[nodiscard]] storage::Result<void> Outcome() const;

    void Fail(const std::string& member, const std::string& problem);
    void Expect(bool holds, const std::string& member, const std::string& problem) {
        if (!holds) Fail(member, problem);
    }

    // A number within [low, high]; a NaN is within nothing.
    void Between(const std::string& member, float value, float low, float high);
    void Between(const std::string& member, int32_t value, int32_t low, int32_t high);
    void AtLeast(const std::string& member, float value, float low);
    void AtLeast(const std::string& member, int32_t value, int32_t low);
    // A number within (low, high].
    void AboveUpTo(const std::string& member, float value, float low, float high);
    // Three numbers, each within [low, high].
    void Vector3(const std::string& member, const std::vector<float>& value, float low, float high);

private:
    std::string shown_;
    std::optional<storage::Error> error_;
};

// "list[index].member", the path of a member of a list's entry.
[[nodiscard]] std::string At(const std::string& list, size_t index, const std::string& member);

}  // namespace content
