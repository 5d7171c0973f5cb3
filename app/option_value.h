// What every program's table of options shares (vgashow's app/option_table.h, vgashow-make's
// app/make_command_line.cpp): the row of an option, the checks its value passes by its kind,
// and the one loop that reads a command line against a table, so that each program takes its
// arguments and says a bad one alike.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/key_script.h"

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

// A value that has passed its kind's checks.
struct OptionValue {
  std::string_view text;
  // The number for a whole number, the chosen entry's index for a choice.
  uint32_t number = 0;
  frontends::KeyScript keys;
};

// One option of a program whose settings are a `Target`. A row may leave out `in_page`.
template <typename Target>
struct OptionRow {
  using Apply = void (*)(const OptionValue& value, Target& target);
  // The default as --help shows it after the help, in brackets, read from where it is defined.
  using ShownDefault = std::string (*)();

  constexpr OptionRow(std::string_view name, std::string_view value_name, ValueKind kind,
                      uint32_t low, uint32_t high, std::span<const std::string_view> choices,
                      std::string_view help, bool in_page, Apply apply,
                      ShownDefault shown_default = nullptr)
      : name(name),
        value_name(value_name),
        kind(kind),
        low(low),
        high(high),
        choices(choices),
        help(help),
        in_page(in_page),
        apply(apply),
        shown_default(shown_default) {}
  constexpr OptionRow(std::string_view name, std::string_view value_name, ValueKind kind,
                      uint32_t low, uint32_t high, std::span<const std::string_view> choices,
                      std::string_view help, Apply apply, ShownDefault shown_default = nullptr)
      : OptionRow(name, value_name, kind, low, high, choices, help, false, apply, shown_default) {}

  // The command line puts "--" before it, or "-" before a one-letter name; the page's query
  // takes it as it is.
  std::string_view name;
  // How --help names the value (FILE, DIR, N); empty for an option that takes none. A choice's
  // value is its choices joined by '|', which the bash completion offers.
  std::string_view value_name;
  ValueKind kind;
  uint32_t low;
  uint32_t high;
  std::span<const std::string_view> choices;
  std::string_view help;
  // The page takes it as a query parameter too.
  bool in_page;
  Apply apply;
  ShownDefault shown_default;

  // As the command line spells it: "--title", "-o".
  std::string Spelled() const { return (name.size() == 1 ? "-" : "--") + std::string(name); }
  // The help with its default, as --help shows it.
  std::string FullHelp() const {
    return shown_default ? std::string(help) + " (" + shown_default() + ")" : std::string(help);
  }
};

// The row `spelled` names as the command line spells it; null for none.
template <typename Target>
const OptionRow<Target>* FindSpelled(std::span<const OptionRow<Target>> options,
                                     std::string_view spelled) {
  for (const OptionRow<Target>& option : options) {
    if (option.Spelled() == spelled) return &option;
  }
  return nullptr;
}

// The options with a value given so far on one command line.
class RepeatedOptions {
 public:
  // False, with `error` naming the option and both values, when `name` was given before.
  // The views must outlive this.
  bool Take(std::string_view name, std::string_view value, std::string& error);

 private:
  std::vector<std::pair<std::string_view, std::string_view>> given_;
};

// Checks a value and, when it passes, applies it: false with `why` (not naming the option).
template <typename Target>
using ApplyValue = bool (*)(const OptionRow<Target>& option, std::string_view text, Target& target,
                            std::string& why);

// The one argument loop. Options come as "--name value", "--name=value" or "-n value". False,
// with `error` set to one line naming the option, for an unknown option, a value given to one
// that takes none, a missing value, a separate value that is itself an option (a forgotten
// value must not swallow the next option as a file name), a value given twice (a second would
// silently take the first one's place), or a value `apply` refuses.
template <typename Target>
bool ParseArguments(std::span<const std::string_view> arguments,
                    std::span<const OptionRow<Target>> options, ApplyValue<Target> apply,
                    Target& target, std::string& error) {
  RepeatedOptions given;
  const auto split = [](std::string_view argument) {
    return argument.starts_with("--") ? argument.find('=') : std::string_view::npos;
  };
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    const size_t equals = split(argument);
    const std::string_view name = argument.substr(0, equals);
    const OptionRow<Target>* option = FindSpelled(options, name);
    if (!option) {
      error = "unknown option " + std::string(argument) + "; try --help";
      return false;
    }
    std::string_view value;
    if (option->value_name.empty()) {
      if (equals != std::string_view::npos) {
        error = std::string(name) + " takes no value";
        return false;
      }
    } else if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (index + 1 < arguments.size()) {
      value = arguments[++index];
      if (value.starts_with("--") || FindSpelled(options, value.substr(0, split(value)))) {
        error = std::string(name) + " needs a value " + std::string(option->value_name) +
                " before " + std::string(value);
        if (name.starts_with("--")) {
          error +=
              " (write " + std::string(name) + "=" + std::string(value) + " to mean that name)";
        }
        return false;
      }
    } else {
      error = std::string(name) + " needs a value " + std::string(option->value_name);
      return false;
    }
    if (!option->value_name.empty() && !given.Take(name, value, error)) return false;
    std::string why;
    if (!apply(*option, value, target, why)) {
      error = std::string(name) + " " + std::string(value) + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace app
