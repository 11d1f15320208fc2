#include "platform/ui/Text.h"

namespace ui {

// Defined here so that the type has one home: see PartsOf in DrawOrder.cpp.
Text::~Text() = default;

}  // namespace ui
