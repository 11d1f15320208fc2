#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace storage {

// Why a storage call failed, in words fit for one log line or one error line to the player.
struct Error {
    std::string message;
};

// A value, or the reason there is none. Storage problems travel as values: a bad save must
// never throw through the frame loop.
template <class T>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    [[nodiscard]] explicit operator bool() const { return state_.index() == 0; }
    [[nodiscard]] T& operator*() { return std::get<0>(state_); }
    [[nodiscard]] const T& operator*() const { return std::get<0>(state_); }
    [[nodiscard]] T* operator->() { return &std::get<0>(state_); }
    [[nodiscard]] const T* operator->() const { return &std::get<0>(state_); }
    [[nodiscard]] const std::string& ErrorMessage() const { return std::get<1>(state_).message; }

private:
    std::variant<T, Error> state_;
};

// Success, or the reason for the failure: a Result without a value, true when it worked.
template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    [[nodiscard]] explicit operator bool() const { return !error_; }
    [[nodiscard]] const std::string& ErrorMessage() const { return error_->message; }

private:
    std::optional<Error> error_;
};

}  // namespace storage
