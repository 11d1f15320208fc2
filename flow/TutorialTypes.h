#pragma once

#include <cstdint>

// Which tutorial panel the early levels show. Saved and authored as its number.
enum class TutorialTypes : int32_t { Swerve = 0, Joystick = 1 };
