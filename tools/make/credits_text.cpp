#include "tools/make/credits_text.h"

#include <sstream>

namespace tools {

namespace {

constexpr int kColumns = 80, kRows = 25;
constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kStartAttribute = 0x07;  // light grey on black

constexpr const char* kColourNames[16] = {"black",    "blue",         "green",      "cyan",
                                          "red",      "magenta",      "brown",      "lightgrey",
                                          "darkgrey", "lightblue",    "lightgreen", "lightcyan",
                                          "lightred", "lightmagenta", "yellow",     "white"};

int Colour(const std::string& name) {
  for (int i = 0; i < 16; ++i)
    if (name == kColourNames[i]) return i;
  return -1;
}

// The words of a {...} tag applied to `attribute`; false when they mean nothing.
bool ApplyTag(const std::string& tag, uint8_t& attribute, std::string& why) {
  std::istringstream words(tag);
  std::string first, on, second, extra;
  words >> first >> on >> second >> extra;
  if (first == "blink" && on.empty()) {
    attribute |= kBlinkBit;
    return true;
  }
  if (first == "steady" && on.empty()) {
    attribute &= ~kBlinkBit & 0xFF;
    return true;
  }
  const int foreground = Colour(first);
  if (foreground < 0) {
    why = "\"{" + tag + "}\": no such colour (black, blue, ... yellow, white) or blink, steady";
    return false;
  }
  int background = attribute >> 4 & 7;
  if (!on.empty()) {
    background = Colour(second);
    if (on != "on" || background < 0 || !extra.empty()) {
      why = "\"{" + tag + "}\": write {COLOUR} or {COLOUR on BACKGROUND}";
      return false;
    }
    if (background > 7) {
      why = "\"" + second + "\" cannot be a background; backgrounds are the first eight colours";
      return false;
    }
  }
  attribute = static_cast<uint8_t>((attribute & kBlinkBit) | background << 4 | foreground);
  return true;
}

}  // namespace

bool ParseCredits(const std::string& text, const std::string& file, CreditsCells& cells,
                  std::string& error) {
  for (size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = kStartAttribute;
  }
  auto fail = [&](int line, size_t column, const std::string& reason) {
    error = file + ":" + std::to_string(line) + ":" + std::to_string(column + 1) + ": " + reason;
    return false;
  };
  std::istringstream in(text);
  std::string line;
  uint8_t attribute = kStartAttribute;
  for (int row = 0; std::getline(in, line); ++row) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (row >= kRows) return fail(row + 1, 0, "the page has 25 rows; this line is the 26th");
    const int width = row == kRows - 1 ? kColumns - 1 : kColumns;
    int column = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (c == '{' && (i + 1 >= line.size() || line[i + 1] != '{')) {
        const size_t close = line.find('}', i);
        if (close == std::string::npos) return fail(row + 1, i, "a \"{\" without its \"}\"");
        std::string why;
        if (!ApplyTag(line.substr(i + 1, close - i - 1), attribute, why))
          return fail(row + 1, i, why);
        i = close;
        continue;
      }
      if (c == '{') ++i;
      if (c < 32 || c > 126)
        return fail(row + 1, i, "only printable ASCII characters show on the page");
      if (column >= width)
        return fail(
            row + 1, i,
            "the line is longer than " + std::to_string(width) + " characters" +
                (row == kRows - 1 ? " (the last row's last cell would scroll the page)" : ""));
      cells[(row * kColumns + column) * 2] = c;
      cells[(row * kColumns + column) * 2 + 1] = attribute;
      ++column;
    }
  }
  return true;
}

}  // namespace tools
