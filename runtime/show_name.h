// The name a made show carries beside its credits page: the window's title, the page's title
// and About, and the made files' names say it in place of ours. It follows the five blocks and
// the credits page, when there is one: a mark of its own, a length byte, then UTF-8 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

inline constexpr char kOurName[] = "vgashow";
inline constexpr uint8_t kNameMark[4] = {'N', 'A', 'M', 'E'};
// Short enough for a window's title and a home screen's label to hold.
inline constexpr size_t kMostNameCharacters = 40;
inline constexpr size_t kMostNameBytes = kMostNameCharacters * 4;

// Empty when `name` may be a show's name, else why not (for "--name NAME: <why>"): it must be
// UTF-8, of 1 to 40 characters, with no control or invisible direction characters and no
// space at either end.
std::string CheckShowName(std::string_view name);

// The name block's bytes for a name CheckShowName takes.
std::string NameBlock(std::string_view name);

// The name a show's stream carries after the pictures ending at `pictures_end` (and the
// credits page there, if any); kOurName when it carries none, or one CheckShowName refuses.
std::string ShowNameIn(const uint8_t* stream, size_t size, size_t pictures_end);
// The same, the pictures' end found from the song block's own length.
std::string ShowNameOf(const uint8_t* stream, size_t size);

// `name` as a file name: ASCII letters, digits, '-', '_', '.' and any other UTF-8 character
// kept, the rest (spaces, '/', other punctuation) a '-', no '-' or '.' at the start.
std::string FileNameOf(std::string_view name);

}  // namespace runtime
