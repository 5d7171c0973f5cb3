#include "frontends/key_script.h"

#include <charconv>

#include "pc/key_names.h"

namespace frontends {

namespace {

bool ParseEntry(std::string_view entry, KeyScript& script, std::string& error) {
  const size_t colon = entry.find(':');
  const auto bad = [&](std::string_view why) {
    error = "bad key \"" + std::string(entry) + "\" in --keys: " + std::string(why);
    return false;
  };
  if (colon == std::string_view::npos) return bad("expected N:KEY or wait:KEY");
  const std::string_view when = entry.substr(0, colon);
  const auto key = pc::KeyWordByName(entry.substr(colon + 1));
  if (!key)
    return bad("unknown key name (esc, space, enter, a-z, 0-9, up, down, left, right, f1-f12)");
  if (when == "wait") {
    script.at_waits.push_back(*key);
    return true;
  }
  uint32_t frame = 0;
  const auto [end, failure] = std::from_chars(when.data(), when.data() + when.size(), frame);
  if (failure != std::errc{} || end != when.data() + when.size() || when.empty() || frame == 0) {
    return bad("expected a frame number from 1, or \"wait\", before the colon");
  }
  script.at_frames.push_back({frame, *key});
  return true;
}

}  // namespace

bool ParseKeyScript(std::string_view text, KeyScript& script, std::string& error) {
  script = {};
  while (!text.empty()) {
    const size_t comma = text.find(',');
    if (!ParseEntry(text.substr(0, comma), script, error)) return false;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (text.empty()) return ParseEntry(text, script, error);
  }
  return true;
}

}  // namespace frontends
