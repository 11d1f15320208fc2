/*
 * Supplies a fixed list of bot names and maps a rank to a place in a list by remainder, so names
 * repeat once the ranks outnumber them.
 */
#include "ranking/BotNames.h"

std::vector<std::string> BotNames() {
    // Eight to a row, so a rank's remainder is easy to find by eye.
    // clang-format off
    return {
        "Albert",  "Stephen",  "Isaac",        "Galileo",      "Marie",     "Aristotle", "Plato",    "Leonardo",
        "William", "Socrates", "Benjamin",     "Thomas",       "James",     "Niels",     "Blaise",   "René",
        "John",    "David",    "Immanuel",     "John Maynard", "Friedrich", "Jean-Paul", "Albert",   "Noam",
        "John",    "Thomas",   "Jean-Jacques", "John F.",      "Mahatma",   "Jhon Wick", "Nelson",   "Elvis",
        "Michael", "Roger",    "Lionel",       "Cristiano",    "Usain",     "Muhammad",  "Serena",   "LeBron",
        "Osmel",   "Lionel",   "Usain",        "Taviron",      "Roger",     "Rafael",    "Novak",    "Andy",
    };
    // clang-format on
}

size_t BotNameIndex(int32_t rank, size_t count) {
    // Avoids dividing by zero; an empty list has no entry 0, so the caller must not use this
    // result as an index.
    if (count == 0) return 0;
    const auto divisor = static_cast<int64_t>(count);
    // The remainder takes the rank's sign: with 48 names, rank 50 gives 2, while -1 gives -1 and
    // becomes 47 below.
    const int64_t remainder = static_cast<int64_t>(rank) % divisor;
    return static_cast<size_t>(remainder < 0 ? remainder + divisor : remainder);
}
