#pragma once

#include <string_view>

namespace sdk {

// Where the publisher SDK's events go, one JSON line each.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void Append(std::string_view jsonLine) = 0;
};

}  // namespace sdk
