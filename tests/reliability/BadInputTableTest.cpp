#include <gtest/gtest.h>
#include <stdio.h>

#include <array>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "FileText.h"

// The table of bad input (docs/bad-input.md) names, for each row, the tests that show it: each must
// be a test of this build, or a check of one of the executable's test scripts (tests/app/*.sh),
// so that the table cannot name a test that was renamed or never written.
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(BALLRACE_TEST_CONTENT_DIR).parent_path().parent_path();

// The rows of the table under "# Bad input", the header and its rule left out.
std::vector<std::string> TableRows() {
    std::istringstream readme(FileText(kSource / "docs" / "bad-input.md"));
    std::vector<std::string> rows;
    bool inSection = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("# ")) inSection = line == "# Bad input";
        if (inSection && line.starts_with("| ") && !line.starts_with("| bad input"))
            rows.push_back(line);
    }
    return rows;
}

// "Suite.Name" for every test the program has, from its own listing.
std::vector<std::string> TestsOf(const std::string& program) {
    const fs::path path = fs::path(BALLRACE_EXECUTABLE).parent_path() / program;
    std::vector<std::string> names;
    FILE* listing = popen((path.string() + " --gtest_list_tests 2>/dev/null").c_str(), "r");
    if (!listing) return names;
    std::string suite;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), listing)) {
        std::string line(buffer.data());
        line = line.substr(0, line.find_first_of("#\n"));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.starts_with("  "))
            names.push_back(suite + line.substr(2));
        else if (!line.empty())
            suite = line;
    }
    pclose(listing);
    return names;
}

bool Names(const std::vector<std::string>& tests, const std::string& named) {
    for (const std::string& test : tests) {
        if (test == named) return true;
        if (named.ends_with("/*") && test.starts_with(named.substr(0, named.size() - 1)))
            return true;
    }
    return false;
}

}  // namespace

TEST(BadInputTable, EveryTestItNamesExists) {
    const std::vector<std::string> rows = TableRows();
    ASSERT_GE(rows.size(), 7u) << "docs/bad-input.md has no table of bad input";
    std::string scripts;
    for (const auto& entry : fs::directory_iterator(kSource / "tests" / "app"))
        if (entry.path().extension() == ".sh") scripts += FileText(entry.path());
    std::map<std::string, std::vector<std::string>> programs;
    const std::regex gtestCase("`(test_[a-z]+) ([^`]+)`");
    const std::regex scriptCheck("\"([^\"]+)\"");
    for (const std::string& row : rows) {
        const std::string tests = row.substr(row.rfind("| ", row.size() - 3));
        SCOPED_TRACE(row.substr(0, 60));
        int named = 0;
        for (std::sregex_iterator it(tests.begin(), tests.end(), gtestCase), end; it != end;
             ++it, ++named) {
            const std::string program = (*it)[1];
            if (!programs.count(program)) programs[program] = TestsOf(program);
            EXPECT_TRUE(Names(programs[program], (*it)[2])) << program << " has no " << (*it)[2];
        }
        for (std::sregex_iterator it(tests.begin(), tests.end(), scriptCheck), end; it != end;
             ++it, ++named) {
            EXPECT_NE(scripts.find("check \"" + std::string((*it)[1]) + "\""), std::string::npos)
                << "no script of tests/app has the check " << (*it)[1];
        }
        EXPECT_GT(named, 0) << "a row names no test";
    }
}
