// vgashow-make refuses bad input with one line naming it, exit code 2, and nothing written.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "image/png_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/tools/make/test_midi.h"
#include "tests/tools/make/test_pictures.h"
#include "tools/media_files/media_files.h"

namespace {

namespace fs = std::filesystem;

// Reads a whole file back for the tests to alter. EXPECT is used because ASSERT cannot stand in a
// function that returns a value, so a failed read is reported with its error and the test runs on.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(tools::ReadWholeFile(path, bytes, error)) << error;
  return bytes;
}

// A PNG whose header says width x height, its checksum made right so that only the size is wrong.
std::vector<uint8_t> PngClaiming(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
  // Width goes in at byte 16 and height at byte 20, most significant byte first, after the 8-byte
  // signature and the chunk's 4-byte length and 4-byte type. 9000 is 0x2328, so it is written 00
  // 00 23 28. The input needs at least 33 bytes.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  // A PNG chunk's checksum covers its type and its data but not its length: 4 + 13 = 17 bytes from
  // byte 12, with the result stored at byte 29. If it were left stale, a reader could refuse the
  // file for the checksum before looking at the size.
  const uLong crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return png;
}

// Paths of everything below the directory. The set sorts them, so two listings compare equal
// whatever order the iterator visits, and an added or removed entry makes them differ.
std::set<std::string> Listing(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(directory))
    names.insert(entry.path().string());
  return names;
}

std::string SongWith(const std::string& body) {
  return "title \"t\"\ncomposer \"c\"\ntempo 60\nbar 96\n"
         "instrument lead 21 21 1A 00 F2 F2 54 54 00 00 06\n" +
         body;
}

// Builds all the bad inputs first, then runs the tool once per case and checks exit code, error
// text and directory contents together.
TEST(RefusedMake, EachBadInputIsOneLineExitTwoAndNothingWritten) {
  const support::ScratchDirectory scratch;
  const auto drawing = support::DrawingWithText(64, 48);
  const std::string good_png = scratch.File("good.png"), good_jpeg = scratch.File("good.jpg");
  // The broken pictures below are made from these two files, so the test stops here if either
  // cannot be written.
  ASSERT_TRUE(image::WriteRgbPng(good_png, drawing.data(), 64, 48));
  ASSERT_TRUE(support::WriteJpeg(good_jpeg, drawing, 64, 48));
  const auto png = Bytes(good_png), jpeg = Bytes(good_jpeg);
  // Takes its bytes by value, so the good PNG and JPEG stay whole for the cases built after the
  // cut ones.
  const auto half = [](std::vector<uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
  };
  const std::string text = scratch.Write("notes.png", {'h', 'e', 'l', 'l', 'o', '\n'});
  const std::string empty = scratch.Write("empty.png", {});
  const std::string cut_png = scratch.Write("cut.png", half(png));
  const std::string cut_jpeg = scratch.Write("cut.jpg", half(jpeg));
  const std::string zero = scratch.Write("zero.png", PngClaiming(png, 0, 0));
  const std::string huge = scratch.Write("huge.png", PngClaiming(png, 9000, 9000));
  // A directory with a picture's name, to tell a path that exists from one that can be read as a
  // file.
  fs::create_directory(scratch.File("folder.png"));
  const std::string taken = scratch.Write("taken.bin", {1, 2, 3});
  // Writes a song and returns its path. The stream is a temporary that closes at the end of its
  // statement, so the text is on disk before the path is used.
  auto song = [&](const std::string& name, const std::string& body) {
    const std::string path = scratch.File(name);
    std::ofstream(path) << body;
    return path;
  };
  const std::string out = scratch.File("out.bin");
  std::string ten_tracks = SongWith(""), many_instruments = SongWith("");
  for (int t = 1; t <= 10; ++t)
    ten_tracks += "track " + std::to_string(t) + " lead volume 9\n c4:q\nend\n";
  for (int i = 0; i < 64; ++i)
    many_instruments += "instrument i" + std::to_string(i) + " 00 00 00 00 00 00 00 00 00 00 00\n";
  many_instruments += "track 1 lead volume 9\n c4:q\nend\n";
  std::string no_tempo = SongWith("track 1 lead volume 9\n c4:q\nend\n");
  // Nine characters are the tempo line with its newline, so the rest of the song stays valid and
  // only the tempo is lacking.
  no_tempo.erase(no_tempo.find("tempo 60\n"), 9);
  support::MidiTrack note, silent, undefined;
  note.Note(0, 0, 60, 100, 96);
  silent.Tempo(0, 500000);
  // The note fills file bytes 22 to 28, after 14 bytes of file header and 8 of track header. The
  // delta time is byte 29 and 0xF4 is byte 30, the offset the message must give, counted from 0.
  undefined.Note(0, 0, 60, 100, 96).Raw(0, {0xF4});
  const std::string format2 = scratch.Write("two.mid", support::MidiFile(2, 96, {note}));
  const std::string no_notes = scratch.Write("quiet.mid", support::MidiFile(1, 96, {silent}));
  const std::string bad = scratch.Write("bad.mid", support::MidiFile(0, 96, {undefined}));
  // Each case pairs the arguments with a fragment of the error line, which lets the scratch
  // directory's path be left out. Positions read file:line:column, counted from 1: in " c4:q d4:0"
  // the second note starts at column 7. The song files are written while this table is built, so
  // they are already there when the first listing is taken.
  const struct {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"--title", text, "-o", out}, "notes.png: not a PNG or JPEG"},
      {{"--title", empty, "-o", out}, "empty.png: the file is empty"},
      {{"--wave1", cut_png, "-o", out}, "cut.png: not a readable PNG"},
      {{"--wave2", cut_jpeg, "-o", out}, "cut.jpg: the JPEG is cut short"},
      {{"--ribbon", zero, "-o", out}, "zero.png"},
      {{"--title", huge, "-o", out}, "huge.png: the picture is 9000 x 9000 pixels; the largest"},
      {{"--title", scratch.File("missing.png"), "-o", out}, "missing.png does not exist"},
      {{"--title", scratch.File("folder.png"), "-o", out}, "folder.png is not a regular file"},
      {{"--title", good_png, "-o", taken}, "taken.bin: the file exists; add --overwrite"},
      {{"--title", good_png}, "nothing to write"},
      {{"-o", out, "--program", scratch.File("./out.bin")}, "-o and --program both name"},
      {{"--fit", "squash", "-o", out}, "--fit squash: needs contain, cover or stretch"},
      {{"--song", song("a.txt", SongWith("bogus\n")), "-o", out}, "a.txt:6:1: unknown directive"},
      {{"--song", song("b.txt", "tempo 12\n"), "-o", out},
       "b.txt:1:7: tempo needs one number from 19 to 255"},
      {{"--song", song("c.txt", SongWith("track 1 lead volume 9\n c4:x\nend\n")), "-o", out},
       "c.txt:7:2: \"c4:x\" is not a note"},
      {{"--song", song("d.txt", SongWith("track 1 organ volume 9\nend\n")), "-o", out},
       "d.txt:6:9: no instrument \"organ\""},
      {{"--song", song("e.txt", SongWith("track 1 lead volume 9\n c4:q\n")), "-o", out},
       "e.txt:6:1: track has no \"end\""},
      {{"--song", song("f.txt", SongWith("track 1 lead volume 9\nend\n")), "-o", out},
       "f.txt:6:1: track 1 has no note or rest"},
      {{"--song", song("g.txt", ten_tracks), "-o", out}, "g.txt:33:1: more than 9 tracks"},
      {{"--song", song("h.txt", many_instruments), "-o", out},
       "h.txt:69:1: more than 64 instruments"},
      {{"--song", song("i.txt", SongWith("track 1 lead volume 9\n c4:70000\nend\n")), "-o", out},
       "i.txt:7:2: a duration of 70000 ticks; durations run from 1 to 65535"},
      {{"--song", song("j.txt", SongWith("track 1 lead volume 9\n c4:q d4:0\nend\n")), "-o", out},
       "j.txt:7:7: a duration of 0 ticks"},
      {{"--song", song("blank.txt", ""), "-o", out}, "blank.txt:1:1: the song has no tempo line"},
      {{"--song", song("l.txt", "# a song to come\n\n"), "-o", out},
       "l.txt:1:1: the song has no tempo line"},
      {{"--song", song("m.txt", no_tempo), "-o", out}, "m.txt:1:1: the song has no tempo line"},
      {{"--song", song("n.txt", "tempo 256\n"), "-o", out},
       "n.txt:1:7: tempo needs one number from 19 to 255"},
      {{"--song", song("o.txt", "tempo 18\n"), "-o", out},
       "o.txt:1:7: tempo needs one number from 19 to 255"},
      {{"--song", good_jpeg, "-o", out},
       "good.jpg is a JPEG picture, not a song; give --song the song notation"},
      {{"--song", good_png, "-o", out}, "good.png is a PNG picture, not a song"},
      {{"--song", song("esc.txt", "tempo 48\n\033]0;PWNED\007\n"), "-o", out},
       "esc.txt:2:1: unknown directive \"\\x1B]0;PWNED\\x07\""},
      {{"--song", song("use.txt", SongWith("track 1 lead volume 9\n use \033[2J c4:q\nend\n")),
        "-o", out},
       "use.txt:7:6: no instrument \"\\x1B[2J\" is declared above"},
      {{"--song", song("nul.txt", std::string("tempo 48\nab\0cd\n", 15)), "-o", out},
       "nul.txt:2:1: unknown directive \"ab\\x00cd\""},
      {{"--song", song("long.txt", "tempo 48\n" + std::string(1'000'000, 'x')), "-o", out},
       "long.txt:2:1: unknown directive \"xxxxxxxxxx"},
      {{"--credits", song("tag.txt", "{\033[2J}\n"), "-o", out},
       "tag.txt:1:1: \"{\\x1B[2J}\": no such colour"},
      {{"--credits", song("wide.txt", "{" + std::string(1'000'000, 'y') + "}"), "-o", out},
       "yyy... (1000000 bytes)}\": no such colour"},
      {{"--song", format2, "-o", out}, "two.mid: format 2"},
      {{"--song", no_notes, "-o", out}, "quiet.mid: the file has no notes"},
      {{"--song", bad, "-o", out}, "bad.mid: track 1, byte 30: a system message"},
      {{"--song", bad, "--song-out", bad, "--overwrite"}, "bad.mid is the file --song reads"},
      {{"--transpose", "3", "-o", out}, "--channels, --transpose and --start need a song"},
      {{"--song", song("k.txt", SongWith("")), "--start", "3", "-o", out},
       "k.txt is in the song notation; --channels, --transpose and --start choose from a MIDI"},
      {{"--song", format2, "--transpose", "49", "-o", out}, "--transpose 49: needs a whole"},
      {{"--song", format2, "--channels", "3,17", "-o", out}, "--channels 3,17: needs channels"},
      {{"--song", format2, "--start", "-1", "-o", out}, "--start -1: needs seconds"},
  };
  for (const auto& c : cases) {
    // Taken afresh for each run, so a stray file is charged to the case that left it.
    const auto before = Listing(scratch.path());
    std::vector<std::string> command = {VGASHOW_MAKE};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const support::ChildEnd run = support::RunChild(command);
    // Names the case in the failure messages, since the checks are shared by the whole table.
    SCOPED_TRACE(c.says);
    EXPECT_EQ(run.code, 2) << run.Output();
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Nothing of the user's file reaches the terminal as a command, nor as a line's length.
    EXPECT_TRUE(std::none_of(run.err.begin(), run.err.end() - 1, [](char c) {
      // Where char is signed, a byte such as 0xC3 would be negative and pass for a control
      // character without the cast. The range stops one short of the end to leave out the closing
      // newline.
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    })) << run.err;
    // The songs with a word of 1,000,000 bytes need this bound: the message has to shorten what it
    // quotes. The failure text is cut too, so a miss does not flood the log.
    EXPECT_LT(run.err.size(), 400u) << run.err.substr(0, 400);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(Listing(scratch.path()), before);
  }
}

// The picture here is valid in form and size, and is refused for its content alone.
TEST(RefusedMake, APictureTooDetailedForItsBlockSaysTheSizes) {
  const support::ScratchDirectory scratch;
  std::vector<uint8_t> noise(320 * 200 * 3);
  uint32_t state = 1;
  // A fixed seed gives the same noise on every run. The unsigned arithmetic wraps at 32 bits, and
  // the top byte is taken because the low bits of such a generator repeat quickly. The first state
  // is 0x41C67EA6, so the first byte is 0x41.
  for (uint8_t& v : noise) v = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 24);
  const std::string path = scratch.File("noise.png");
  ASSERT_TRUE(image::WriteRgbPng(path, noise.data(), 320, 200));
  const support::ChildEnd run =
      support::RunChild({VGASHOW_MAKE, "--ribbon", path, "-o", scratch.File("out.bin")});
  EXPECT_EQ(run.code, 2) << run.Output();
  // The message must state the room there is, not only that the picture does not fit.
  EXPECT_NE(run.err.find("its block holds 6644"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(scratch.File("out.bin")));
}

}  // namespace
