#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The whole of a file as a test reads it back, byte for byte; empty when there is none.
inline std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
