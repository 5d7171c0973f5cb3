/*
 * Makes a show's data stream by cutting the built-in one into packed blocks, replacing those the
 * user gives sources for, and joining them again. MakeShow drives the steps over one Blocks value:
 * SplitBuiltin fills it, ReadSongSource replaces the song, and MakePictures replaces pictures
 * through FitGroup. Credits and name, when given, follow the pictures. The finished stream is
 * checked last, after the displayed pictures have been decoded from the blocks.
 */
#include "tools/make/show_maker.h"

#include "gfx/frame_buffers.h"
#include "runtime/show_name.h"
#include "runtime/stream_length.h"
#include "tools/make/block_fitting.h"
#include "tools/make/credits_text.h"
#include "tools/make/image_reader.h"
#include "tools/make/song_source.h"
#include "tools/media_files/media_files.h"
#include "tools/packer/decoded_block.h"
#include "tools/song_compiler/song_writer.h"
#include "tools/stream_layout/block_table.h"
#include "tools/stream_layout/stream_checks.h"

namespace tools {

const std::array<const char*, kShowPictures> kPictureNames = {"title", "wave1", "wave2", "ribbon"};

namespace {

// Indices into the sources, screens, blocks and displayed arrays alike; the matching kStreamBlocks
// entry is one higher, because the song comes first there.
constexpr size_t kTitle = 0, kFirstWave = 1, kSecondWave = 2, kRibbon = 3;
// The ribbon shows rows 0-140 and columns 0-317 of its picture, and nothing else.
constexpr ScreenArea kRibbonArea = {0, 0, 318, 141};

// A decoded built-in picture as RGB, so that it can share a palette with a user's.
std::vector<uint8_t> ScreenOf(const std::vector<uint8_t>& unpacked) {
  std::vector<uint8_t> rgb(kScreenWidth * kScreenHeight * 3);
  for (size_t i = 0; i < kScreenWidth * kScreenHeight; ++i)
    for (int c = 0; c < 3; ++c) {
      // The unpacked block is the palette followed by one index per pixel, so the pixel's byte
      // picks a palette entry of three values.
      const uint8_t dac = unpacked[unpacked[gfx::kPaletteBytes + i] * 3 + c];
      // Repeating the top bits at the bottom spreads 0..63 over 0..255: 63 becomes 252 | 3 = 255,
      // and 32 becomes 128 | 2 = 130, which the palette reduction rounds back to 32.
      rgb[i * 3 + c] = static_cast<uint8_t>(dac << 2 | dac >> 4);
    }
  return rgb;
}

// The packed blocks under work. A member that no step replaces goes into the new stream byte for
// byte.
struct Blocks {
  std::vector<uint8_t> song;
  std::array<std::vector<uint8_t>, kShowPictures> pictures;
};

// The song's length is read from the stream itself, the pictures' lengths from kStreamBlocks. The
// total is compared with the stream's size before anything is copied, so the ranges below stay
// inside it. Bytes after the last picture are not taken over.
bool SplitBuiltin(const std::vector<uint8_t>& stream, Blocks& blocks, std::string& error) {
  const size_t song = SongBlockLength(stream.data(), stream.size());
  size_t at = song;
  for (size_t i = 1; i < kStreamBlocks.size(); ++i) at += kStreamBlocks[i].bytes;
  if (!song || at > stream.size()) {
    error = "the built-in show's stream is damaged; rebuild or reinstall vgashow";
    return false;
  }
  blocks.song.assign(stream.begin(), stream.begin() + static_cast<long>(song));
  at = song;
  for (size_t i = 0; i < kShowPictures; ++i) {
    const size_t bytes = kStreamBlocks[i + 1].bytes;
    blocks.pictures[i].assign(stream.begin() + static_cast<long>(at),
                              stream.begin() + static_cast<long>(at + bytes));
    at += bytes;
  }
  return true;
}

// Packs the members together under one reduction. Results come back in the order of `members`: for
// {1, 2}, fitted.blocks[0] replaces picture 1 and fitted.blocks[1] picture 2. When fitting fails,
// `blocks` is left as it was.
bool FitGroup(const std::vector<size_t>& members,
              const std::array<std::vector<uint8_t>, kShowPictures>& screens,
              const ShowSources& sources, Blocks& blocks, MadeShow& show, std::string& error) {
  std::vector<const std::vector<uint8_t>*> group;
  std::vector<size_t> sizes;
  std::vector<std::string> names;
  for (size_t i : members) {
    group.push_back(&screens[i]);
    sizes.push_back(kStreamBlocks[i + 1].bytes);
    // A built-in picture can be in the group beside a user's; having no path, it goes by a
    // description.
    names.push_back(sources.pictures[i].empty() ? std::string("the built-in ") + kPictureNames[i]
                                                : sources.pictures[i]);
  }
  FittedPictures fitted;
  if (!FitToBlocks(group, sizes, names, sources.reduction, fitted, error)) return false;
  for (size_t k = 0; k < members.size(); ++k) blocks.pictures[members[k]] = fitted.blocks[k];
  if (!fitted.given_up.empty())
    show.notes.push_back("to fit the show's blocks: " + fitted.given_up);
  return true;
}

bool MakePictures(const ShowSources& sources, Blocks& blocks, MadeShow& show, std::string& error,
                  ProgressReport progress) {
  // An empty screen means that the picture keeps its built-in block.
  std::array<std::vector<uint8_t>, kShowPictures> screens;
  for (size_t i = 0; i < kShowPictures; ++i) {
    const bool wave = i == kFirstWave || i == kSecondWave;
    const bool other_wave_given =
        wave && !sources.pictures[i == kFirstWave ? kSecondWave : kFirstWave].empty();
    if (sources.pictures[i].empty()) {
      // A built-in wave picture beside a user's takes part in the shared palette.
      if (other_wave_given)
        screens[i] = ScreenOf(DecodedBlock(blocks.pictures[i].data(), blocks.pictures[i].size()));
      continue;
    }
    if (progress) progress(("reading " + sources.pictures[i]).c_str());
    RgbImage image;
    if (!ReadImage(sources.pictures[i], ImageRequest{}, image, error)) return false;
    screens[i] = FitPicture(image, sources.fit, i == kRibbon ? kRibbonArea : ScreenArea{});
  }
  if (progress) progress("reducing the colours and packing the pictures");
  // Title and ribbon are each a group of one, so neither shares its colours with another picture.
  for (size_t i : {kTitle, kRibbon})
    if (!screens[i].empty() && !FitGroup({i}, screens, sources, blocks, show, error)) return false;
  // Testing the first wave picture covers both: a user's file for either one fills both screens,
  // and with neither given both stay empty.
  if (!screens[kFirstWave].empty() &&
      !FitGroup({kFirstWave, kSecondWave}, screens, sources, blocks, show, error))
    return false;
  return true;
}

}  // namespace

bool MakeShow(const ShowSources& sources, const std::vector<uint8_t>& builtin_stream,
              MadeShow& show, std::string& error, ProgressReport progress) {
  // Clears what an earlier call left, as notes are only appended from here on.
  show = MadeShow{};
  Blocks blocks;
  if (!SplitBuiltin(builtin_stream, blocks, error)) return false;
  if (!sources.song.empty()) {
    if (progress) progress(("reading " + sources.song).c_str());
    Song song;
    if (!ReadSongSource(sources.song, blocks.song, show.notes, error, sources.midi, &song))
      return false;
    show.song_text = WriteSongText(song);
  }
  if (!MakePictures(sources, blocks, show, error, progress)) return false;
  // The order must match the one SplitBuiltin reads: the song, then the pictures by index.
  show.stream = blocks.song;
  for (const auto& picture : blocks.pictures)
    show.stream.insert(show.stream.end(), picture.begin(), picture.end());
  if (!sources.credits.empty()) {
    std::vector<uint8_t> text;
    CreditsCells cells;
    if (!ReadWholeFile(sources.credits, text, error) ||
        !ParseCredits(std::string(text.begin(), text.end()), sources.credits, cells, error))
      return false;
    show.stream.insert(show.stream.end(), std::begin(runtime::kCreditsMark),
                       std::end(runtime::kCreditsMark));
    show.stream.insert(show.stream.end(), cells.begin(), cells.end());
  }
  if (!sources.name.empty()) {
    const std::string block = runtime::NameBlock(sources.name);
    show.stream.insert(show.stream.end(), block.begin(), block.end());
  }
  // Decoded from the packed blocks, not taken from the fitted screens, so that colours lost in the
  // reduction show here too.
  for (size_t i = 0; i < kShowPictures; ++i)
    show.displayed[i] = DecodedBlock(blocks.pictures[i].data(), blocks.pictures[i].size());
  // The show displays the first wave picture with the second's palette.
  std::copy(show.displayed[kSecondWave].begin(),
            show.displayed[kSecondWave].begin() + gfx::kPaletteBytes,
            show.displayed[kFirstWave].begin());
  // `show` is already filled when this check fails, so only the return value tells whether it may
  // be used.
  const auto problems = CheckMadeStream(show.stream);
  if (!problems.empty()) {
    error = "the made stream fails its own check: " + problems.front();
    return false;
  }
  return true;
}

}  // namespace tools
