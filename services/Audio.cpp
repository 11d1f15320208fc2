/*
 * Turns a sound into its name for messages, falling back to its number.
 */
#include "services/Audio.h"

std::string AudioName(Audio sound) {
    switch (sound) {
        case Audio::Pop:
            return "Pop";
        case Audio::Win:
            return "Win";
        case Audio::Lose:
            return "Lose";
        case Audio::IncrementalUpgrade:
            return "IncrementalUpgrade";
        case Audio::Clicked:
            return "Clicked";
        case Audio::Negative:
            return "Negative";
    }
    // Reached only by values without a case, such as one cast from 9, which gives "9".
    return std::to_string(static_cast<int32_t>(sound));
}
