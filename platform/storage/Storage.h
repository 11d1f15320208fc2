#pragma once

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PreferenceStore.h"

namespace storage {

// What a data asset needs to keep its saves, handed to it when it is made.
struct Storage {
    PreferenceStore& preferences;
    DataFolder& folder;
    engine::Log& log;
};

}  // namespace storage
