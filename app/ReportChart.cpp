/*
 * Lays out a tally as a bar chart and returns the picture as bytes in memory; writing a file is
 * left to the caller. DrawReportChart picks the width, opens an SVG or image surface and hands its
 * context to Draw, so both formats go through the same drawing code. Draw turns the tally into
 * columns, derives one Plot from them and passes it to the scale, the columns and the baseline,
 * which keeps their heights in agreement. The helpers share the cairo context's current colour and
 * font, so a caller of Text sets the colour first.
 */
#include "app/ReportChart.h"

#include <cairo-ft.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/WinFairness.h"
#include "platform/render/UiFont.h"

namespace {

// The picture's layout, in pixels (SVG points): room for the heading above, the names below
// and the scale on the left. A field of many balls widens the picture instead of squeezing
// the bars.
constexpr double kHeight = 540.0;
constexpr double kMinWidth = 960.0;
constexpr double kLeft = 72.0;
constexpr double kRight = 24.0;
constexpr double kTop = 96.0;
constexpr double kBottom = 64.0;
// The least width of a ball's slot. The narrowest picture leaves 960 - 72 - 24 = 864 pixels for
// the slots, enough for 61 balls at 14 pixels each; from 62 on the picture grows.
constexpr double kMinSlot = 14.0;
// Names fit under their bars up to this many balls; more show their index alone.
constexpr size_t kMostNamedBalls = 16;
// Asked of the system's fonts when the UI's own font files are missing.
constexpr const char* kFallbackFont = "DejaVu Sans";

using Colour = ChartColour;
constexpr Colour kInk{0.13, 0.13, 0.16};
constexpr Colour kGrid{0.88, 0.88, 0.9};
constexpr Colour kBand{0.80, 0.86, 0.94};
constexpr Colour kFairLine{0.16, 0.29, 0.55};
constexpr Colour kBar = kChartBarInside;
constexpr Colour kBarOutside = kChartBarOutside;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Cairo hands over the document in pieces, and each is appended to the string behind `closure`.
// The cast depends on the surface calls below passing a std::string's address.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void SetColour(cairo_t* cr, Colour colour) {
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
}

// The UI's own font files, opened once through FreeType for the whole run: the chart's text is
// the game's, whatever fonts the system matches a name to. Null when a file cannot be opened.
cairo_font_face_t* UiFace(bool bold) {
    // The statics here are set up on the first call and kept until the process ends, because the
    // cairo faces go on using the FreeType faces beneath them. A library or file that fails to
    // open stays null for the rest of the run, with no second try.
    static FT_Library library = [] {
        FT_Library opened = nullptr;
        return FT_Init_FreeType(&opened) == 0 ? opened : nullptr;
    }();
    const auto open = [](const char* file) -> cairo_font_face_t* {
        const std::string path = std::string(render::kDefaultFontFolder) + "/" + file;
        FT_Face face = nullptr;
        if (!library || FT_New_Face(library, path.c_str(), 0, &face) != 0) return nullptr;
        return cairo_ft_font_face_create_for_ft_face(face, 0);
    };
    static cairo_font_face_t* const regular = open(render::kRegularFontFile);
    static cairo_font_face_t* const boldFace = open(render::kBoldFontFile);
    return bold ? boldFace : regular;
}

enum class Align { Left, Centre, Right };

// Draws one line of text with its baseline at y and with x as its left end, middle or right end.
// It leaves the font and size set on the context, which DrawLegend uses to measure the same words
// afterwards.
void Text(cairo_t* cr, const std::string& text, double x, double y, double size, Align align,
          bool bold = false) {
    if (cairo_font_face_t* face = UiFace(bold)) {
        cairo_set_font_face(cr, face);
    } else {
        cairo_select_font_face(cr, kFallbackFont, CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    double left = x;
    if (align == Align::Centre) left = x - extents.x_advance / 2.0;
    if (align == Align::Right) left = x - extents.x_advance;
    cairo_move_to(cr, left, y);
    cairo_show_text(cr, text.c_str());
}

// A step of 1, 2 or 5 times a power of ten that divides the scale into up to eight parts.
double ScaleStep(double top) {
    // Rounding up from an eighth of the scale keeps the parts at eight or fewer. A top of 147
    // gives 18.375 and a power of 10; 1 x 10 is too small and 2 x 10 fits, so the step is 20.
    // `top` must be above zero for the logarithm.
    const double rough = top / 8.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough) return factor * power;
    // Reached when the eighth is more than five times the power: 60 has power 10, 50 is too small,
    // and the step becomes 100.
    return 10.0 * power;
}

std::string Number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Heading(const RaceTally& tally) {
    return "Wins of each ball in " + std::to_string(tally.races) +
           (tally.races == 1 ? " race" : " races") + ", against a fair course";
}

std::string FairnessCaption(const RaceTally& tally) {
    const std::optional<WinFairness> fairness = TestWinFairness(tally);
    if (!fairness) return "No test of fairness before two balls have raced.";
    std::string caption = "Chi-square " + Number("%.2f", fairness->chiSquare) + " with " +
                          DegreesOfFreedomText(fairness->degreesOfFreedom) +
                          ": p = " + Number("%.3g", fairness->pValue);
    if (fairness->rough) caption += " (rough: a fair share below 5 wins)";
    return caption;
}

void DrawLegend(cairo_t* cr, double x, double y) {
    // Both lambdas move the captured `x` to the right, so the order of the calls below is the
    // order across the legend. Swatches are centred 5 pixels above the text's baseline `y`.
    const auto swatch = [&](Colour colour, double height) {
        SetColour(cr, colour);
        cairo_rectangle(cr, x, y - 5.0 - height / 2.0, 16.0, height);
        cairo_fill(cr);
        x += 22.0;
    };
    const auto label = [&](const std::string& text) {
        SetColour(cr, kInk);
        Text(cr, text, x, y, 12.0, Align::Left);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        x += extents.x_advance + 18.0;
    };
    swatch(kBar, 10.0);
    label("wins");
    swatch(kBarOutside, 10.0);
    label("wins outside the band");
    swatch(kFairLine, 2.5);
    label("fair share");
    swatch(kBand, 10.0);
    label("where a fair course puts a ball's wins 95 times in 100");
}

// One ball's bar, its fair share and its band.
struct Column {
    std::string label;
    double wins, fair;
    WinsBand band;
};

std::vector<Column> ColumnsOf(const RaceTally& tally) {
    std::vector<Column> columns;
    for (const auto& [index, ball] : tally.balls) {
        const std::string label =
            tally.balls.size() <= kMostNamedBalls ? ball.name : std::to_string(index);
        columns.push_back(
            {label, static_cast<double>(ball.wins), ball.FairWins(), FairWinsBand(ball)});
    }
    return columns;
}

// Where the bars stand: the plot's edges, its scale's step and the wins at its top.
struct Plot {
    double left, right, top, bottom;
    // `topWins` is a whole multiple of `step` and above zero, which YOf relies on when it divides.
    double step, topWins;

    // Cairo's y grows downwards, so more wins give a smaller y. With the plot from 96 to 476 and
    // 160 wins at the top, 80 wins lie at 476 - 380 x 0.5 = 286.
    [[nodiscard]] double YOf(double wins) const {
        return bottom - (bottom - top) * (wins / topWins);
    }
};

Plot PlotFor(const std::vector<Column>& columns, double width) {
    // Starting at 1 gives ScaleStep a number above zero even with no columns or no wins.
    double most = 1.0;
    // The band's upper end counts too, since a band can reach above the tallest bar and would
    // otherwise leave the plot.
    for (const Column& column : columns) most = std::max({most, column.wins, column.band.high});
    // Five per cent of headroom, then up to a whole step: 140 wins give 147, a step of 20 and a
    // top of 160.
    const double step = ScaleStep(most * 1.05);
    return {
        kLeft, width - kRight, kTop, kHeight - kBottom, step, std::ceil(most * 1.05 / step) * step};
}

void DrawScale(cairo_t* cr, const Plot& plot) {
    cairo_set_line_width(cr, 1.0);
    // Repeated adding of a fractional step can drift slightly, so half a step of slack keeps the
    // top line from being missed.
    for (double value = 0.0; value <= plot.topWins + plot.step / 2.0; value += plot.step) {
        const double y = std::round(plot.YOf(value)) + 0.5;
        SetColour(cr, kGrid);
        cairo_move_to(cr, plot.left, y);
        cairo_line_to(cr, plot.right, y);
        cairo_stroke(cr);
        SetColour(cr, kInk);
        Text(cr, Number("%.0f", value), plot.left - 8.0, y + 4.0, 11.0, Align::Right);
    }
    // Moving the origin into the left margin and turning it a quarter anticlockwise makes the word
    // read upwards. Without the restore, the columns drawn next would be moved and turned as well.
    cairo_save(cr);
    cairo_translate(cr, 18.0, (plot.top + plot.bottom) / 2.0);
    cairo_rotate(cr, -M_PI / 2.0);
    Text(cr, "wins", 0.0, 0.0, 12.0, Align::Centre);
    cairo_restore(cr);
}

// A column in its slot, `slot` wide around `centre`; its count shown when `counted`.
void DrawColumn(cairo_t* cr, const Plot& plot, const Column& column, double centre, double slot,
                bool counted) {
    const double bandWidth = slot * 0.8, barWidth = slot * 0.44;
    // Painted back to front: the band, the bar over it, then the fair-share line over both. In
    // another order the wide band would hide the narrower bar.
    SetColour(cr, kBand);
    cairo_rectangle(cr, centre - bandWidth / 2.0, plot.YOf(column.band.high), bandWidth,
                    plot.YOf(column.band.low) - plot.YOf(column.band.high));
    cairo_fill(cr);
    // Wins exactly at an end of the band count as within it.
    const bool outside = column.wins < column.band.low || column.wins > column.band.high;
    SetColour(cr, outside ? kBarOutside : kBar);
    cairo_rectangle(cr, centre - barWidth / 2.0, plot.YOf(column.wins), barWidth,
                    plot.bottom - plot.YOf(column.wins));
    cairo_fill(cr);
    SetColour(cr, kFairLine);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, centre - bandWidth / 2.0, plot.YOf(column.fair));
    cairo_line_to(cr, centre + bandWidth / 2.0, plot.YOf(column.fair));
    cairo_stroke(cr);
    SetColour(cr, kInk);
    // Three tenths of the slot, held between 7 and 12: a slot of 30 gives 9, while one of 14 gives
    // 4.2 and is raised to 7.
    const double labelSize = std::min(12.0, std::max(7.0, slot * 0.3));
    Text(cr, column.label, centre, plot.bottom + 18.0, labelSize, Align::Centre);
    if (!counted) return;
    // The count sits inside the top of its bar, clear of the fair-share line beside it; above a
    // bar too short to hold it.
    const bool inside = plot.bottom - plot.YOf(column.wins) > 20.0;
    // With 160 wins over 380 pixels, 8 wins make a bar of 19 pixels and the count goes above it in
    // ink; 9 make about 21 and it goes inside in white.
    SetColour(cr, inside ? Colour{1.0, 1.0, 1.0} : kInk);
    Text(cr, Number("%.0f", column.wins), centre,
         inside ? plot.YOf(column.wins) + 14.0 : plot.YOf(column.wins) - 5.0, 11.0, Align::Centre,
         inside);
}

void DrawBaseline(cairo_t* cr, const Plot& plot) {
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, plot.left, plot.bottom + 0.5);
    cairo_line_to(cr, plot.right, plot.bottom + 0.5);
    cairo_stroke(cr);
    Text(cr, "ball", (plot.left + plot.right) / 2.0, kHeight - 16.0, 12.0, Align::Centre);
}

void Draw(cairo_t* cr, const RaceTally& tally, double width) {
    SetColour(cr, {1.0, 1.0, 1.0});
    cairo_paint(cr);

    SetColour(cr, kInk);
    Text(cr, Heading(tally), kLeft, 30.0, 18.0, Align::Left, true);
    Text(cr, FairnessCaption(tally), kLeft, 52.0, 13.0, Align::Left);
    DrawLegend(cr, kLeft, 78.0);

    const std::vector<Column> columns = ColumnsOf(tally);
    const Plot plot = PlotFor(columns, width);
    DrawScale(cr, plot);
    // A tally without balls still needs a divisor above zero; the loop below then draws nothing.
    const double slot =
        (plot.right - plot.left) / static_cast<double>(std::max<size_t>(1, columns.size()));
    for (size_t i = 0; i < columns.size(); ++i)
        DrawColumn(cr, plot, columns[i], plot.left + slot * (static_cast<double>(i) + 0.5), slot,
                   columns.size() <= kMostNamedBalls);
    DrawBaseline(cr, plot);
}

}  // namespace

std::optional<ChartFormat> ChartFormatOf(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // std::tolower is not defined for negative char values, hence the unsigned parameter.
    // "wins.SVG" gives ".svg" and matches.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".svg") return ChartFormat::Svg;
    if (extension == ".png") return ChartFormat::Png;
    return std::nullopt;
}

std::string DrawReportChart(const RaceTally& tally, ChartFormat format) {
    const double width =
        std::max(kMinWidth, kLeft + kRight + kMinSlot * static_cast<double>(tally.balls.size()));
    // Declared ahead of the surface so that it is destroyed after it, as cairo writes into it
    // until the surface is finished.
    std::string bytes;
    if (format == ChartFormat::Svg) {
        Surface surface(cairo_svg_surface_create_for_stream(&AppendBytes, &bytes, width, kHeight),
                        &cairo_surface_destroy);
        // Pixels, not points, so the picture shows at the size a PNG of it has.
        cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
        Context cr(cairo_create(surface.get()), &cairo_destroy);
        Draw(cr.get(), tally, width);
        cr.reset();
        // Finishing the surface writes the rest of the document.
        cairo_surface_finish(surface.get());
        // Cairo keeps an error on the surface once one occurs, so a failed write shows here. The
        // empty string tells the caller that there is no picture.
        return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS ? bytes : "";
    }
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                               static_cast<int>(kHeight)),
                    &cairo_surface_destroy);
    Context cr(cairo_create(surface.get()), &cairo_destroy);
    Draw(cr.get(), tally, width);
    cr.reset();
    if (cairo_surface_write_to_png_stream(surface.get(), &AppendBytes, &bytes) !=
        CAIRO_STATUS_SUCCESS)
        return "";
    return bytes;
}
