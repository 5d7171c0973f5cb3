/*
 * Holds a bank of two-operator FM instruments and maps General MIDI programs and drum keys onto
 * it. Each row of the bank is written as musical parameters, and Make has Registers pack them into
 * the chip's eleven bytes at compile time. InstrumentForProgram and DrumForKey go through tables
 * of names, which Find resolves to rows of the bank, so several programs or keys can share one
 * instrument. A name in those tables must therefore be spelt exactly as in the bank.
 */
#include "tools/make/gm_bank.h"

#include <string_view>

namespace tools {

namespace {

// One operator as a sound designer thinks of it; the chip's bytes are made from it below.
struct Op {
  int multiplier;  // 0 is half the note's frequency, 1..15 whole multiples (11, 13, 14 round)
  int level;       // attenuation, 0 (loudest) to 63; the carrier's is replaced by the volume
  // A higher rate is faster and a decay of 0 holds the level, so the plain organ has decay 0 with
  // sustain 0; sustain 15 is the chip's lowest level, close to silence.
  int attack, decay, sustain, release;  // 0..15; sustain is an attenuation in 3 dB steps
  int wave = 0;                         // 0 sine, 1 half sine, 2 rectified, 3 quarter pulses
  int flags = 0;
};

// These four share a byte with the multiplier's 0 to 15, so they must stay within bits 4 to 7.
// kHeld makes the envelope wait at the sustain level until the key is let go; without it the sound
// goes on falling at the release rate while the key is down. kRateScaling makes the envelope run
// faster on higher notes.
constexpr int kTremolo = 0x80, kVibrato = 0x40, kHeld = 0x20, kRateScaling = 0x10;

// The order of the fields is the order inside the braces of the bank's rows: modulator, carrier,
// feedback, additive.
struct Voice {
  Op modulator, carrier;
  // How strongly the modulator's output is fed back into itself; from 0, no feedback, the tone
  // grows brighter and finally turns towards noise.
  int feedback;  // 0..7
  // True sends both operators to the output; false lets the modulator bend the carrier's phase, so
  // that its level sets brightness instead of loudness.
  bool additive;
};

// Packs a voice in pairs, modulator byte before carrier byte, with the one byte that both share at
// the end. The piano row shows it: multiplier 1 with kHeld is 0x21, the carrier's with
// kRateScaling as well 0x31; level 26 is 0x1A, then 0; attack 15 with decay 4 and 2 gives 0xF4 and
// 0xF2; sustain 15 with release 8 gives 0xF8 twice; both waves are 0, and feedback 4 shifted left
// by one is 8.
constexpr std::array<uint8_t, 11> Registers(const Voice& v) {
  const Op& m = v.modulator;
  const Op& c = v.carrier;
  // Braces refuse to narrow an int to a byte, so each value is cast. The cast checks nothing:
  // fields must keep to the ranges given in Op, since a decay of 16 would change the attack's
  // lowest bit.
  auto b = [](int x) { return static_cast<uint8_t>(x); };
  // The carrier's own `level` is not used: the fourth byte is a fixed 0, so giving a bank row
  // another carrier level would change nothing.
  return {b(m.flags | m.multiplier), b(c.flags | c.multiplier), b(m.level),
          // No key-scale level: a General MIDI synthesiser's high notes are not quieter, and
          // with it a melody faded against its bass.
          b(0), b(m.attack << 4 | m.decay), b(c.attack << 4 | c.decay),
          b(m.sustain << 4 | m.release), b(c.sustain << 4 | c.release), b(m.wave), b(c.wave),
          b(v.feedback << 1 | (v.additive ? 1 : 0))};
}

constexpr FmInstrument Make(const char* name, const Voice& voice, int trim = 0) {
  return {name, Registers(voice), trim};
}

constexpr int H = kHeld, V = kVibrato, T = kTremolo, K = kRateScaling;

// Held envelopes that fall to silence at the decay rate are struck and damped sounds: the
// decay shapes the note while the key is down, the release how fast it is damped.
constexpr FmInstrument kBank[] = {
    // Piano
    Make("piano", {{1, 26, 15, 4, 15, 8, 0, H}, {1, 0, 15, 2, 15, 8, 0, H | K}, 4, false}),
    Make("brightpn", {{1, 22, 15, 4, 15, 8, 0, H}, {1, 0, 15, 3, 15, 8, 0, H | K}, 5, false}),
    Make("epiano", {{1, 32, 15, 6, 15, 7, 0, H}, {1, 0, 15, 4, 15, 7, 0, H | K}, 1, false}),
    Make("epiano2", {{5, 34, 15, 8, 15, 7, 0, H}, {1, 0, 15, 4, 15, 7, 0, H | K}, 0, false}),
    Make("harpsi", {{2, 18, 15, 6, 15, 6, 0, H}, {1, 0, 15, 5, 15, 7, 0, H | K}, 6, false}, 2),
    Make("clavinet", {{3, 20, 15, 7, 15, 8, 0, H}, {1, 0, 15, 6, 15, 8, 0, H | K}, 4, false}, 2),
    // Chromatic percussion
    Make("celesta", {{4, 30, 15, 7, 15, 6, 0, H}, {1, 0, 15, 5, 15, 5, 0, H | K}, 0, false}),
    Make("glock", {{7, 32, 15, 6, 15, 6, 0, H}, {1, 0, 15, 5, 15, 5, 0, H | K}, 0, false}),
    Make("vibes", {{4, 40, 15, 5, 15, 6, 0, H}, {1, 0, 15, 4, 15, 6, 0, H | T}, 0, false}),
    Make("marimba", {{3, 26, 15, 8, 15, 8, 0, H}, {1, 0, 15, 7, 15, 7, 0, H | K}, 0, false}),
    Make("xylo", {{4, 24, 15, 9, 15, 9, 0, H}, {1, 0, 15, 8, 15, 8, 0, H | K}, 0, false}),
    Make("bells", {{5, 28, 15, 4, 15, 4, 0, H}, {2, 0, 15, 3, 15, 4, 0, H}, 0, false}),
    Make("dulcimer", {{3, 24, 15, 6, 15, 7, 0, H}, {1, 0, 15, 5, 15, 6, 0, H | K}, 2, false}),
    // Organ: both operators heard, so the volume sets both
    Make("organ", {{2, 0, 15, 0, 0, 8, 0, H}, {1, 0, 15, 0, 0, 8, 0, H}, 2, true}, 4),
    Make("percorgn", {{3, 0, 15, 6, 6, 8, 0, H}, {1, 0, 15, 0, 0, 8, 0, H}, 0, true}, 4),
    Make("pipeorgn", {{2, 0, 10, 0, 0, 6, 0, H}, {1, 0, 10, 0, 0, 6, 0, H}, 4, true}, 4),
    Make("accordn", {{1, 20, 12, 0, 0, 7, 0, H | V}, {1, 0, 12, 0, 0, 7, 0, H | V}, 5, false}, 2),
    Make("harmnica", {{1, 22, 11, 2, 2, 7, 0, H}, {1, 0, 11, 0, 0, 7, 0, H | V}, 4, false}, 2),
    // Guitar
    Make("nylon", {{1, 32, 15, 7, 15, 7, 0, H}, {1, 0, 15, 4, 15, 7, 0, H | K}, 2, false}),
    Make("steel", {{3, 26, 15, 6, 15, 7, 0, H}, {1, 0, 15, 4, 15, 7, 0, H | K}, 2, false}),
    Make("jazzgtr", {{1, 34, 15, 5, 15, 7, 0, H}, {1, 0, 15, 3, 15, 7, 0, H | K}, 1, false}),
    Make("mutegtr", {{3, 22, 15, 8, 15, 9, 0, H}, {1, 0, 15, 8, 15, 9, 0, H | K}, 3, false}),
    Make("overdrv", {{1, 20, 15, 2, 3, 6, 0, H}, {1, 0, 15, 2, 2, 6, 0, H}, 5, false}, 4),
    Make("distort", {{1, 16, 15, 1, 1, 6, 0, H}, {1, 0, 15, 1, 1, 6, 1, H}, 6, false}, 5),
    // Bass
    Make("acbass", {{1, 22, 15, 5, 15, 8, 0, H}, {1, 0, 15, 4, 15, 8, 0, H}, 3, false}),
    Make("elbass", {{1, 20, 15, 4, 15, 8, 0, H}, {1, 0, 15, 3, 15, 8, 0, H}, 4, false}),
    Make("fretless", {{1, 28, 12, 2, 15, 7, 0, H}, {1, 0, 13, 2, 15, 7, 0, H | V}, 2, false}),
    Make("slapbass", {{3, 18, 15, 7, 15, 8, 0, H}, {1, 0, 15, 4, 15, 8, 0, H}, 5, false}),
    Make("synbass", {{1, 12, 15, 5, 4, 7, 0, H}, {1, 0, 15, 3, 2, 7, 0, H}, 6, false}, 3),
    // Strings
    Make("strings", {{1, 22, 7, 0, 0, 6, 0, H | V}, {1, 0, 7, 0, 0, 6, 0, H | V}, 5, false}, 2),
    Make("tremstr", {{1, 22, 8, 0, 0, 6, 0, H | V}, {1, 0, 8, 0, 0, 6, 0, H | T}, 5, false}, 2),
    Make("pizz", {{1, 26, 15, 7, 15, 7, 0, H}, {1, 0, 15, 6, 15, 7, 0, H | K}, 3, false}),
    Make("harp", {{4, 40, 15, 5, 15, 5, 0, H}, {1, 0, 15, 3, 15, 5, 0, H | K}, 0, false}),
    Make("timpani", {{1, 26, 15, 5, 15, 5, 0, H}, {1, 0, 15, 3, 15, 5, 0, H}, 4, false}),
    // Ensemble
    Make("ensemble", {{1, 24, 6, 0, 0, 5, 0, H | V}, {1, 0, 6, 0, 0, 5, 0, H | V}, 4, false}, 10),
    Make("synstr", {{1, 18, 6, 0, 0, 5, 0, H}, {1, 0, 6, 0, 0, 5, 0, H | V}, 6, false}, 3),
    Make("choir", {{1, 32, 6, 0, 0, 5, 0, H | V}, {1, 0, 6, 0, 0, 5, 0, H | V}, 3, false}),
    Make("orchhit", {{1, 10, 15, 6, 15, 6, 0, H}, {1, 0, 15, 6, 15, 6, 0, H}, 7, false}, 4),
    // Brass
    Make("trumpet", {{1, 18, 8, 3, 2, 6, 0, H}, {1, 0, 9, 2, 1, 6, 0, H | V}, 4, false}, 2),
    Make("trombone", {{1, 22, 7, 2, 2, 6, 0, H}, {1, 0, 8, 2, 1, 6, 0, H}, 3, false}, 2),
    Make("mutetpt", {{2, 22, 9, 3, 2, 6, 0, H}, {1, 0, 9, 2, 1, 6, 0, H}, 2, false}, 2),
    Make("horn", {{1, 30, 7, 2, 2, 6, 0, H}, {1, 0, 7, 1, 1, 6, 0, H}, 2, false}),
    Make("brass", {{1, 16, 8, 2, 2, 6, 0, H}, {1, 0, 8, 1, 1, 6, 0, H}, 5, false}, 3),
    Make("synbrass", {{1, 14, 9, 4, 4, 6, 0, H}, {1, 0, 10, 1, 1, 6, 0, H}, 6, false}, 3),
    // Reed
    Make("sax", {{1, 20, 10, 2, 1, 6, 0, H}, {1, 0, 11, 0, 0, 6, 0, H | V}, 5, false}, 3),
    Make("oboe", {{3, 26, 10, 0, 0, 6, 0, H}, {1, 0, 10, 0, 0, 6, 0, H | V}, 3, false}, 2),
    Make("bassoon", {{2, 24, 10, 0, 0, 6, 0, H}, {1, 0, 10, 0, 0, 6, 0, H}, 3, false}, 2),
    Make("clarinet", {{2, 28, 11, 0, 0, 6, 0, H}, {1, 0, 11, 0, 0, 6, 0, H}, 0, false}),
    // Pipe
    Make("flute", {{2, 44, 9, 0, 0, 6, 0, H | V}, {1, 0, 9, 0, 0, 6, 0, H | V}, 0, false}),
    Make("panflute", {{3, 40, 8, 4, 4, 6, 0, H}, {1, 0, 8, 0, 0, 6, 0, H | V}, 7, false}),
    // Synth lead
    Make("square", {{2, 16, 15, 0, 0, 7, 0, H}, {1, 0, 15, 0, 0, 7, 0, H}, 0, false}, 3),
    Make("saw", {{1, 14, 15, 0, 0, 7, 0, H}, {1, 0, 15, 0, 0, 7, 0, H}, 6, false}, 3),
    Make("chiff", {{1, 24, 15, 6, 8, 7, 0, H}, {1, 0, 15, 0, 0, 7, 0, H}, 5, false}, 2),
    Make("fifths", {{3, 0, 15, 0, 0, 7, 0, H}, {1, 0, 15, 0, 0, 7, 0, H}, 0, true}, 4),
    // Synth pad
    Make("warmpad", {{1, 30, 5, 0, 0, 5, 0, H | V}, {1, 0, 5, 0, 0, 5, 0, H | V}, 3, false}),
    Make("polysyn", {{1, 20, 12, 3, 3, 6, 0, H}, {1, 0, 12, 2, 2, 6, 0, H}, 5, false}, 2),
    Make("glasspad", {{3, 32, 5, 0, 0, 5, 0, H}, {1, 0, 5, 0, 0, 5, 0, H | V}, 2, false}),
    // Synth effects
    Make("crystal", {{6, 30, 15, 4, 15, 4, 0, H}, {1, 0, 15, 3, 15, 4, 0, H}, 0, false}),
    Make("atmos", {{2, 28, 6, 0, 0, 5, 0, H | V}, {1, 0, 6, 0, 0, 5, 0, H | T}, 2, false}),
    // Ethnic
    Make("sitar", {{1, 16, 15, 4, 15, 7, 0, H}, {1, 0, 15, 4, 15, 7, 1, H}, 6, false}, 3),
    Make("banjo", {{3, 22, 15, 8, 15, 8, 0, H}, {1, 0, 15, 6, 15, 8, 0, H | K}, 4, false}),
    Make("koto", {{2, 26, 15, 6, 15, 7, 0, H}, {1, 0, 15, 5, 15, 7, 0, H | K}, 2, false}),
    Make("kalimba", {{4, 30, 15, 8, 15, 7, 0, H}, {1, 0, 15, 6, 15, 6, 0, H | K}, 0, false}),
    Make("bagpipe", {{1, 18, 12, 0, 0, 6, 0, H}, {1, 0, 12, 0, 0, 6, 0, H}, 5, false}, 3),
    // Percussive
    Make("steeldrm", {{4, 28, 15, 6, 15, 6, 0, H}, {1, 0, 15, 5, 15, 6, 0, H}, 0, false}),
    Make("woodblk", {{6, 20, 15, 9, 15, 9, 0, H}, {3, 0, 15, 9, 15, 9, 0, H}, 0, false}),
    Make("taiko", {{0, 20, 15, 7, 15, 7, 0, H}, {1, 0, 15, 6, 15, 6, 0, H}, 6, false}),
    // Sound effects
    Make("noise", {{15, 0, 10, 4, 15, 5, 0, H}, {1, 0, 10, 4, 15, 5, 0, H}, 7, false}, 6),
    // Drums: the modulator's strongest feedback at a high multiple is the chip's noise
    Make("kick", {{0, 24, 15, 8, 15, 8, 0, H}, {0, 0, 15, 7, 15, 8, 0, H}, 5, false}),
    Make("snare", {{15, 0, 15, 7, 15, 7, 0, H}, {1, 0, 15, 7, 15, 7, 0, H}, 7, false}, 2),
    Make("hatclose", {{15, 0, 15, 7, 15, 7, 0, H}, {7, 0, 15, 7, 15, 7, 0, H}, 7, false}, 2),
    Make("hatopen", {{15, 0, 15, 5, 15, 5, 0, H}, {7, 0, 15, 5, 15, 5, 0, H}, 7, false}, 3),
    Make("tom", {{1, 28, 15, 6, 15, 7, 0, H}, {1, 0, 15, 6, 15, 7, 0, H}, 4, false}),
    Make("crash", {{15, 0, 15, 4, 15, 5, 0, H}, {10, 0, 15, 4, 15, 5, 0, H}, 7, false}, 2),
    Make("ride", {{12, 8, 15, 5, 15, 5, 0, H}, {5, 0, 15, 5, 15, 5, 0, H}, 6, false}, 2),
    Make("claps", {{15, 0, 15, 7, 15, 7, 0, H}, {2, 0, 15, 7, 15, 7, 0, H}, 7, false}),
    Make("cowbell", {{3, 24, 15, 8, 15, 8, 0, H}, {1, 0, 15, 7, 15, 8, 0, H}, 0, false}, 2),
};

// Searches the bank from the top and gives a pointer to the row itself, or null for an unknown
// name. string_view makes the comparison one of characters, where == on two char pointers would
// compare addresses. Should two rows share a name, the first is found.
constexpr const FmInstrument* Find(const char* name) {
  for (const FmInstrument& i : kBank)
    if (std::string_view(i.name) == name) return &i;
  return nullptr;
}

// Each program's instrument by name, eight to a line as the families go.
constexpr const char* kProgramNames[128] = {
    "piano",    "brightpn", "brightpn", "piano",    "epiano",   "epiano2",  "harpsi",   "clavinet",
    "celesta",  "glock",    "glock",    "vibes",    "marimba",  "xylo",     "bells",    "dulcimer",
    "organ",    "percorgn", "organ",    "pipeorgn", "accordn",  "accordn",  "harmnica", "accordn",
    "nylon",    "steel",    "jazzgtr",  "steel",    "mutegtr",  "overdrv",  "distort",  "celesta",
    "acbass",   "elbass",   "elbass",   "fretless", "slapbass", "slapbass", "synbass",  "synbass",
    "strings",  "strings",  "strings",  "strings",  "tremstr",  "pizz",     "harp",     "timpani",
    "ensemble", "ensemble", "synstr",   "synstr",   "choir",    "choir",    "choir",    "orchhit",
    "trumpet",  "trombone", "trombone", "mutetpt",  "horn",     "brass",    "synbrass", "synbrass",
    "sax",      "sax",      "sax",      "sax",      "oboe",     "oboe",     "bassoon",  "clarinet",
    "flute",    "flute",    "flute",    "panflute", "panflute", "panflute", "flute",    "flute",
    "square",   "saw",      "flute",    "chiff",    "distort",  "choir",    "fifths",   "saw",
    "warmpad",  "warmpad",  "polysyn",  "choir",    "warmpad",  "glasspad", "glasspad", "warmpad",
    "crystal",  "atmos",    "crystal",  "atmos",    "crystal",  "atmos",    "crystal",  "atmos",
    "sitar",    "banjo",    "sitar",    "koto",     "kalimba",  "bagpipe",  "strings",  "oboe",
    "glock",    "woodblk",  "steeldrm", "woodblk",  "taiko",    "taiko",    "taiko",    "crash",
    "noise",    "noise",    "noise",    "noise",    "noise",    "noise",    "noise",    "noise",
};

}  // namespace

// Entry n covers programs 8n to 8n + 7, in step with the lines of kProgramNames: program 26,
// jazzgtr, is in family 26 / 8 = 3, guitar.
const std::array<const char*, 16> kProgramFamilies = {"piano",         "chromatic percussion",
                                                      "organ",         "guitar",
                                                      "bass",          "strings",
                                                      "ensemble",      "brass",
                                                      "reed",          "pipe",
                                                      "synth lead",    "synth pad",
                                                      "synth effects", "ethnic",
                                                      "percussive",    "sound effects"};

// Programs count from 0. The mask brings any number into 0 to 127, so 128 gives program 0, the
// piano, and the table lookup stays in bounds. The result is dereferenced without a test, which
// holds because each of the 128 names has a row in the bank; a new name in the table needs its row
// added first.
const FmInstrument& InstrumentForProgram(int program) {
  return *Find(kProgramNames[program & 0x7F]);
}

// Gives a drum key its instrument, the key to play it at and a length in seconds. Keys 35 to 81
// are covered without gaps or overlaps, so the order of the ranges does not matter; keys outside
// come back with a null instrument, which the caller must test for before using it.
FmDrum DrumForKey(int key) {
  struct Range {
    int first, last;
    const char* name;
    // The value 0 works as a marker, so no range can ask for key 0 itself. Ranges marked so are
    // played an octave above the key that was struck: tom key 41 sounds at 53, while snare key 38
    // is fixed at 55.
    int played_at;  // 0: at its own key
    double seconds;
  };
  // Toms and hand drums keep their keys' pitches, high to low as the kit has them; the rest
  // sound at one pitch each.
  static constexpr Range kRanges[] = {
      {35, 36, "kick", 43, 0.2},      {37, 37, "woodblk", 72, 0.08},
      {38, 38, "snare", 55, 0.15},    {39, 39, "claps", 60, 0.12},
      {40, 40, "snare", 57, 0.15},    {41, 41, "tom", 0, 0.25},
      {42, 42, "hatclose", 84, 0.05}, {43, 43, "tom", 0, 0.25},
      {44, 44, "hatclose", 82, 0.05}, {45, 45, "tom", 0, 0.25},
      {46, 46, "hatopen", 84, 0.3},   {47, 48, "tom", 0, 0.25},
      {49, 49, "crash", 74, 1.0},     {50, 50, "tom", 0, 0.25},
      {51, 51, "ride", 84, 0.5},      {52, 52, "crash", 76, 1.0},
      {53, 53, "ride", 88, 0.4},      {54, 54, "hatclose", 86, 0.1},
      {55, 55, "crash", 78, 0.6},     {56, 56, "cowbell", 80, 0.15},
      {57, 57, "crash", 75, 1.0},     {58, 58, "woodblk", 70, 0.2},
      {59, 59, "ride", 86, 0.5},      {60, 66, "tom", 0, 0.2},
      {67, 68, "cowbell", 0, 0.12},   {69, 70, "hatclose", 88, 0.06},
      {71, 72, "flute", 0, 0.2},      {73, 74, "hatclose", 80, 0.08},
      {75, 77, "woodblk", 0, 0.08},   {78, 79, "woodblk", 0, 0.1},
      {80, 81, "cowbell", 0, 0.2},
  };
  for (const Range& r : kRanges)
    if (key >= r.first && key <= r.last)
      return {Find(r.name), r.played_at ? r.played_at : key + 12, r.seconds};
  // The key comes back as it was given, without the octave added above, and the length is 0.
  return {nullptr, key, 0};
}

// A view of the bank and not a copy, valid for the whole run since the bank is static. It lists
// the drum instruments too, after the melodic ones.
std::span<const FmInstrument> BankInstruments() {
  return kBank;
}

}  // namespace tools
