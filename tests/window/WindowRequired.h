#pragma once

#include <cstdlib>

// A window test skips where no window can be opened, unless BALLRACE_REQUIRE_WINDOW is set (as
// ./test.sh sets it): there a missing display is a broken set-up, and the test fails.
inline bool WindowRequired() { return std::getenv("BALLRACE_REQUIRE_WINDOW") != nullptr; }
