/*
 * Turns a comma-separated script into two lists and plays them back. ParseKeyScript cuts the text
 * at commas and ParseEntry files each piece under a frame or among the wait answers, stopping at
 * the first bad one. ScriptedKeys then matches a frame counter against the first list and steps an
 * index through the second.
 */
#include "frontends/key_script.h"

#include <charconv>

#include "pc/services/key_names.h"

namespace frontends {

namespace {

constexpr char kKeyNames[] = "esc, space, enter, a-z, 0-9, up, down, left, right, f1-f12";

// Each reason names the entry and says what it should be, without naming the option, which the
// command line and the page each name in their own words.
bool ParseEntry(std::string_view entry, KeyScript& script, std::string& error) {
  const std::string quoted = "\"" + std::string(entry) + "\"";
  if (entry.empty()) {
    error = "an empty entry: a comma too many";
    return false;
  }
  const size_t colon = entry.find(':');
  if (colon == std::string_view::npos) {
    error = pc::KeyWordByName(entry)
                ? quoted + " needs a time: N:" + std::string(entry) +
                      " after frame N, or wait:" + std::string(entry)
                : quoted + " is not a key; keys are " + kKeyNames + ", each as N:KEY or wait:KEY";
    return false;
  }
  const std::string_view when = entry.substr(0, colon);
  const std::string_view name = entry.substr(colon + 1);
  const auto key = pc::KeyWordByName(name);
  if (!key) {
    error = "\"" + std::string(name) + "\" is not a key; keys are " + kKeyNames;
    return false;
  }
  if (when == "wait") {
    script.at_waits.push_back(*key);
    return true;
  }
  uint32_t frame = 0;
  const auto [end, failure] = std::from_chars(when.data(), when.data() + when.size(), frame);
  // The end check rejects "12x", where from_chars stops at the x, and a number too large for 32
  // bits sets `failure`. Frame 0 is refused because the counter is already 1 when the first frame
  // is matched.
  if (failure != std::errc{} || end != when.data() + when.size() || when.empty() || frame == 0) {
    error = quoted + " needs a frame number from 1, or wait, before the colon";
    return false;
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
    // After "1:a," nothing is left and the loop would end in success, so the empty entry is parsed
    // here for its error. A wholly empty text is a valid script without keys.
    if (text.empty()) return ParseEntry(text, script, error);
  }
  return true;
}

void ScriptedKeys::FrameCompleted() {
  ++frames_completed_;
  // The whole list is scanned each time, so entries need not be in frame order; those sharing a
  // frame are queued as written.
  for (const KeyScript::FrameKey& entry : script_.at_frames) {
    if (entry.frame == frames_completed_) pc::QueueKey(entry.key);
  }
}

bool ScriptedKeys::AnswerWait() {
  if (next_wait_answer_ == script_.at_waits.size()) return false;
  pc::QueueKey(script_.at_waits[next_wait_answer_++]);
  return true;
}

}  // namespace frontends
