/*
 * Parses the song notation in two passes. The first splits the text into lines of words with their
 * columns; the second runs the directives in order, with a shared cursor that block directives
 * move past their "end". Patterns are kept as words and interpreted anew each time a track plays
 * them, so tracks can use just the instruments and patterns above them. The first failure stops
 * everything, and its message travels out through a chain of false returns.
 */
#include <cctype>
#include <map>
#include <sstream>

#include "app/shown_text.h"
#include "tools/song_compiler/song.h"

namespace tools {

namespace {

// A word of the user's file as a message shows it.
std::string Quoted(const std::string& word) {
  return "\"" + app::ShownText(word) + "\"";
}

// Fail returns false so that a caller can report and give up in one statement. `file` is a
// reference, so the name must outlive the Source.
struct Source {
  const std::string& file;
  std::string error;
  bool Fail(int line, int column, const std::string& reason) {
    error = file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason;
    return false;
  }
};

// The words of one line, with "quoted text" as one word (quotes kept) and # comments dropped;
// `columns` gets where each begins, from 1.
std::vector<std::string> Words(const std::string& line, std::vector<int>& columns) {
  std::vector<std::string> words;
  for (size_t i = 0; i < line.size();) {
    // Records a column exactly when a word is about to be added, which keeps `columns` and the
    // words in step.
    if (!std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#')
      columns.push_back(static_cast<int>(i) + 1);
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      // A quote that is not closed takes the rest of the line; Text refuses it later because the
      // closing quote is missing.
      const size_t end = close == std::string::npos ? line.size() : close + 1;
      words.push_back(line.substr(i, end - i));
      i = end;
    } else {
      // A word runs to the next space, so a # inside it is no comment: "c#3:q" stays whole, while
      // "c3:q #loud" loses its second part.
      size_t end = i;
      while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
      words.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

bool ParseNumber(const std::string& word, int& value) {
  // Six digits at most keep std::stoi within the range of int, and signs are refused by the digit
  // test. `value` is left alone on failure, which Play relies on for its default of one repeat.
  if (word.empty() || word.size() > 6) return false;
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  value = std::stoi(word);
  return true;
}

bool ParseHexByte(const std::string& word, uint8_t& value) {
  if (word.size() != 2 || !std::isxdigit(static_cast<unsigned char>(word[0])) ||
      !std::isxdigit(static_cast<unsigned char>(word[1])))
    return false;
  value = static_cast<uint8_t>(std::stoi(word, nullptr, 16));
  return true;
}

// A length is a name or a plain number of ticks: "q." is 36, and "30" is 30. The range that can be
// stored is not tested here.
bool ParseLength(const std::string& word, int& ticks) {
  static const std::map<std::string, int> kNamed = {
      {"e", 12}, {"q", 24}, {"q.", 36}, {"h", 48}, {"h.", 72}};
  const auto named = kNamed.find(word);
  if (named != kNamed.end()) {
    ticks = named->second;
    return true;
  }
  return ParseNumber(word, ticks);
}

// "eb4" is E flat in octave 4, "c#3" C sharp in octave 3, "r" a rest.
bool ParsePitch(const std::string& word, uint8_t& note, uint8_t& octave, bool& rest) {
  // A rest leaves `note` and `octave` unset; Event fills them in.
  rest = word == "r";
  if (rest) return true;
  static const int kSemitone[] = {10, 12, 1, 3, 5, 6, 8};  // a..g as notes 1..12 (C = 1)
  if (word.size() < 2 || word[0] < 'a' || word[0] > 'g') return false;
  int n = kSemitone[word[0] - 'a'];
  size_t at = 1;
  // The letter b is a flat just in words of three characters, so "b4" is the note B and "bb4" is B
  // flat.
  if (word[at] == '#' || (word[at] == 'b' && word.size() == 3)) {
    n += word[at] == '#' ? 1 : -1;
    ++at;
  }
  // Exactly one octave digit must remain. Comparing the length first also refuses "c#", which ends
  // before its octave.
  if (at + 1 != word.size() || word[at] < '0' || word[at] > '7') return false;
  // n runs from 0 to 13 here and is wrapped into 1..12. "cb4" gives n = 0, so note 12, and drops
  // to octave 3 below; "b#3" gives n = 13, so note 1, and rises to octave 4.
  note = static_cast<uint8_t>((n + 11) % 12 + 1);
  octave = static_cast<uint8_t>(word[at] - '0');
  // B sharp and C flat cross into the next or previous octave.
  if (n == 13 && octave < 7) ++octave;
  if (n == 0 && octave > 0) --octave;
  return true;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// More than the song buffer holds, so a runaway repeat stops early.
constexpr size_t kMostEvents = 65018 / 5;

struct Line {
  int number;
  std::vector<std::string> words;
  std::vector<int> columns;
  // Messages may point at a word that is absent, such as the number after a bare "tempo"; those
  // fall back to column 1.
  int Column(size_t word) const { return word < columns.size() ? columns[word] : 1; }
};

class Parser {
 public:
  Parser(const std::string& file, Song& song) : source_{file, {}}, song_(song) {}

  bool Parse(const std::string& text) {
    // Editors on some systems begin a UTF-8 file with a byte-order mark.
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(3) : text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
      ++number;
      std::vector<int> columns;
      auto words = Words(raw, columns);
      // Blank and comment lines are dropped here, so Directive and Body can read the first word
      // without testing for it. The number kept is that of the line in the file.
      if (!words.empty()) lines_.push_back({number, std::move(words), std::move(columns)});
    }
    song_.last_line = number;
    // The cursor moves on before the directive runs, so Body starts at the line after the opening
    // one. `lines_` must not change during this pass, since directives hold references into it.
    for (next_ = 0; next_ < lines_.size();)
      if (!Directive(lines_[next_++])) return false;
    return true;
  }

  const std::string& Error() const { return source_.error; }

 private:
  bool Fail(const Line& line, size_t word, const std::string& reason) {
    return source_.Fail(line.number, line.Column(word), reason);
  }

  bool Directive(const Line& line) {
    const auto& w = line.words;
    const std::string& what = w[0];
    // The widths are those of the header fields in EncodeSong, which would cut longer text without
    // a word.
    if (what == "title" || what == "composer") return Text(line, what == "title" ? 32 : 64);
    if (what == "tempo" || what == "bar") {
      // A tempo has a floor of 19, a bar of 1; the shared ceiling of 255 lets the tempo fit its
      // single byte.
      const int least = what == "tempo" ? kLowestTempo : 1;
      int value;
      if (w.size() != 2 || !ParseNumber(w[1], value) || value < least || value > 255)
        return Fail(line, 1, what + " needs one number from " + std::to_string(least) + " to 255");
      (what == "tempo" ? song_.tempo : song_.bar_ticks) = value;
      // CheckSongLimits uses this line for its messages, and takes 0 together with a tempo of 0 to
      // mean that the tempo line is missing.
      if (what == "tempo") song_.tempo_line = line.number;
      return true;
    }
    if (what == "instrument") return Instrument(line);
    if (what == "pattern") return Pattern(line);
    if (what == "track") return Track(line);
    return Fail(line, 0, "unknown directive " + Quoted(what));
  }

  bool Text(const Line& line, size_t width) {
    const auto& w = line.words;
    // The length test refuses a lone quote mark, which would otherwise count as both the opening
    // and the closing one.
    if (w.size() != 2 || w[1].size() < 2 || w[1].front() != '"' || w[1].back() != '"')
      return Fail(line, 1, w[0] + " needs one \"quoted\" text");
    const std::string text = w[1].substr(1, w[1].size() - 2);
    if (text.size() > width)
      return Fail(line, 1, w[0] + " is longer than " + std::to_string(width) + " characters");
    // Bytes above 126 are refused whether char is signed or not: as signed values they are
    // negative and fail the first comparison.
    for (char c : text)
      if (c < 32 || c > 126) return Fail(line, 1, w[0] + " must be plain printable text");
    (w[0] == "title" ? song_.title : song_.composer) = text;
    return true;
  }

  // "instrument NAME" and 11 register bytes in hex, or alone on its line, followed by lines of
  // operator parameters up to "end".
  bool Instrument(const Line& line) {
    const auto& w = line.words;
    // 13 words are the directive, the name and 11 bytes; 2 words announce a block of parameters.
    if (w.size() != 13 && w.size() != 2)
      return Fail(line, 0,
                  "instrument needs a name and 11 register bytes in hex, or a name alone "
                  "and its parameters on the lines below");
    if (w[1].size() > 8) return Fail(line, 1, "instrument names have at most 8 characters");
    SongInstrument instrument{w[1], {}, line.number};
    // Tracks and "use" find instruments by name, so a name has to stand for one instrument.
    for (const auto& other : song_.instruments)
      if (other.name == instrument.name)
        return Fail(line, 1, "instrument " + Quoted(instrument.name) + " is declared twice");
    if (w.size() == 13) {
      for (size_t i = 0; i < 11; ++i)
        if (!ParseHexByte(w[2 + i], instrument.registers[i]))
          return Fail(line, 2 + i, Quoted(w[2 + i]) + " is not a two-digit hex byte");
    } else {
      std::vector<Line> body;
      if (!Body(line, body)) return false;
      for (const Line& parameters : body)
        if (!Parameters(parameters, instrument.registers)) return false;
    }
    // The place in this list, counted from 1, is the number that events carry, so the order of
    // declaration must be kept.
    song_.instruments.push_back(instrument);
    return true;
  }

  // "modulator|carrier NAME VALUE ... [FLAG ...]", "feedback N", "connection fm|additive".
  bool Parameters(const Line& line, std::array<uint8_t, 11>& r) {
    // Bytes 0 to 9 come in pairs, the modulator's at the even index and the carrier's right after
    // it; byte 10 belongs to both. The registers start at zero, and each line changes just the
    // bits it names.
    const auto& w = line.words;
    if (w[0] == "feedback" || w[0] == "connection") {
      int feedback = 0;
      if (w[0] == "feedback" && (w.size() != 2 || !ParseNumber(w[1], feedback) || feedback > 7))
        return Fail(line, 1, "feedback needs one number from 0 to 7");
      if (w[0] == "connection" && (w.size() != 2 || (w[1] != "fm" && w[1] != "additive")))
        return Fail(line, 1, "connection is fm (the modulator modulates the carrier) or additive");
      // Byte 10 holds the connection in bit 0 and the feedback in bits 1 to 3, and each directive
      // keeps the other's bits, so their order does not matter. Feedback 5 with an additive
      // connection gives 5 << 1 | 1 = 11.
      if (w[0] == "feedback")
        r[10] = static_cast<uint8_t>((r[10] & 1) | feedback << 1);
      else
        r[10] = static_cast<uint8_t>((r[10] & 0x0E) | (w[1] == "additive"));
      return true;
    }
    if (w[0] != "modulator" && w[0] != "carrier")
      return Fail(line, 0,
                  Quoted(w[0]) +
                      ": an instrument's lines are modulator, carrier, feedback and "
                      "connection");
    // 0 or 1, added to the modulator's byte index to reach the chosen operator.
    const size_t op = w[0] == "carrier";
    struct Field {
      const char* name;
      int most;
      size_t byte;
      int shift, bits;
      bool inverted;  // the chip stores an attenuation: 63 - level
    };
    // `byte` is the modulator's index. Two fields may share a byte: "attack 9 decay 3" puts 0x93
    // in byte 4.
    static const Field kFields[] = {
        {"multiplier", 15, 0, 0, 4, false}, {"scaling", 3, 2, 6, 2, false},
        {"level", 63, 2, 0, 6, true},       {"attack", 15, 4, 4, 4, false},
        {"decay", 15, 4, 0, 4, false},      {"sustain", 15, 6, 4, 4, false},
        {"release", 15, 6, 0, 4, false},    {"waveform", 3, 8, 0, 2, false}};
    // Bit numbers in the operator's first byte, above the four bits of the multiplier. A flag
    // takes no value and can be set but not cleared.
    static const std::pair<const char*, int> kFlags[] = {
        {"tremolo", 7}, {"vibrato", 6}, {"sustained", 5}, {"ksr", 4}};
    for (size_t i = 1; i < w.size(); ++i) {
      bool known = false;
      for (const auto& [flag, bit] : kFlags)
        if (w[i] == flag) {
          r[op] = static_cast<uint8_t>(r[op] | 1 << bit);
          known = true;
        }
      if (known) continue;
      const Field* field = nullptr;
      for (const Field& f : kFields)
        if (w[i] == f.name) field = &f;
      if (!field)
        return Fail(line, i,
                    Quoted(w[i]) +
                        " is no operator parameter (multiplier, scaling, level, "
                        "attack, decay, sustain, release, waveform, tremolo, vibrato, sustained, "
                        "ksr)");
      int value;
      if (i + 1 >= w.size() || !ParseNumber(w[i + 1], value) || value > field->most)
        return Fail(
            line, i + 1 < w.size() ? i + 1 : i,
            std::string(field->name) + " needs a number from 0 to " + std::to_string(field->most));
      // Skips the value just read, so the loop goes on with the next parameter name.
      ++i;
      // "level 40" is stored as 63 - 40 = 23. A level left out stays at 0, which is the same as
      // level 63.
      if (field->inverted) value = field->most - value;
      uint8_t& byte = r[field->byte + op];
      // Clearing the field first lets a repeated parameter replace the earlier value. For "scaling
      // 2" the mask is 3 << 6 = 0xC0 and the new bits are 0x80, so the level in the low six bits
      // survives.
      const int mask = ((1 << field->bits) - 1) << field->shift;
      byte = static_cast<uint8_t>((byte & ~mask) | value << field->shift);
    }
    return true;
  }

  // The lines up to the matching "end", kept for when the pattern is played.
  bool Pattern(const Line& line) {
    // The body is stored without being interpreted, so a wrong note in it is reported when a track
    // plays it, at the pattern's own line. A pattern may name another that is defined further
    // down, as long as both stand above the track.
    if (line.words.size() != 2) return Fail(line, 0, "pattern needs one name");
    if (patterns_.count(line.words[1]))
      return Fail(line, 1, "pattern " + Quoted(line.words[1]) + " is defined twice");
    std::vector<Line> body;
    if (!Body(line, body)) return false;
    patterns_[line.words[1]] = std::move(body);
    return true;
  }

  bool Track(const Line& line) {
    const auto& w = line.words;
    int number, volume;
    if (w.size() != 5 || !ParseNumber(w[1], number) || w[3] != "volume" ||
        !ParseNumber(w[4], volume))
      return Fail(line, 0, "track needs: track NUMBER INSTRUMENT volume VOLUME");
    // Tracks must be numbered 1, 2, 3 in file order, because their place in the list is the one
    // thing the stored format keeps.
    if (number != static_cast<int>(song_.tracks.size()) + 1)
      return Fail(line, 1,
                  "track " + w[1] + " where track " + std::to_string(song_.tracks.size() + 1) +
                      " comes next");
    if (volume > 63) return Fail(line, 4, "volumes run from 0 to 63");
    SongTrack track;
    track.line = line.number;
    track.volume = volume;
    // Numbers start at 1, which leaves 0 to mean that no instrument was found.
    for (size_t i = 0; i < song_.instruments.size(); ++i)
      if (song_.instruments[i].name == w[2]) track.instrument = static_cast<int>(i) + 1;
    if (!track.instrument)
      return Fail(line, 2, "no instrument " + Quoted(w[2]) + " is declared above");
    std::vector<Line> body;
    if (!Body(line, body)) return false;
    int ticks = 0, octave = 4;
    // Cleared for each track, so that a "use" or "volume" in the previous track does not carry
    // over.
    instrument_ = 0;
    volume_ = -1;
    if (!Play(body, track, ticks, octave, 0)) return false;
    song_.tracks.push_back(std::move(track));
    return true;
  }

  // Collects lines up to "end" and leaves the cursor after it. Blocks do not nest, so an opening
  // word inside one is taken as a sign of a missing "end" and reported there, not at the end of
  // the file.
  bool Body(const Line& opening, std::vector<Line>& body) {
    while (next_ < lines_.size()) {
      const Line& line = lines_[next_++];
      if (line.words[0] == "end")
        return line.words.size() == 1 || Fail(line, 1, "end stands alone");
      if (line.words[0] == "track" || line.words[0] == "pattern" || line.words[0] == "instrument")
        return Fail(
            line, 0,
            Quoted(line.words[0]) + " inside a " + opening.words[0] + " (is an \"end\" missing?)");
      // A copy, since a pattern keeps its lines for later and each carries the number and columns
      // needed for messages.
      body.push_back(line);
    }
    return Fail(opening, 0, opening.words[0] + " has no \"end\"");
  }

  // "play NAME" plays the pattern once, "play NAME 4" four times.
  bool Play(const std::vector<Line>& body, SongTrack& track, int& ticks, int& octave, int depth) {
    // `ticks` and `octave` are shared with the patterns played from here, so a bar line inside a
    // pattern is measured from the start of the track, and a pattern may begin in the middle of a
    // bar.
    for (const Line& line : body)
      for (size_t i = 0; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        if (word == "|") {
          // Without a "bar" directive the length is 0; testing that first avoids a division by
          // zero and refuses the bar line. With bars of 96 ticks, tick 192 passes and tick 200
          // fails.
          if (!song_.bar_ticks || ticks % song_.bar_ticks)
            return Fail(line, i,
                        "bar line at tick " + std::to_string(ticks) +
                            ", not at the end of a bar of " + std::to_string(song_.bar_ticks) +
                            " ticks");
        } else if (word == "play") {
          if (i + 1 >= line.words.size()) return Fail(line, i, "play needs a pattern name");
          const auto found = patterns_.find(line.words[++i]);
          if (found == patterns_.end())
            return Fail(line, i, "no pattern " + Quoted(line.words[i]) + " is defined above");
          // The track's body has depth 0, so patterns can nest nine levels deep. The limit also
          // ends a pattern that plays itself.
          if (depth > 8) return Fail(line, i, "patterns nest too deep");
          int times = 1;
          // The count is optional: when the next word is no number, `times` stays 1 and that word
          // is read as the next item.
          if (i + 1 < line.words.size() && ParseNumber(line.words[i + 1], times)) {
            ++i;
            if (times < 1 || times > 999) return Fail(line, i, "play repeats 1 to 999 times");
          }
          for (int time = 0; time < times; ++time)
            if (!Play(found->second, track, ticks, octave, depth + 1)) return false;
        } else if (word == "use" || word == "volume") {
          // Setting reads the word after this one, so the index then steps over it. What it sets
          // outlasts the pattern it stands in, up to the next setting or the end of the track.
          if (!Setting(line, i)) return false;
          ++i;
        } else if (!Event(line, i, track, ticks, octave)) {
          return false;
        }
      }
    return true;
  }

  // "use NAME" and "volume V" change the instrument and the volume of the events after them.
  bool Setting(const Line& line, size_t at) {
    const std::string& word = line.words[at];
    if (at + 1 >= line.words.size()) return Fail(line, at, word + " needs a value after it");
    const std::string& value = line.words[at + 1];
    if (word == "volume") {
      int volume;
      if (!ParseNumber(value, volume) || volume > 63)
        return Fail(line, at + 1, "volumes run from 0 to 63");
      volume_ = volume;
      return true;
    }
    for (size_t i = 0; i < song_.instruments.size(); ++i)
      if (song_.instruments[i].name == value) {
        instrument_ = static_cast<int>(i) + 1;
        return true;
      }
    return Fail(line, at + 1, "no instrument " + Quoted(value) + " is declared above");
  }

  bool Event(const Line& line, size_t at, SongTrack& track, int& ticks, int& octave) {
    const std::string& word = line.words[at];
    // Splits the pitch from the length: "eb4:q" becomes "eb4" and "q".
    const size_t colon = word.find(':');
    SongEvent event;
    event.line = line.number;
    event.column = line.Column(at);
    bool rest;
    if (colon == std::string::npos ||
        !ParsePitch(word.substr(0, colon), event.note, event.octave, rest) ||
        !ParseLength(word.substr(colon + 1), event.duration))
      return Fail(line, at, Quoted(word) + " is not a note like eb4:q or a rest like r:h");
    // Tested before each event is added, so that nested repeats of up to 999 each cannot fill
    // memory; CheckSongLimits measures the whole song against the buffer later.
    if (track.events.size() > kMostEvents)
      return Fail(line, at, "more than " + std::to_string(kMostEvents) + " events in the track");
    if (rest) {
      event.note = kRestNote;
      event.octave = static_cast<uint8_t>(octave);  // a rest stays where the line was
    }
    // 0 and -1 are passed on as they are, and EncodeSong puts the track's own values in their
    // place.
    event.instrument = instrument_;
    event.volume = volume_;
    // Remembered for the rests that follow; a track that opens with a rest gets octave 4.
    octave = event.octave;
    ticks += event.duration;
    track.events.push_back(event);
    return true;
  }

  Source source_;
  Song& song_;
  std::vector<Line> lines_;
  // Index of the next line to read, moved by both Parse and Body.
  size_t next_ = 0;
  // Bodies by pattern name; a pattern is added once its "end" is found, and none is added while a
  // track is playing.
  std::map<std::string, std::vector<Line>> patterns_;
  // The track's instrument and volume as "use" and "volume" last set them: 0 and -1 for the
  // track's own.
  int instrument_ = 0;
  int volume_ = -1;
};

}  // namespace

bool ParseSong(const std::string& text, const std::string& file, Song& song, std::string& error) {
  // Starts from an empty song, so nothing of an earlier one remains. After a failure it holds
  // whatever was read up to that point, and callers should not use it.
  song = Song{};
  Parser parser(file, song);
  if (parser.Parse(text)) return true;
  error = parser.Error();
  return false;
}

}  // namespace tools
