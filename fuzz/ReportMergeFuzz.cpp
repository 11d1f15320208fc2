// A report given to --merge-reports, from any text. A text that is no report must be one line;
// one that reads must print, and write a report that reads back as the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/ReportJson.h"
#include "app/ReportText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const storage::Result<RaceTally> tally = ReadReportJson(text);
    if (!tally) {
        fuzz::ExpectOneLine(tally.ErrorMessage());
        return 0;
    }
    const std::string printed = FormatReport(*tally);
    const std::string written = ReportJson(*tally);
    const storage::Result<RaceTally> again = ReadReportJson(written);
    if (!again) fuzz::Fail("a report that does not read back", again.ErrorMessage());
    if (ReportJson(*again) != written) fuzz::Fail("a report that reads back as another", written);
    return 0;
}
