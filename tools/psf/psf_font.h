// PSF1 console bitmap fonts, as Debian ships them (gzip-compressed, with a Unicode table).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tools {

struct PsfFont {
  int height = 0;  // rows per glyph; every glyph is 8 pixels wide, one byte per row
  std::vector<uint8_t> glyph_rows;  // glyph_count x height bytes, top row first, bit 7 leftmost
  std::unordered_map<char32_t, int> glyph_of_code_point;

  int GlyphCount() const { return height ? static_cast<int>(glyph_rows.size()) / height : 0; }
  // The glyph's rows, or null when the font has none for the code point.
  const uint8_t* Glyph(char32_t code_point) const;
};

// Reads a PSF1 file (gzip-compressed or plain). On failure returns false and says why.
bool LoadPsf1(const std::string& path, PsfFont& font, std::string& error);

}  // namespace tools
