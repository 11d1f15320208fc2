#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "SaveFolder.h"
#include "platform/storage/WholeFile.h"

namespace {

// A file outside the saves (an imported save, a merged report) is read whole up to its limit,
// across many reads of the file, and refused the moment it passes the limit.
struct Sized {
    size_t bytes;
    size_t limit;
    bool whole;
};

class WholeFileLimit : public ::testing::TestWithParam<Sized> {};

TEST_P(WholeFileLimit, IsReadWholeUpToItsLimitAndRefusedPastIt) {
    const Sized sized = GetParam();
    SaveFolder folder;
    const std::filesystem::path file = folder.Root() / "outside.json";
    std::string text(sized.bytes, 'x');
    for (size_t i = 0; i < text.size(); i += 997) text[i] = static_cast<char>('a' + i % 26);
    ASSERT_FALSE(storage::WriteWholeFile(file, text, storage::Durability::ForReaders));

    const storage::Result<std::string> read = storage::ReadWholeFile(file, sized.limit);
    if (sized.whole) {
        ASSERT_TRUE(read) << read.ErrorMessage();
        EXPECT_EQ(*read, text);
    } else {
        ASSERT_FALSE(read);
        EXPECT_THAT(read.ErrorMessage(),
                    ::testing::HasSubstr("is longer than the " + std::to_string(sized.limit)));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WholeFileLimit,
                         ::testing::Values(Sized{0, 10, true}, Sized{10, 10, true},
                                           Sized{11, 10, false}, Sized{100000, 100000, true},
                                           Sized{100000, 99999, false},
                                           Sized{100000, 50000, false}));

}  // namespace
