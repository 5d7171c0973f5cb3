/*
 * Loads a PSF1 font, gzipped or plain, into glyph rows and a map from code points to glyph
 * numbers. LoadPsf1 checks the header, copies the rows and fills the map from the font's Unicode
 * table, or one to one when there is none. Glyph then turns a code point into a pointer to its
 * rows, or null if it is unmapped.
 */
#include "tools/psf/psf_font.h"

#include <zlib.h>

namespace tools {

namespace {

constexpr uint8_t kMagic0 = 0x36;
constexpr uint8_t kMagic1 = 0x04;
constexpr uint8_t kMode512Glyphs = 0x01;
constexpr uint8_t kModeHasUnicodeTable = 0x02;
constexpr uint16_t kSequenceStart = 0xFFFE;
constexpr uint16_t kGlyphEnd = 0xFFFF;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files too
  if (!file) return false;
  uint8_t chunk[4096];
  int n;
  while ((n = gzread(file, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  // gzread gives 0 at the end of the data and a negative value on an error.
  const bool ok = n == 0;
  gzclose(file);
  return ok;
}

// Each glyph's entry: 16-bit code points, then optional sequences, closed by FFFFh.
bool ReadUnicodeTable(const std::vector<uint8_t>& bytes, size_t at, PsfFont& font) {
  for (int glyph = 0; glyph < font.GlyphCount(); ++glyph) {
    bool in_sequence = false;
    for (;;) {
      if (at + 2 > bytes.size()) return false;
      const uint16_t value = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
      at += 2;
      if (value == kGlyphEnd) break;
      if (value == kSequenceStart) in_sequence = true;
      // The first glyph to claim a code point keeps it. Sequences are read past, up to the glyph's
      // end mark, without being mapped.
      if (!in_sequence) font.glyph_of_code_point.try_emplace(value, glyph);
    }
  }
  return true;
}

}  // namespace

const uint8_t* PsfFont::Glyph(char32_t code_point) const {
  const auto found = glyph_of_code_point.find(code_point);
  if (found == glyph_of_code_point.end()) return nullptr;
  return glyph_rows.data() + static_cast<size_t>(found->second) * height;
}

bool LoadPsf1(const std::string& path, PsfFont& font, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    error = "cannot read " + path;
    return false;
  }
  if (bytes.size() < 4 || bytes[0] != kMagic0 || bytes[1] != kMagic1) {
    error = path + " is not a PSF1 font";
    return false;
  }
  const uint8_t mode = bytes[2];
  font.height = bytes[3];
  const size_t glyph_count = (mode & kMode512Glyphs) ? 512 : 256;
  // One byte per row: 256 glyphs of height 16 take 4096 bytes, so the file needs at least 4100.
  const size_t glyph_bytes = glyph_count * font.height;
  if (font.height == 0 || bytes.size() < 4 + glyph_bytes) {
    error = path + " is cut short";
    return false;
  }
  font.glyph_rows.assign(bytes.begin() + 4, bytes.begin() + 4 + glyph_bytes);
  // try_emplace keeps entries it finds, so without this a reused font would hold on to its earlier
  // mapping.
  font.glyph_of_code_point.clear();
  if (!(mode & kModeHasUnicodeTable)) {
    for (size_t g = 0; g < glyph_count; ++g) font.glyph_of_code_point[g] = static_cast<int>(g);
  } else if (!ReadUnicodeTable(bytes, 4 + glyph_bytes, font)) {
    error = path + " has a cut-short Unicode table";
    return false;
  }
  return true;
}

}  // namespace tools
