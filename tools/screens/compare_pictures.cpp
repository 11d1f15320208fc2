// Compares pictures of the game with the ones they should match, pixel by pixel: each PNG of
// the pictures' folder against the one of that name in the reference folder. A picture matches
// when both are the same size, its mean difference stays within a small tolerance and only a
// few pixels differ by more than a shade (a shadow's edge moved by a texel, say); a missing or
// unreadable picture fails. One line per picture, with its largest and mean difference (in
// 1/255 of a channel, the largest of the three) and its share of pixels differing by more
// than a shade. Exit code 0 when every picture matches, 1 when one does not, 2 on bad usage.
//
//   compare_pictures REFERENCE_DIR PICTURES_DIR
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Within these a picture looks the same to a player.
constexpr double kMeanTolerance = 0.5;
constexpr int kShade = 16;
constexpr double kShareOverShade = 0.002;

struct Image {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
};

bool Read(const std::filesystem::path& path, Image& image) {
    int channels = 0;
    image.pixels.reset(stbi_load(path.c_str(), &image.width, &image.height, &channels, 3));
    return image.pixels != nullptr;
}

struct Difference {
    int largest = 0;
    double mean = 0.0;
    double shareOverShade = 0.0;
};

Difference Compare(const Image& a, const Image& b) {
    Difference d;
    const size_t count = static_cast<size_t>(a.width) * static_cast<size_t>(a.height);
    size_t overShade = 0;
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        int pixel = 0;
        for (size_t c = 0; c < 3; ++c)
            pixel =
                std::max(pixel, std::abs(a.pixels.get()[3 * i + c] - b.pixels.get()[3 * i + c]));
        d.largest = std::max(d.largest, pixel);
        sum += pixel;
        if (pixel > kShade) ++overShade;
    }
    d.mean = count ? sum / static_cast<double>(count) : 0.0;
    d.shareOverShade = count ? static_cast<double>(overShade) / static_cast<double>(count) : 0.0;
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: compare_pictures REFERENCE_DIR PICTURES_DIR\n");
        return 2;
    }
    const std::filesystem::path reference = argv[1], pictures = argv[2];
    std::error_code error;
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(pictures, error))
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename());
    if (error || names.empty()) {
        std::fprintf(stderr, "error: no PNG pictures in %s\n", pictures.c_str());
        return 2;
    }
    std::sort(names.begin(), names.end());
    bool allMatch = true;
    for (const std::filesystem::path& name : names) {
        Image want, got;
        if (!Read(pictures / name, got)) {
            std::printf("%-24s FAIL: %s does not read\n", name.c_str(), (pictures / name).c_str());
            allMatch = false;
            continue;
        }
        if (!Read(reference / name, want)) {
            std::printf("%-24s FAIL: %s is missing or does not read\n", name.c_str(),
                        (reference / name).c_str());
            allMatch = false;
            continue;
        }
        if (want.width != got.width || want.height != got.height) {
            std::printf("%-24s FAIL: %d x %d, not %d x %d\n", name.c_str(), got.width, got.height,
                        want.width, want.height);
            allMatch = false;
            continue;
        }
        const Difference d = Compare(want, got);
        const bool match = d.mean <= kMeanTolerance && d.shareOverShade <= kShareOverShade;
        allMatch = allMatch && match;
        std::printf("%-24s %s: largest %3d, mean %.3f, over %d: %.3f %%\n", name.c_str(),
                    match ? "match" : "FAIL", d.largest, d.mean, kShade, 100.0 * d.shareOverShade);
    }
    std::printf("tolerance: mean <= %.2f and at most %.1f %% of pixels over %d (of 255)\n",
                kMeanTolerance, 100.0 * kShareOverShade, kShade);
    return allMatch ? 0 : 1;
}
