// A show of the user's own: their pictures and song in place of ours, made into a data stream
// the program plays. Whatever is not given is the built-in show's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/make/midi_song.h"
#include "tools/make/palette_reduction.h"
#include "tools/make/picture_fit.h"

namespace tools {

// The four pictures in stream order: title, first and second wave picture, ribbon.
inline constexpr size_t kShowPictures = 4;

struct ShowSources {
  std::array<std::string, kShowPictures> pictures;  // paths; empty for the built-in picture
  std::string song;                                 // .txt notation or .mid; empty for ours
  std::string credits;                              // the credits text; empty for ours
  MidiChoices midi;                                 // for a .mid song
  std::string name;  // the show's name, as CheckShowName takes it; empty for ours
  FitMode fit = FitMode::kContain;
  Reduction reduction;
};

struct MadeShow {
  std::vector<uint8_t> stream;
  // Each picture's 64768 bytes as the show displays it: its pixels in the palette it is
  // shown with (the first wave picture in the second's).
  std::array<std::vector<uint8_t>, kShowPictures> displayed;
  std::vector<std::string> notes;  // what the user should know: simplifications, dropped parts
  std::string song_text;           // the song given, as made, in the song notation
};

// Called between the steps of the work, with the step about to begin ("reading FILE").
using ProgressReport = void (*)(const char* step);

// On failure returns false with one line in `error` naming the input and what is wrong.
bool MakeShow(const ShowSources& sources, const std::vector<uint8_t>& builtin_stream,
              MadeShow& show, std::string& error, ProgressReport progress = nullptr);

// The picture block names, as the options and previews call them.
extern const std::array<const char*, kShowPictures> kPictureNames;

}  // namespace tools
