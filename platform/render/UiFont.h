#pragma once

namespace render {

// The UI font's two faces, as the Debian package fonts-dejavu-core installs them.
inline constexpr const char* kDefaultFontFolder = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* kRegularFontFile = "DejaVuSans.ttf";
inline constexpr const char* kBoldFontFile = "DejaVuSans-Bold.ttf";

}  // namespace render
