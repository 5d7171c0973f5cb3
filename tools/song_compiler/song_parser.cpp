#include <cctype>
#include <map>
#include <sstream>

#include "tools/song_compiler/song.h"

namespace tools {

namespace {

struct Source {
  const std::string& file;
  std::string error;
  bool Fail(int line, const std::string& reason) {
    error = file + ":" + std::to_string(line) + ": " + reason;
    return false;
  }
};

// The words of one line, with "quoted text" as one word (quotes kept) and # comments dropped.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  for (size_t i = 0; i < line.size();) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      const size_t end = close == std::string::npos ? line.size() : close + 1;
      words.push_back(line.substr(i, end - i));
      i = end;
    } else {
      size_t end = i;
      while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
      words.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

bool ParseNumber(const std::string& word, int& value) {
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
  rest = word == "r";
  if (rest) return true;
  static const int kSemitone[] = {10, 12, 1, 3, 5, 6, 8};  // a..g as notes 1..12 (C = 1)
  if (word.size() < 2 || word[0] < 'a' || word[0] > 'g') return false;
  int n = kSemitone[word[0] - 'a'];
  size_t at = 1;
  if (word[at] == '#' || (word[at] == 'b' && word.size() == 3)) {
    n += word[at] == '#' ? 1 : -1;
    ++at;
  }
  if (at + 1 != word.size() || word[at] < '0' || word[at] > '7') return false;
  note = static_cast<uint8_t>((n + 11) % 12 + 1);
  octave = static_cast<uint8_t>(word[at] - '0');
  // B sharp and C flat cross into the next or previous octave.
  if (n == 13 && octave < 7) ++octave;
  if (n == 0 && octave > 0) --octave;
  return true;
}

struct Line {
  int number;
  std::vector<std::string> words;
};

class Parser {
 public:
  Parser(const std::string& file, Song& song) : source_{file, {}}, song_(song) {}

  bool Parse(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
      ++number;
      auto words = Words(raw);
      if (!words.empty()) lines_.push_back({number, std::move(words)});
    }
    song_.last_line = number;
    for (next_ = 0; next_ < lines_.size();)
      if (!Directive(lines_[next_++])) return false;
    return true;
  }

  const std::string& Error() const { return source_.error; }

 private:
  bool Directive(const Line& line) {
    const auto& w = line.words;
    const std::string& what = w[0];
    if (what == "title" || what == "composer") return Text(line, what == "title" ? 32 : 64);
    if (what == "tempo" || what == "bar") {
      int value;
      if (w.size() != 2 || !ParseNumber(w[1], value) || value < 1 || value > 255)
        return source_.Fail(line.number, what + " needs one number from 1 to 255");
      (what == "tempo" ? song_.tempo : song_.bar_ticks) = value;
      if (what == "tempo") song_.tempo_line = line.number;
      return true;
    }
    if (what == "instrument") return Instrument(line);
    if (what == "pattern") return Pattern(line);
    if (what == "track") return Track(line);
    return source_.Fail(line.number, "unknown directive \"" + what + "\"");
  }

  bool Text(const Line& line, size_t width) {
    const auto& w = line.words;
    if (w.size() != 2 || w[1].size() < 2 || w[1].front() != '"' || w[1].back() != '"')
      return source_.Fail(line.number, w[0] + " needs one \"quoted\" text");
    const std::string text = w[1].substr(1, w[1].size() - 2);
    if (text.size() > width)
      return source_.Fail(line.number,
                          w[0] + " is longer than " + std::to_string(width) + " characters");
    for (char c : text)
      if (c < 32 || c > 126)
        return source_.Fail(line.number, w[0] + " must be plain printable text");
    (w[0] == "title" ? song_.title : song_.composer) = text;
    return true;
  }

  bool Instrument(const Line& line) {
    const auto& w = line.words;
    if (w.size() != 13)
      return source_.Fail(line.number, "instrument needs a name and 11 register bytes in hex");
    if (w[1].size() > 8)
      return source_.Fail(line.number, "instrument names have at most 8 characters");
    SongInstrument instrument{w[1], {}, line.number};
    for (size_t i = 0; i < 11; ++i)
      if (!ParseHexByte(w[2 + i], instrument.registers[i]))
        return source_.Fail(line.number, "\"" + w[2 + i] + "\" is not a two-digit hex byte");
    for (const auto& other : song_.instruments)
      if (other.name == instrument.name)
        return source_.Fail(line.number,
                            "instrument \"" + instrument.name + "\" is declared twice");
    song_.instruments.push_back(instrument);
    return true;
  }

  // The lines up to the matching "end", kept for when the pattern is played.
  bool Pattern(const Line& line) {
    if (line.words.size() != 2) return source_.Fail(line.number, "pattern needs one name");
    if (patterns_.count(line.words[1]))
      return source_.Fail(line.number, "pattern \"" + line.words[1] + "\" is defined twice");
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
      return source_.Fail(line.number, "track needs: track NUMBER INSTRUMENT volume VOLUME");
    if (number != static_cast<int>(song_.tracks.size()) + 1)
      return source_.Fail(line.number, "track " + w[1] + " where track " +
                                           std::to_string(song_.tracks.size() + 1) + " comes next");
    if (volume > 63) return source_.Fail(line.number, "volumes run from 0 to 63");
    SongTrack track;
    track.line = line.number;
    track.volume = volume;
    for (size_t i = 0; i < song_.instruments.size(); ++i)
      if (song_.instruments[i].name == w[2]) track.instrument = static_cast<int>(i) + 1;
    if (!track.instrument)
      return source_.Fail(line.number, "no instrument \"" + w[2] + "\" is declared above");
    std::vector<Line> body;
    if (!Body(line, body)) return false;
    int ticks = 0, octave = 4;
    if (!Play(body, track, ticks, octave, 0)) return false;
    song_.tracks.push_back(std::move(track));
    return true;
  }

  bool Body(const Line& opening, std::vector<Line>& body) {
    while (next_ < lines_.size()) {
      const Line& line = lines_[next_++];
      if (line.words[0] == "end")
        return line.words.size() == 1 || source_.Fail(line.number, "end stands alone");
      if (line.words[0] == "track" || line.words[0] == "pattern")
        return source_.Fail(line.number, "\"" + line.words[0] + "\" inside a " + opening.words[0] +
                                             " (is an \"end\" missing?)");
      body.push_back(line);
    }
    return source_.Fail(opening.number, opening.words[0] + " has no \"end\"");
  }

  bool Play(const std::vector<Line>& body, SongTrack& track, int& ticks, int& octave, int depth) {
    for (const Line& line : body)
      for (size_t i = 0; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        if (word == "|") {
          if (!song_.bar_ticks || ticks % song_.bar_ticks)
            return source_.Fail(line.number, "bar line at tick " + std::to_string(ticks) +
                                                 ", not at the end of a bar of " +
                                                 std::to_string(song_.bar_ticks) + " ticks");
        } else if (word == "play") {
          if (i + 1 >= line.words.size())
            return source_.Fail(line.number, "play needs a pattern name");
          const auto found = patterns_.find(line.words[++i]);
          if (found == patterns_.end())
            return source_.Fail(line.number,
                                "no pattern \"" + line.words[i] + "\" is defined above");
          if (depth > 8) return source_.Fail(line.number, "patterns nest too deep");
          if (!Play(found->second, track, ticks, octave, depth + 1)) return false;
        } else if (!Event(line.number, word, track, ticks, octave)) {
          return false;
        }
      }
    return true;
  }

  bool Event(int line, const std::string& word, SongTrack& track, int& ticks, int& octave) {
    const size_t colon = word.find(':');
    SongEvent event;
    event.line = line;
    bool rest;
    if (colon == std::string::npos ||
        !ParsePitch(word.substr(0, colon), event.note, event.octave, rest) ||
        !ParseLength(word.substr(colon + 1), event.duration))
      return source_.Fail(line, "\"" + word + "\" is not a note like eb4:q or a rest like r:h");
    if (rest) {
      event.note = kRestNote;
      event.octave = static_cast<uint8_t>(octave);  // a rest stays where the line was
    }
    octave = event.octave;
    ticks += event.duration;
    track.events.push_back(event);
    return true;
  }

  Source source_;
  Song& song_;
  std::vector<Line> lines_;
  size_t next_ = 0;
  std::map<std::string, std::vector<Line>> patterns_;
};

}  // namespace

bool ParseSong(const std::string& text, const std::string& file, Song& song, std::string& error) {
  song = Song{};
  Parser parser(file, song);
  if (parser.Parse(text)) return true;
  error = parser.Error();
  return false;
}

}  // namespace tools
