/*
 * Turns the words of content files into values the game works with: colours, sounds, waveforms and
 * pitches, and a level number into its file's name. The parsers answer nullopt for text they do
 * not know, which leaves the wording of the fault to their caller.
 */
#include "contentreader/ContentRules.h"

#include <charconv>
#include <cmath>
#include <string>

namespace content {

std::string LevelCourseFile(int number) {
    return "levels/Level" + std::to_string(number) + ".json";
}

std::optional<glm::vec4> ParseColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    glm::vec4 color(1.0f);
    for (int channel = 0; channel < 3; ++channel) {
        const char* first = text.data() + 1 + channel * 2;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        // from_chars stops at the first character that is no hex digit, so "1G" ends one short and
        // is refused. "#FF8000" gives 1, 128/255 (about 0.5) and 0.
        if (error != std::errc() || end != first + 2) return std::nullopt;
        color[channel] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

std::optional<Audio> ParseAudio(std::string_view text) {
    // A sound left out of this list cannot be named in content, even if AudioName has a name for
    // it.
    for (Audio sound : {Audio::Pop, Audio::Win, Audio::Lose, Audio::IncrementalUpgrade,
                        Audio::Clicked, Audio::Negative}) {
        if (AudioName(sound) == text) return sound;
    }
    return std::nullopt;
}

std::optional<audio::Waveform> ParseWaveform(std::string_view text) {
    if (text == "Sine") return audio::Waveform::Sine;
    if (text == "Square") return audio::Waveform::Square;
    if (text == "Triangle") return audio::Waveform::Triangle;
    if (text == "Saw") return audio::Waveform::Saw;
    return std::nullopt;
}

std::optional<float> ParseNote(std::string_view text) {
    // Semitones above C of each letter's note.
    constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // The length is tested first, so that text[0] and text[1] can be read.
    if (text.size() < 2 || text.size() > 3 || text[0] < 'A' || text[0] > 'G') return std::nullopt;
    int semitone = kLetters[text[0] - 'A'];
    size_t at = 1;
    if (text.size() == 3) {
        if (text[1] == '#') {
            ++semitone;
        } else if (text[1] == 'b') {
            --semitone;
        } else {
            return std::nullopt;
        }
        at = 2;
    }
    if (text[at] < '0' || text[at] > '8') return std::nullopt;
    const int octave = text[at] - '0';
    // Octaves begin at C and A lies 9 semitones above it, hence the -9. "C4" gives -9, about 261.6
    // Hz; "Cb4" has semitone -1 and gives -10, the pitch of B3, with no octave correction needed.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return static_cast<float>(440.0 * std::exp2(fromA4 / 12.0));
}

}  // namespace content
