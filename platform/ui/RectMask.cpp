#include "platform/ui/RectMask.h"

namespace ui {

// Defined here so that the type has one home: see PartsOf in DrawOrder.cpp.
RectMask::~RectMask() = default;

}  // namespace ui
