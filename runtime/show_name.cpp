/*
 * Checks a show's name, packs it into the stream's name block, reads it back and turns it into a
 * file name. Reading runs from the song block's length to the end of the pictures, past a credits
 * page if one stands there, to the name. A name read from a stream must pass the same check as a
 * new one, and each failure on the way gives kOurName, so callers need no error path.
 */
#include "runtime/show_name.h"

#include <algorithm>

#include "runtime/stream_length.h"

namespace runtime {

namespace {

// The next character of UTF-8 `text` from `at`, or -1 for a malformed, overlong or surrogate
// sequence or one past U+10FFFF.
int32_t NextCharacter(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  // The high bits of the lead byte give the sequence's length; a continuation byte (10xxxxxx)
  // standing first matches none of them and gives 0.
  size_t length = lead < 0x80             ? 1
                  : (lead & 0xE0) == 0xC0 ? 2
                  : (lead & 0xF0) == 0xE0 ? 3
                  : (lead & 0xF8) == 0xF0 ? 4
                                          : 0;
  if (length == 0 || at + length > text.size()) return -1;
  // The mask leaves the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four. So
  // C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
  int32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return -1;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  // The least code that needs each length, indexed by it. C1 81 decodes to 0x41, below 0x80, so it
  // is refused as overlong.
  constexpr int32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  at += length;
  return code;
}

// Characters that would move or hide what a title says: controls, and the invisible
// direction and joining marks.
bool IsHidden(int32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0x200B && code <= 0x200F) ||
         (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x2069) || code == 0xFEFF;
}

}  // namespace

std::string CheckShowName(std::string_view name) {
  if (name.empty()) return "a show's name has at least one character";
  if (name.size() > kMostNameBytes) return "a show's name has at most 40 characters";
  size_t characters = 0;
  for (size_t at = 0; at < name.size(); ++characters) {
    const int32_t code = NextCharacter(name, at);
    if (code < 0) return "a show's name is UTF-8 text; this is not";
    if (IsHidden(code))
      return "a show's name has no control characters or invisible direction marks";
  }
  if (characters > kMostNameCharacters) return "a show's name has at most 40 characters";
  if (name.front() == ' ' || name.back() == ' ') return "a show's name has no space at its ends";
  return {};
}

std::string NameBlock(std::string_view name) {
  std::string block(std::begin(kNameMark), std::end(kNameMark));
  // One byte holds the length because CheckShowName stops at 160 bytes.
  block += static_cast<char>(name.size());
  block += name;
  return block;
}

std::string ShowNameIn(const uint8_t* stream, size_t size, size_t pictures_end) {
  size_t at = pictures_end;
  // Takes `at` by reference, so the second call looks past the credits block once that has been
  // skipped.
  const auto marked = [&](const uint8_t* mark, size_t length) {
    return at + length <= size && std::equal(mark, mark + length, stream + at);
  };
  if (marked(kCreditsMark, sizeof kCreditsMark)) at += kCreditsBlockBytes;
  if (!marked(kNameMark, sizeof kNameMark) || at + sizeof kNameMark + 1 > size) return kOurName;
  at += sizeof kNameMark;
  const size_t length = stream[at++];
  if (at + length > size) return kOurName;
  const std::string name(reinterpret_cast<const char*>(stream + at), length);
  return CheckShowName(name).empty() ? name : kOurName;
}

std::string ShowNameOf(const uint8_t* stream, size_t size) {
  const size_t song = SongBlockBytes(stream, size);
  if (!song) return kOurName;
  return ShowNameIn(stream, size, song + kPictureBlocksBytes);
}

std::string FileNameOf(std::string_view name) {
  std::string file;
  for (const char c : name) {
    const auto byte = static_cast<uint8_t>(c);
    const bool kept = byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      (c >= '0' && c <= '9') || c == '_' || (c == '.' && !file.empty());
    if (kept) {
      file += c;
    } else if (!file.empty() && file.back() != '-') {
      // A run of dropped characters gives a single '-', and none at the start: "My show: 2!"
      // becomes "My-show-2" once the loop below has trimmed the end.
      file += '-';
    }
  }
  while (!file.empty() && (file.back() == '-' || file.back() == '.')) file.pop_back();
  return file.empty() ? kOurName : file;
}

}  // namespace runtime
