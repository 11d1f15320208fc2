/*
 * Holds a content file's values to their limits and words the fault when one is out. Each check
 * turns its rule into a true or false and a message and passes both to Expect, which reaches Fail
 * when the rule is broken; Outcome then hands back what Fail kept. A caller can so run a whole
 * series of checks without testing between them.
 */
#include "contentreader/ContentChecks.h"

#include "contentreader/ContentFile.h"
#include "platform/core/Numbers.h"

namespace content {

namespace {

std::string Text(float value) { return engine::FloatText(value); }
std::string Text(int32_t value) { return std::to_string(value); }

template <class T>
std::string BetweenProblem(T value, T low, T high) {
    return "must be between " + Text(low) + " and " + Text(high) + ", is " + Text(value);
}

}  // namespace

storage::Result<void> Checks::Outcome() const {
    if (error_) return *error_;
    return {};
}

void Checks::Fail(const std::string& member, const std::string& problem) {
    // Keeping the first error makes the order of the checks matter: a later fault shows only once
    // the earlier one is gone.
    if (!error_) error_ = Problem(shown_, member, problem);
}

void Checks::Between(const std::string& member, float value, float low, float high) {
    // Both comparisons are false for a NaN, so it fails here; asking for value < low || value >
    // high instead would let it pass.
    Expect(value >= low && value <= high, member, BetweenProblem(value, low, high));
}

void Checks::Between(const std::string& member, int32_t value, int32_t low, int32_t high) {
    Expect(value >= low && value <= high, member, BetweenProblem(value, low, high));
}

void Checks::AtLeast(const std::string& member, float value, float low) {
    Expect(value >= low, member, "must be at least " + Text(low) + ", is " + Text(value));
}

void Checks::AtLeast(const std::string& member, int32_t value, int32_t low) {
    Expect(value >= low, member, "must be at least " + Text(low) + ", is " + Text(value));
}

void Checks::AboveUpTo(const std::string& member, float value, float low, float high) {
    Expect(value > low && value <= high, member,
           "must be above " + Text(low) + " and at most " + Text(high) + ", is " + Text(value));
}

void Checks::Vector3(const std::string& member, const std::vector<float>& value, float low,
                     float high) {
    Expect(value.size() == 3, member, "must hold 3 numbers, holds " + std::to_string(value.size()));
    // Runs even after a wrong size: for two numbers with one out of range, the size is what gets
    // reported.
    for (float v : value)
        Expect(v >= low && v <= high, member, "each number " + BetweenProblem(v, low, high));
}

std::string At(const std::string& list, size_t index, const std::string& member) {
    return list + "[" + std::to_string(index) + "]." + member;
}

}  // namespace content
