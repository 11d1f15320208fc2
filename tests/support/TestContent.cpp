/*
 * Loads the content once into a function static; a throw leaves it unset, so the next call
 * retries.
 */
#include "support/TestContent.h"

#include <stdexcept>

GameContent TestContent() {
    static const GameContent loaded = [] {
        storage::Result<GameContent> content = LoadGameContent(BALLRACE_TEST_CONTENT_DIR);
        if (!content) throw std::runtime_error("the tests' content set: " + content.ErrorMessage());
        return std::move(*content);
    }();
    return loaded;
}
