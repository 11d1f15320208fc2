#include "platform/ui/Image.h"

namespace ui {

// Defined here so that the type has one home: see PartsOf in DrawOrder.cpp.
Image::~Image() = default;

}  // namespace ui
