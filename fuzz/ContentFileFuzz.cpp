// Each file of a content folder read from any text, the rest of the folder being the tests'
// small game: the input's first byte picks the file, the rest is its text. The content either
// loads or gives one line that names the file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "contentreader/ContentRules.h"
#include "contentreader/GameContent.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kFiles = {
    content::kRosterFile,   content::kTracksFile,  content::kMoneyFile,  content::kLevelsFile,
    content::kSettingsFile, content::kRankingFile, content::kSoundsFile, content::kBetsFile,
    content::kCamerasFile,  "levels/Level1.json",  "levels/Level2.json"};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) fuzz::Fail("cannot write", file.string());
}

struct Run {
    Run() {
        fs::copy(BALLRACE_FUZZ_CONTENT_DIR, content(), fs::copy_options::recursive);
        for (const std::string& file : kFiles) originals.push_back(ReadAll(content() / file));
        if (!LoadGameContent(content())) fuzz::Fail("the tests' game does not load", "");
    }
    [[nodiscard]] fs::path content() const { return folder.Root() / "content"; }

    fuzz::ScratchFolder folder;
    std::vector<std::string> originals;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Run run;
    if (size == 0) return 0;
    const size_t which = data[0] % kFiles.size();
    const fs::path file = run.content() / kFiles[which];
    WriteAll(file, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    const storage::Result<GameContent> loaded = LoadGameContent(run.content());
    if (!loaded) {
        fuzz::ExpectOneLine(loaded.ErrorMessage());
        if (loaded.ErrorMessage().find(kFiles[which]) == std::string::npos)
            fuzz::Fail("a problem line that does not name the file", loaded.ErrorMessage());
    }
    WriteAll(file, run.originals[which]);
    return 0;
}
