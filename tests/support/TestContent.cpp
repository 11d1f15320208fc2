/*
 * Loads each content set on first request into a function-local static and hands out copies of it.
 */
#include "support/TestContent.h"

#include <stdexcept>
#include <string>

namespace {

GameContent Load(const char* folder, const std::string& name) {
    storage::Result<GameContent> content = LoadGameContent(folder);
    // A throw leaves the caller's static uninitialised, so the next call tries the load again.
    if (!content) throw std::runtime_error(name + ": " + content.ErrorMessage());
    return std::move(*content);
}

}  // namespace

GameContent TestContent() {
    static const GameContent loaded = Load(BALLRACE_TEST_CONTENT_DIR, "the tests' content set");
    return loaded;
}

GameContent ShippedGameContent() {
    static const GameContent loaded = Load(BALLRACE_CONTENT_DIR, "the shipped content");
    return loaded;
}
