/*
 * Wraps help text greedily, taking words between spaces and starting a new line when the next one
 * would not fit.
 */
#include "app/help_text.h"

namespace app {

std::string WrappedHelp(std::string_view help, std::string line, size_t column) {
  constexpr size_t kLineWidth = 79;
  std::string text;
  bool line_has_words = false;
  while (!help.empty()) {
    const size_t space = help.find(' ');
    const std::string_view word = help.substr(0, space);
    help.remove_prefix(space == std::string_view::npos ? help.size() : space + 1);
    // The 1 is the joining space: 70 + 1 + 8 = 79 still fits. A word too long for any line stays
    // whole, without a padding-only line before it.
    if (line_has_words && line.size() + 1 + word.size() > kLineWidth) {
      text += line + "\n";
      line.assign(column, ' ');
      line_has_words = false;
    }
    if (line_has_words) line += ' ';
    line += word;
    line_has_words = true;
  }
  return text + line + "\n";
}

}  // namespace app
