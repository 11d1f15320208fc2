// Draws the game's icons: the first ball of the roster as a race shows it, at every size the
// desktop's hicolor theme asks for, into DIR/<size>x<size>/apps/ballrace.png. With --check it
// draws them again and compares them with the pictures in DIR instead, so that a change of the
// ball's look or colour cannot leave the committed icons behind. tools/make-icons.sh runs it.
//
//   make_icons CONTENT_DIR ICON_DIR [--check]

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "contentreader/ContentRules.h"
#include "contentreader/GameContent.h"
#include "platform/render/gl/BallPortrait.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/window/Window.h"

namespace {

constexpr std::array kSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
// Drivers may round a shade differently; a changed look moves far more than this.
constexpr int kChannelTolerance = 3;

std::filesystem::path IconFile(const std::filesystem::path& folder, int size) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    return folder / square / "apps" / "ballrace.png";
}

// Empty when the two pictures agree; else what differs.
std::string Compare(const render::Pixels& drawn, const std::filesystem::path& file) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!data) return "cannot be read";
    std::string difference;
    if (width != drawn.size.x || height != drawn.size.y) {
        difference = "is " + std::to_string(width) + " x " + std::to_string(height);
    } else {
        int worst = 0;
        for (size_t i = 0; i < drawn.rgba.size(); ++i)
            worst = std::max(worst,
                             std::abs(static_cast<int>(data[i]) - static_cast<int>(drawn.rgba[i])));
        if (worst > kChannelTolerance)
            difference = "differs from the ball drawn now by up to " + std::to_string(worst);
    }
    stbi_image_free(data);
    return difference;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (argc == 4 && std::string(argv[3]) != "--check") || argc > 4) {
        std::cerr << "usage: make_icons CONTENT_DIR ICON_DIR [--check]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    const bool check = argc == 4;
    auto content = LoadGameContent(argv[1]);
    if (!content) {
        std::cerr << "error: " << content.ErrorMessage() << "\n";
        return 2;
    }
    const auto color = content::ParseColor(content->roster.ballDataCollection.front().color);
    std::string error;
    const auto window = window::Window::Open(window::WindowSettings{}, error);
    if (!window) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    int failures = 0;
    for (const int size : kSizes) {
        const auto portrait =
            render::DrawBallPortrait(color.value_or(glm::vec4(1.0f)), size, {}, error);
        if (!portrait) {
            std::cerr << "error: " << error << "\n";
            return 1;
        }
        const std::filesystem::path file = IconFile(folder, size);
        if (check) {
            if (const std::string difference = Compare(*portrait, file); !difference.empty()) {
                std::cerr << file.string() << " " << difference << "\n";
                ++failures;
            }
            continue;
        }
        std::filesystem::create_directories(file.parent_path());
        if (!render::SavePng(*portrait, file.string(), error)) {
            std::cerr << "error: " << error << "\n";
            return 1;
        }
        std::cout << file.string() << "\n";
    }
    if (failures > 0)
        std::cerr << "the icons are not the ball the game draws now: run tools/make-icons.sh\n";
    return failures > 0 ? 1 : 0;
}
