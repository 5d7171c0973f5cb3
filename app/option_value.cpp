/*
 * Checks option values by kind and words the reasons for refusing them, for any program's option
 * table. CheckPlainValue parses or matches the text, and its reasons leave out the option's name,
 * which ParseArguments puts in front. RepeatedOptions separately remembers what one command line
 * has already given.
 */
#include "app/option_value.h"

#include <charconv>

namespace app {

namespace {

// The whole text must be digits: from_chars takes no plus sign or leading space, the end check
// refuses "12x", and 4294967296 fails as too large for 32 bits. `out` changes only on success.
bool ParseWholeNumber(std::string_view text, uint32_t low, uint32_t high, uint32_t& out) {
  uint32_t value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc{} || end != text.data() + text.size() || text.empty() || value < low ||
      value > high) {
    return false;
  }
  out = value;
  return true;
}

std::string ChoiceList(std::span<const std::string_view> choices) {
  std::string list;
  for (size_t i = 0; i < choices.size(); ++i) {
    // Three choices read "nuked, dosbox or mame".
    if (i > 0) list += i + 1 == choices.size() ? " or " : ", ";
    list += choices[i];
  }
  return list;
}

}  // namespace

std::string WholeNumberRange(uint32_t low, uint32_t high) {
  return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

bool CheckPlainValue(ValueKind kind, uint32_t low, uint32_t high,
                     std::span<const std::string_view> choices, std::string_view text,
                     uint32_t& number, std::string& why) {
  switch (kind) {
    case ValueKind::kWholeNumber:
      if (ParseWholeNumber(text, low, high, number)) return true;
      why = "needs " + WholeNumberRange(low, high);
      return false;
    case ValueKind::kText:
      if (!text.empty()) return true;
      why = "needs a non-empty value";
      return false;
    case ValueKind::kChoice:
      for (size_t i = 0; i < choices.size(); ++i) {
        if (text == choices[i]) {
          number = static_cast<uint32_t>(i);
          return true;
        }
      }
      why = "needs " + ChoiceList(choices);
      return false;
    case ValueKind::kVideoQuality:
      // "lossless" is accepted before any parsing, so `number` keeps its earlier value.
      if (text == "lossless" || ParseWholeNumber(text, low, high, number)) return true;
      why = "needs lossless or " + WholeNumberRange(low, high);
      return false;
    case ValueKind::kNone:
    // Passed unread; a table with key scripts must parse them itself, as vgashow's CheckValue
    // does.
    case ValueKind::kKeys:
      return true;
  }
  return false;
}

bool RepeatedOptions::Take(std::string_view name, std::string_view value, std::string& error) {
  for (const auto& [earlier, earlier_value] : given_) {
    if (earlier != name) continue;
    error = std::string(name) + " is given twice (" + std::string(earlier_value) + " and " +
            std::string(value) + "); give it once";
    return false;
  }
  // Stores views, not copies, and only for a first use.
  given_.emplace_back(name, value);
  return true;
}

}  // namespace app
