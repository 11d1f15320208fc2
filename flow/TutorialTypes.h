#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

// Which tutorial panel the early levels show, authored by its name.
enum class TutorialTypes : int32_t { Swerve = 0, Joystick = 1 };

constexpr std::array<std::pair<TutorialTypes, std::string_view>, 2> EnumNames(TutorialTypes) {
    return {{{TutorialTypes::Swerve, "Swerve"}, {TutorialTypes::Joystick, "Joystick"}}};
}
