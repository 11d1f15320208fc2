#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Little-endian bytes of a recording, written and read the same on every machine. The reader
// never reads past its end: a read beyond it fails, answers 0, and leaves the reader failed.
namespace replay {

class ByteWriter {
public:
    explicit ByteWriter(std::string& out) : out_(out) {}

    void U8(uint8_t value) { out_.push_back(static_cast<char>(value)); }
    // A number's bytes go in with one append: a recording writes some hundred a physics step.
    void U16(uint16_t value) {
        const char bytes[2] = {static_cast<char>(value), static_cast<char>(value >> 8)};
        out_.append(bytes, sizeof(bytes));
    }
    void U32(uint32_t value) {
        const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8),
                               static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
        out_.append(bytes, sizeof(bytes));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value) { U32(std::bit_cast<uint32_t>(value)); }
    // Its length in two bytes, then its bytes; a longer text is cut to what two bytes count.
    void Text(std::string_view text) {
        text = text.substr(0, 0xffff);
        U16(static_cast<uint16_t>(text.size()));
        out_.append(text.data(), text.size());
    }
    void Raw(std::string_view bytes) { out_.append(bytes.data(), bytes.size()); }

private:
    std::string& out_;
};

// The same bytes as ByteWriter's, written into room already made for them: a record of a size
// known beforehand (a recording's sample, at every physics step) goes in without a check or a
// call a number. The room must hold every byte written.
class ByteFiller {
public:
    explicit ByteFiller(char* at) : at_(at) {}

    void U16(uint16_t value) {
        at_[0] = static_cast<char>(value);
        at_[1] = static_cast<char>(value >> 8);
        at_ += 2;
    }
    void U32(uint32_t value) {
        at_[0] = static_cast<char>(value);
        at_[1] = static_cast<char>(value >> 8);
        at_[2] = static_cast<char>(value >> 16);
        at_[3] = static_cast<char>(value >> 24);
        at_ += 4;
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value) { U32(std::bit_cast<uint32_t>(value)); }
    // Where the next byte goes.
    [[nodiscard]] const char* At() const { return at_; }

private:
    char* at_;
};

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] size_t Left() const { return bytes_.size() - at_; }

    uint8_t U8() {
        if (!Have(1)) return 0;
        return static_cast<uint8_t>(bytes_[at_++]);
    }
    uint16_t U16() {
        const uint16_t low = U8();
        return static_cast<uint16_t>(low | (static_cast<uint16_t>(U8()) << 8));
    }
    uint32_t U32() {
        const uint32_t low = U16();
        return low | (static_cast<uint32_t>(U16()) << 16);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }
    std::string Text() {
        const uint16_t size = U16();
        if (!Have(size)) return {};
        std::string text(bytes_.substr(at_, size));
        at_ += size;
        return text;
    }
    std::string_view Raw(size_t size) {
        if (!Have(size)) return {};
        const std::string_view raw = bytes_.substr(at_, size);
        at_ += size;
        return raw;
    }

private:
    bool Have(size_t size) {
        if (failed_ || Left() < size) {
            failed_ = true;
            return false;
        }
        return true;
    }

    std::string_view bytes_;
    size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace replay
