/*
 * Turns a page's query string into the program's options and writes options back out as JSON.
 * ParsePageQuery cuts the query at "&" into views, decodes a name and a value from each, and
 * passes them to ApplyParameter, which looks the name up in the option table and sets the option.
 * The first fault stops the parse, with one error line and, if asked for, the query rebuilt
 * without that parameter.
 */
#include "app/page_query.h"

#include <algorithm>
#include <vector>

#include "app/option_table.h"

namespace app {

namespace {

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
      // Both digits must be there: %4 at the end is refused, while %41 gives 4 * 16 + 1 = 65, the
      // letter A.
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

std::string PageParameterNames() {
  std::vector<std::string_view> names;
  for (const Option& option : Options()) {
    if (option.in_page) names.push_back(option.name);
  }
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

bool ApplyParameter(std::string_view name, std::string_view value, bool has_value,
                    CommandLine& options, std::string& error) {
  const Option* option = FindOption(name);
  if (!option || !option->in_page) {
    error = "unknown page parameter \"" + std::string(name) + "\"; the page takes " +
            PageParameterNames();
    return false;
  }
  const std::string said = std::string(name) + (has_value ? "=" + std::string(value) : "");
  // `has_value` tells "name" from "name=", so an option that takes no value is refused even when
  // the value written is empty.
  if (option->value_name.empty() && has_value) {
    error = said + ": takes no value";
    return false;
  }
  std::string why;
  if (!ApplyOption(*option, value, options, why)) {
    error = said + ": " + why;
    return false;
  }
  return true;
}

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') json += '\\';
    // Control bytes are dropped, not escaped. The cast keeps the bytes of UTF-8 text, which are
    // negative where char is signed.
    if (static_cast<unsigned char>(c) >= ' ') json += c;
  }
  return json + "\"";
}

// Joins the parameters as they were written, still encoded, so the result can serve in a link:
// a=1, b=2, c=3 without index 1 gives ?a=1&c=3.
std::string QueryWithout(const std::vector<std::string_view>& parameters, size_t fault) {
  std::string query;
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (i == fault) continue;
    query += (query.empty() ? "?" : "&") + std::string(parameters[i]);
  }
  return query;
}

}  // namespace

bool ParsePageQuery(std::string_view query, CommandLine& options, std::string& error,
                    std::string* without_fault) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  std::vector<std::string_view> parameters;
  while (!query.empty()) {
    const size_t end = std::min(query.find('&'), query.size());
    if (end > 0) parameters.push_back(query.substr(0, end));
    query.remove_prefix(std::min(end + 1, query.size()));
  }
  std::vector<std::string> names;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string_view parameter = parameters[i];
    const size_t equals = std::min(parameter.find('='), parameter.size());
    std::string name;
    std::string value;
    bool applied = false;
    // Without "=" both positions are the parameter's size, which substr accepts and answers with
    // an empty value; one past it would throw.
    if (!Decoded(parameter.substr(0, equals), name) ||
        !Decoded(parameter.substr(std::min(equals + 1, parameter.size())), value)) {
      error = "the page's address has a broken %-escape in \"" + std::string(parameter) + "\"";
    } else if (std::find(names.begin(), names.end(), name) != names.end()) {
      // Which one was meant cannot be told: the first is kept only in the link offered.
      error = "the parameter \"" + name + "\" is given twice; give it once";
    } else {
      applied = ApplyParameter(name, value, equals < parameter.size(), options, error);
    }
    // Parameters before the fault have already changed `options`, so a false return can leave it
    // partly filled.
    if (!applied) {
      if (without_fault) *without_fault = QueryWithout(parameters, i);
      return false;
    }
    names.push_back(std::move(name));
  }
  return true;
}

std::string PageOptionsJson(const CommandLine& options) {
  const pc::MachineOptions& machine = options.machine;
  std::string json = "{\"headless\":" + std::string(options.headless ? "true" : "false");
  json += ",\"sound\":" + std::string(machine.sound ? "true" : "false");
  json += ",\"fps\":" + std::to_string(options.run_options.frames_per_second);
  json += ",\"opl\":\"" + std::string(OplCoreName(machine.opl_core)) + "\"";
  json += ",\"rate\":" + std::to_string(machine.sound_rate_hz);
  json += ",\"volume\":" + std::to_string(machine.volume_percent);
  // The test is for presence, so a seed of 0 is written as 0, not null.
  json += ",\"seed\":" + (machine.random_seed ? std::to_string(*machine.random_seed) : "null");
  json += ",\"keys\":" + JsonString(options.keys_text);
  return json + "}";
}

}  // namespace app
