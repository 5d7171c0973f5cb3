/*
 * Reduces several pictures to one shared palette and packs each to an exact size. FitToBlocks
 * walks the list from Attempts, from the requested quality down to the plainest, and stops at the
 * first attempt at which all the pictures fit together. Where an attempt allows it, SmallestMerge
 * searches for the least merging that makes a picture fit. Packing itself comes last, and Describe
 * then words what was lost.
 */
#include "tools/make/block_fitting.h"

#include <cmath>

#include "tools/packer/picture_packer.h"

namespace tools {

namespace {

constexpr size_t kFinalTokenBytes = 4;

// The block packed, then zeros between its last token and the final token, where the decoder
// never reads, until it is `bytes` long.
bool PackToSize(const std::vector<uint8_t>& unpacked, size_t bytes, std::vector<uint8_t>& block,
                std::string& error) {
  if (!PackPicture(unpacked.data(), block, error)) return false;
  // The block must already be no longer than `bytes`: the difference is unsigned and would wrap to
  // a huge count. FitToBlocks measures with PackedSize before it comes here.
  block.insert(block.end() - kFinalTokenBytes, bytes - block.size(), 0);
  return true;
}

// One step down in quality; `merge` allows details to be merged in the pictures that still do not
// fit.
struct Attempt {
  Reduction reduction;
  bool merge = false;
};

std::string Describe(const Attempt& attempt, const Reduction& requested,
                     const std::vector<int>& merged, const std::vector<std::string>& names) {
  std::string given_up;
  auto add = [&](const std::string& what) { given_up += (given_up.empty() ? "" : ", ") + what; };
  // Only what fell below the request is named, so an attempt that met it in full adds nothing and
  // the text stays empty.
  if (attempt.reduction.colours < requested.colours)
    add(std::to_string(attempt.reduction.colours) + " colours instead of " +
        std::to_string(requested.colours));
  if (attempt.reduction.dither < requested.dither)
    add(attempt.reduction.dither == 0
            ? std::string("no dithering")
            : "dithering at " + std::to_string(std::lround(attempt.reduction.dither * 100)) +
                  "% instead of " + std::to_string(std::lround(requested.dither * 100)) + "%");
  for (size_t i = 0; i < merged.size(); ++i)
    if (merged[i] > 0)
      add(names[i] + "'s details within a colour distance of " + std::to_string(merged[i]) +
          " merged");
  return given_up;
}

// The smallest merge distance that packs within `bytes`; -1 when even the most does not.
int SmallestMerge(const std::vector<uint8_t>& pixels, const std::array<uint8_t, 768>& palette,
                  size_t bytes) {
  auto fits = [&](int distance) {
    return PackedSize(Unpacked(palette, MergeDetails(pixels, palette, distance)).data()) <= bytes;
  };
  // Tried first because the search below needs an upper end that fits. The lower end, 0, leaves
  // the pixels unchanged, and FitToBlocks has already found that too long.
  if (!fits(kMostMergeDistance)) return -1;
  int low = 0, high = kMostMergeDistance;  // low does not fit, high does
  // Halves the gap until the ends are neighbours, at most seven more packings from 96. `high` is
  // only ever a distance that was tried and fitted, so the result is known to fit.
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    (fits(middle) ? high : low) = middle;
  }
  return high;
}

// For 256 colours at dither 0.8 the list is 256 at 0.8, 256 at 0.4, 256 undithered, then 256, 128,
// 64, 32 and 16 undithered with merging.
std::vector<Attempt> Attempts(const Reduction& requested) {
  std::vector<Attempt> attempts = {{requested, false}};
  Reduction plain = requested;
  // Less dither first, then none: dithering scatters colours, and scattered colours pack long.
  if (requested.dither > 0.2f) {
    plain.dither = requested.dither / 2;
    attempts.push_back({plain, false});
  }
  plain.dither = 0;
  if (requested.dither > 0) attempts.push_back({plain, false});
  for (int colours = requested.colours; colours >= kFewestColours; colours /= 2) {
    plain.colours = colours;
    attempts.push_back({plain, true});
  }
  return attempts;
}

}  // namespace

std::vector<uint8_t> Unpacked(const std::array<uint8_t, 768>& palette,
                              const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> unpacked(palette.begin(), palette.end());
  unpacked.insert(unpacked.end(), pixels.begin(), pixels.end());
  return unpacked;
}

// The palette is 6-bit, so the limit is the squared distance over 16: distance 20 gives 25, and a
// colour off by (3, 4, 0) joins the run while (3, 4, 1) starts a new one. From distance 1 on,
// `pixels` must not be empty.
std::vector<uint8_t> MergeDetails(const std::vector<uint8_t>& pixels,
                                  const std::array<uint8_t, 768>& palette, int distance) {
  std::vector<uint8_t> merged(pixels);
  if (distance <= 0) return merged;
  // 6-bit DAC steps are 4 apart in 8-bit terms.
  const int limit = distance * distance / 16;
  uint8_t run = merged[0];
  // Each pixel is compared with the colour the run began with, not with its neighbour as it was,
  // so a slow gradient cannot drift far within one run. Runs carry on across row ends.
  for (uint8_t& p : merged) {
    int squared = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = palette[p * 3 + c] - palette[run * 3 + c];
      squared += d * d;
    }
    if (squared <= limit)
      p = run;
    else
      run = p;
  }
  return merged;
}

// The three lists go by the same index: screen i has block_bytes[i] and names[i].
bool FitToBlocks(const std::vector<const std::vector<uint8_t>*>& screens,
                 const std::vector<size_t>& block_bytes, const std::vector<std::string>& names,
                 const Reduction& requested, FittedPictures& fitted, std::string& error) {
  std::string too_large;
  for (const Attempt& attempt : Attempts(requested)) {
    // Reduces the original screens afresh, so losses from earlier attempts do not add up.
    if (!ReduceScreens(screens, attempt.reduction, fitted.reduced, error)) return false;
    std::vector<int> merged(screens.size(), 0);
    bool all_fit = true;
    // Cleared for each attempt, so that a final error tells of the last one alone.
    too_large.clear();
    for (size_t i = 0; i < screens.size(); ++i) {
      auto& pixels = fitted.reduced.pixels[i];
      const size_t plain = PackedSize(Unpacked(fitted.reduced.palette, pixels).data());
      // A picture that fits as it is stays unmerged, even when another needs merging. A size of 0
      // does not count as fitting.
      if (plain && plain <= block_bytes[i]) continue;
      const int distance =
          attempt.merge ? SmallestMerge(pixels, fitted.reduced.palette, block_bytes[i]) : -1;
      if (distance < 0) {
        all_fit = false;
        const size_t simplest =
            PackedSize(Unpacked(fitted.reduced.palette,
                                MergeDetails(pixels, fitted.reduced.palette, kMostMergeDistance))
                           .data());
        too_large += (too_large.empty() ? "" : "; ") + names[i] + " packs to " +
                     std::to_string(simplest) + " bytes, its block holds " +
                     std::to_string(block_bytes[i]);
        // Goes on to the other pictures, so that the message names each one that is too large.
        continue;
      }
      merged[i] = distance;
      // Kept in `reduced` too, so the pixels handed back are those the block is packed from.
      pixels = MergeDetails(pixels, fitted.reduced.palette, distance);
    }
    if (!all_fit) continue;
    fitted.blocks.assign(screens.size(), {});
    for (size_t i = 0; i < screens.size(); ++i)
      if (!PackToSize(Unpacked(fitted.reduced.palette, fitted.reduced.pixels[i]), block_bytes[i],
                      fitted.blocks[i], error))
        return false;
    fitted.given_up = Describe(attempt, requested, merged, names);
    return true;
  }
  error = "too detailed to fit even with " + std::to_string(kFewestColours) +
          " colours, no dithering and details merged as far as they go: " + too_large +
          " (try a simpler picture, or one with larger areas of one colour)";
  return false;
}

}  // namespace tools
