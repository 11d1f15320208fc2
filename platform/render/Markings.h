#pragma once

namespace engine {

class Engine;

// Whether what carries a marking shows it: a ball, and every picture of one, then bears its
// number and a pattern of its own over its colour, for players who cannot tell the colours
// apart. One per engine, kept as an engine service and made on first use; off until switched
// on. The renderers read it at every frame.
class Markings {
public:
    // The largest number a marking shows; a larger one shows no marking.
    static constexpr int kLargestNumber = 99;
    // How many patterns there are: the number picks one in turn.
    static constexpr int kPatterns = 4;

    [[nodiscard]] static Markings& Of(Engine& engine);

    [[nodiscard]] bool Shown() const { return shown_; }
    void SetShown(bool shown) { shown_ = shown; }

    // The marking a renderer draws for a thing marked `number`: the number when markings are
    // shown and it can be shown, else 0, which draws none.
    [[nodiscard]] int Drawn(int number) const {
        return shown_ && number > 0 && number <= kLargestNumber ? number : 0;
    }

private:
    bool shown_ = false;
};

}  // namespace engine
