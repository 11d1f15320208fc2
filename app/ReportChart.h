#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/RaceTally.h"

// The race report as a picture (--report-chart): a bar of each ball's wins beside its fair
// share, with the band in which a fair course puts the wins 95 times in 100, and the chi-square
// test in the heading. Bars outside their band stand out in another colour. Drawn with cairo,
// as SVG or PNG, whichever the file's name ends in.
enum class ChartFormat { Svg, Png };

// The bars' colours, as the legend names them.
struct ChartColour {
    double r, g, b;
};
inline constexpr ChartColour kChartBarInside{0.27, 0.60, 0.42};
inline constexpr ChartColour kChartBarOutside{0.85, 0.38, 0.22};

// By the file's extension, in any case; none for another one.
[[nodiscard]] std::optional<ChartFormat> ChartFormatOf(const std::filesystem::path& file);

// The picture's bytes.
[[nodiscard]] std::string DrawReportChart(const RaceTally& tally, ChartFormat format);
