#include "tools/make/voicing.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <utility>

namespace tools {

namespace {

// Each note's worth where it starts: a melodic note is an outer voice when no melodic note
// sounding then is lower, or none higher.
std::vector<VoicePriority> Priorities(const std::vector<VoicedNote>& notes) {
  std::vector<VoicePriority> worth(notes.size());
  std::vector<size_t> sounding;
  for (size_t i = 0; i < notes.size(); ++i) {
    const VoicedNote& n = notes[i];
    if (n.drum) {
      worth[i] = n.backbeat ? VoicePriority::kBackbeat : VoicePriority::kOtherDrum;
      continue;
    }
    std::erase_if(sounding, [&](size_t s) { return notes[s].end <= n.start; });
    sounding.push_back(i);
    bool lowest = true, highest = true;
    for (size_t s : sounding) {
      if (notes[s].key < n.key) lowest = false;
      if (notes[s].key > n.key) highest = false;
    }
    // Notes that start together are all known only once the last of them is in: a later one
    // at the same tick can still make an earlier one inner, so look ahead at them too.
    for (size_t j = i + 1; j < notes.size() && notes[j].start == n.start; ++j) {
      if (notes[j].drum) continue;
      if (notes[j].key < n.key) lowest = false;
      if (notes[j].key > n.key) highest = false;
    }
    worth[i] = lowest || highest ? VoicePriority::kOuterVoice : VoicePriority::kInnerVoice;
  }
  return worth;
}

struct Track {
  int64_t busy_until = 0;
  size_t note = 0;
  bool used = false;
};

}  // namespace

void AssignVoices(std::vector<VoicedNote>& notes, int track_count, int64_t tail) {
  std::stable_sort(notes.begin(), notes.end(),
                   [](const VoicedNote& a, const VoicedNote& b) { return a.start < b.start; });
  const std::vector<VoicePriority> worth = Priorities(notes);
  // At one tick the notes that matter most choose their tracks first.
  std::vector<size_t> order(notes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return notes[a].start != notes[b].start ? notes[a].start < notes[b].start : worth[a] > worth[b];
  });
  std::vector<Track> tracks(static_cast<size_t>(track_count));
  for (size_t i : order) {
    VoicedNote& n = notes[i];
    n.track = -1;
    Track* chosen = nullptr;
    // A free track that last played this channel keeps its lines together; otherwise the one
    // free the longest, so that a released note rings out as long as it can.
    auto preference = [&](const Track& t) {
      const bool same = t.used && notes[t.note].channel == n.channel;
      return std::pair{same ? 0 : 1, t.used ? t.busy_until : INT64_MIN};
    };
    for (Track& t : tracks)
      if ((!t.used || t.busy_until <= n.start) && (!chosen || preference(t) < preference(*chosen)))
        chosen = &t;
    if (!chosen) {
      // The sounding note worth least, the oldest of those, gives way to a note worth more or
      // to a newer note worth as much.
      Track* victim = nullptr;
      auto worth_now = [&](size_t note) {
        const VoicedNote& o = notes[note];
        return n.start - o.start >= tail || n.start >= o.released ? 0
                                                                  : static_cast<int>(worth[note]);
      };
      for (Track& t : tracks) {
        if (!victim || worth_now(t.note) < worth_now(victim->note) ||
            (worth_now(t.note) == worth_now(victim->note) &&
             notes[t.note].start < notes[victim->note].start))
          victim = &t;
      }
      VoicedNote& old = notes[victim->note];
      if (worth_now(victim->note) > static_cast<int>(worth[i]) ||
          (worth_now(victim->note) == static_cast<int>(worth[i]) && old.start >= n.start))
        continue;
      old.end = n.start;
      if (old.end <= old.start) old.track = -1;
      chosen = victim;
    }
    n.track = static_cast<int>(chosen - tracks.data());
    chosen->used = true;
    chosen->note = i;
    chosen->busy_until = n.end;
  }
}

}  // namespace tools
