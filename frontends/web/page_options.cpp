/*
 * Turns the page's query string into PageOptions and the options back into JSON for the page.
 * ParsePageQuery cuts the query into parameters, decodes each name and value, and hands them to
 * ApplyParameter, which picks the parser and range for that name. The first failure ends parsing
 * with a message in `error`, and parameters before it stay applied. PageOptionsJson reads the
 * finished options and uses the same core table for its names.
 */
#include "frontends/web/page_options.h"

#include <array>
#include <charconv>
#include <utility>

namespace frontends {

namespace {

constexpr std::array<std::pair<std::string_view, pc::OplCore>, 3> kCores{
    {{"nuked", pc::OplCore::kNuked},
     {"dosbox", pc::OplCore::kDosBox},
     {"mame", pc::OplCore::kMame}}};

// Returns -1 for a character that is no hex digit, which Decoded takes as a broken escape.
int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// Form encoding: %XX escapes and '+' for a space. False for a broken escape.
bool Decoded(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] != '%') {
      out += text[i];
    } else {
      // Both digits must lie inside the text: "%4" has size 2, so 0 + 2 >= 2 refuses it, while
      // "%41" passes and gives 4 * 16 + 1 = 65, 'A'.
      if (i + 2 >= text.size()) return false;
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return false;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    }
  }
  return true;
}

// Takes the number only if the whole text is digits and the value is within low and high, both
// included. "12x" fails because parsing ends early, and 4294967296 because it overflows 32 bits.
// `out` is left alone on failure.
bool ParseNumber(std::string_view text, uint32_t low, uint32_t high, uint32_t& out) {
  uint32_t value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc{} || end != text.data() + text.size() || text.empty() || value < low ||
      value > high) {
    return false;
  }
  out = value;
  return true;
}

// A flag is set by its name alone. "headless=" passes too, as its value is empty, but "headless=0"
// is an error and does not switch the flag off.
bool ApplyFlag(std::string_view name, std::string_view value, bool& flag, std::string& error) {
  if (!value.empty()) {
    error = "the page parameter " + std::string(name) + " takes no value";
    return false;
  }
  flag = true;
  return true;
}

bool ApplyNumber(std::string_view name, std::string_view value, uint32_t low, uint32_t high,
                 uint32_t& out, std::string& error) {
  if (ParseNumber(value, low, high, out)) return true;
  error = "the page parameter " + std::string(name) + " needs a whole number from " +
          std::to_string(low) + " to " + std::to_string(high);
  return false;
}

bool ApplyCore(std::string_view value, pc::OplCore& core, std::string& error) {
  for (const auto& [name, each] : kCores) {
    if (value == name) {
      core = each;
      return true;
    }
  }
  error = "the page parameter opl needs nuked, dosbox or mame";
  return false;
}

bool ApplyParameter(std::string_view name, std::string_view value, PageOptions& options,
                    std::string& error) {
  if (name == "headless") return ApplyFlag(name, value, options.headless, error);
  if (name == "no-sound") {
    // The parameter turns an option off, so ApplyFlag fills a local that serves only to check for
    // a value.
    bool silent = false;
    if (!ApplyFlag(name, value, silent, error)) return false;
    options.sound = false;
    return true;
  }
  if (name == "fps")
    return ApplyNumber(name, value, 0, 100000, options.run.frames_per_second, error);
  if (name == "rate") return ApplyNumber(name, value, 8000, 192000, options.rate_hz, error);
  if (name == "seed") {
    // The seed is optional, so it is parsed into a plain number first and stored only when valid;
    // without the parameter it stays unset and appears as null in the JSON.
    uint32_t seed = 0;
    if (!ApplyNumber(name, value, 0, UINT32_MAX, seed, error)) return false;
    options.seed = seed;
    return true;
  }
  if (name == "opl") return ApplyCore(value, options.opl_core, error);
  if (name == "keys") {
    if (!ParseKeyScript(value, options.run.keys, error)) {
      error = "the page parameter keys: " + error;
      return false;
    }
    // The decoded text is kept beside the parsed script, because PageOptionsJson writes the text
    // back.
    options.keys_text = value;
    return true;
  }
  error = "unknown page parameter \"" + std::string(name) +
          "\"; the page takes seed, fps, keys, opl, rate, no-sound and headless";
  return false;
}

std::string_view CoreName(pc::OplCore core) {
  for (const auto& [name, each] : kCores) {
    if (each == core) return name;
  }
  return "nuked";
}

}  // namespace

// With "?fps=70&headless" the '?' goes first, then "fps=70" is cut at position 6 and seven
// characters are removed. The rest has no '&', so `end` becomes its size and the loop finishes
// after it.
bool ParsePageQuery(std::string_view query, PageOptions& options, std::string& error) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  while (!query.empty()) {
    const size_t end = std::min(query.find('&'), query.size());
    const std::string_view parameter = query.substr(0, end);
    query.remove_prefix(std::min(end + 1, query.size()));
    if (parameter.empty()) continue;
    const size_t equals = std::min(parameter.find('='), parameter.size());
    std::string name;
    std::string value;
    // Decoding comes after the cuts at '&' and '=', so that %26 and %3D can stand inside a value.
    // Only the first '=' separates; later ones belong to the value.
    if (!Decoded(parameter.substr(0, equals), name) ||
        !Decoded(parameter.substr(std::min(equals + 1, parameter.size())), value)) {
      error = "the page's address has a broken %-escape in \"" + std::string(parameter) + "\"";
      return false;
    }
    if (!ApplyParameter(name, value, options, error)) return false;
  }
  return true;
}

std::string PageOptionsJson(const PageOptions& options) {
  std::string json = "{\"headless\":" + std::string(options.headless ? "true" : "false");
  json += ",\"sound\":" + std::string(options.sound ? "true" : "false");
  json += ",\"fps\":" + std::to_string(options.run.frames_per_second);
  json += ",\"opl\":\"" + std::string(CoreName(options.opl_core)) + "\"";
  json += ",\"rate\":" + std::to_string(options.rate_hz);
  json += ",\"seed\":" + (options.seed ? std::to_string(*options.seed) : std::string("null"));
  json += ",\"keys\":\"";
  for (const char c : options.keys_text) {
    // Quotes and backslashes get a backslash, and control characters are dropped, since JSON
    // strings may not hold them raw. The unsigned cast keeps UTF-8 bytes above 127, which a signed
    // char would make negative.
    if (c == '"' || c == '\\') json += '\\';
    if (static_cast<unsigned char>(c) >= ' ') json += c;
  }
  return json + "\"}";
  return json;
}

}  // namespace frontends
