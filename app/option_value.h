// The checks an option's value passes by its kind, shared by every program's table of options
// (vgashow's app/option_table.h, vgashow-make's), so that each says a bad value alike.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace app {

enum class ValueKind {
  kNone,
  kWholeNumber,
  kText,
  kChoice,
  kKeys,
  kVideoQuality,
};

// For the kinds every program has: none, a whole number from `low` to `high`, non-empty text,
// one of `choices` (its index in `number`). False, with `why` saying what the value needs
// (without naming the option), when `text` fails them.
bool CheckPlainValue(ValueKind kind, uint32_t low, uint32_t high,
                     std::span<const std::string_view> choices, std::string_view text,
                     uint32_t& number, std::string& why);

// "a whole number from LOW to HIGH"
std::string WholeNumberRange(uint32_t low, uint32_t high);

}  // namespace app
