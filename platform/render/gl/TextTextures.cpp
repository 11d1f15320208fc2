/*
 * Keeps a white texture for each label between frames and renders it again when something that
 * shapes it has changed. For looks the label up by address, compares the stored copy of its
 * inputs, and on a difference fetches a font and has Render upload a new texture. Opened fonts are
 * kept until the destructor. EndFrame must come after the frame's lookups and after the textures
 * have been drawn, since it deletes those of labels not asked for.
 */
#include "platform/render/gl/TextTextures.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace render {

namespace {

const char* FaceFile(ui::FontStyle style) {
    return style == ui::FontStyle::Bold ? kBoldFontFile : kRegularFontFile;
}

int WrappedAlign(ui::TextAlignment alignment) {
    switch (alignment) {
        case ui::TextAlignment::UpperLeft:
        case ui::TextAlignment::MiddleLeft:
        case ui::TextAlignment::LowerLeft:
            return TTF_WRAPPED_ALIGN_LEFT;
        case ui::TextAlignment::UpperRight:
        case ui::TextAlignment::MiddleRight:
        case ui::TextAlignment::LowerRight:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_CENTER;
    }
}

// Clears the record too, so freeing it again does nothing.
void Free(TextTextures::Rendered& rendered) {
    if (rendered.texture) glDeleteTextures(1, &rendered.texture);
    rendered = {};
}

}  // namespace

TextTextures::TextTextures(std::string fontFolder, engine::Log& log)
    : fontFolder_(std::move(fontFolder)), log_(log) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_)
        log_.Write(std::string("[render] no text: the font library did not start: ") +
                   TTF_GetError());
}

// The textures need the GL context still current, and the fonts must close before TTF_Quit shuts
// the library down.
TextTextures::~TextTextures() {
    for (auto& [text, entry] : entries_) Free(entry.rendered);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

// A failed open is stored as null just like a success, so a missing file is tried once per style
// and size, not each frame, and logged once in all.
TTF_Font* TextTextures::Font(ui::FontStyle style, int pixelSize) {
    const auto key = std::pair{style, pixelSize};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (ttfReady_) {
        const std::string path = fontFolder_ + "/" + FaceFile(style);
        font = TTF_OpenFont(path.c_str(), pixelSize);
        if (!font && !reportedMissingFont_) {
            reportedMissingFont_ = true;
            log_.Write("[render] no text: cannot open the font " + path + ": " + TTF_GetError());
        }
        if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    fonts_[key] = font;
    return font;
}

TextTextures::Rendered TextTextures::Render(const ui::Text& text, TTF_Font& font) const {
    TTF_SetFontWrappedAlign(&font, WrappedAlign(text.Alignment()));
    // Wrapped with no width: lines break only where the text has a line break.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(&font, text.GetText().c_str(),
                                                          SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) return {};
    Rendered rendered;
    rendered.size = {surface->w, surface->h};
    glGenTextures(1, &rendered.texture);
    glBindTexture(GL_TEXTURE_2D, rendered.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The pitch is in bytes and GL wants pixels: a 10-pixel row padded to 48 bytes gives 12.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / 4);
    // 32-bit ARGB words, which lie in memory as B, G, R, A on this little-endian machine.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, surface->w, surface->h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 surface->pixels);
    // This is context-wide state; left set, it would give later uploads the wrong row stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(surface);
    return rendered;
}

const TextTextures::Rendered* TextTextures::For(const ui::Text& text, int pixelSize) {
    if (text.GetText().empty() || pixelSize <= 0) return nullptr;
    // Clamped before the comparison, so that requests for 600 and 700 both match an entry of 512.
    pixelSize = std::min(pixelSize, 512);
    Entry& entry = entries_[&text];
    // A label freed and another made at its address is a new label.
    const bool same = entry.owner == &text && entry.text == text.GetText() &&
                      entry.pixelSize == pixelSize && entry.style == text.Style() &&
                      entry.alignment == text.Alignment();
    if (!same) {
        // The inputs below are recorded whether or not a render succeeds, so a failure is not
        // repeated until one of them changes.
        Free(entry.rendered);
        entry.owner = engine::Ref<const ui::Text>(&text);
        entry.text = text.GetText();
        entry.pixelSize = pixelSize;
        entry.style = text.Style();
        entry.alignment = text.Alignment();
        if (TTF_Font* font = Font(text.Style(), pixelSize)) {
            entry.rendered = Render(text, *font);
            ++renders_;
        }
    }
    entry.drawn = true;
    // Points into the map, whose entries stay put when others are added; EndFrame may erase this
    // one.
    return entry.rendered.texture ? &entry.rendered : nullptr;
}

void TextTextures::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.drawn || it->second.owner == nullptr) {
            Free(it->second.rendered);
            it = entries_.erase(it);
        } else {
            // To be kept, a label must be asked for again next frame, when For sets this back.
            it->second.drawn = false;
            ++it;
        }
    }
}

}  // namespace render
