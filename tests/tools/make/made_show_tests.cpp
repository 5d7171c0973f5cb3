// vgashow-make end to end: pictures of the test's own making into a stream, a program and
// previews; the program plays the made show and shows each picture as its preview does.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "gfx/frame_buffers.h"
#include "gfx/picture_codec.h"
#include "image/png_writer.h"
#include "pc/services/video.h"
#include "runtime/program_stream.h"
#include "runtime/show_name.h"
#include "tests/support/adplug_replay.h"
#include "tests/support/child_process.h"
#include "tests/support/png_reading.h"
#include "tests/support/scratch_directory.h"
#include "tests/tools/make/test_midi.h"
#include "tests/tools/make/test_pictures.h"
#include "tools/make/credits_text.h"
#include "tools/make/page_output.h"
#include "tools/make/show_outputs.h"
#include "tools/make/song_source.h"
#include "tools/media_files/media_files.h"
#include "tools/stream_layout/block_table.h"
#include "tools/stream_layout/stream_checks.h"

namespace {

namespace fs = std::filesystem;

// Runs the vgashow-make program as a child process on files written to a scratch directory, then
// reads back what it wrote: a stream, a program, previews, a web page. MakeInputs supplies the
// pictures and the song. StreamOfProgram and DecodedPictures take a made show apart again, down to
// the palette and pixels of its pictures. KeyedNotes and SongNotes turn a played register log and
// a stored song block into the same (note, octave) pairs, so that the two can be compared. Each
// test has its own scratch directory, so no test depends on another's files.
struct ShowInputs {
  std::string title, wave1, wave2, ribbon, song;
};

// The four kinds of picture the show must take, and a song in the notation.
ShowInputs MakeInputs(const support::ScratchDirectory& scratch) {
  // The picture checks here are EXPECT, not ASSERT: a googletest ASSERT returns without a value,
  // which a function with a result cannot do. None of the four sizes is the screen's 320 by 200,
  // so each picture has to be fitted.
  ShowInputs inputs;
  const auto photo = support::PhotoLike(900, 700, 1);
  inputs.wave1 = scratch.File("photo.png");
  EXPECT_TRUE(image::WriteRgbPng(inputs.wave1, photo.data(), 900, 700));
  const auto drawing = support::DrawingWithText(640, 480);
  inputs.title = scratch.File("drawing.png");
  EXPECT_TRUE(image::WriteRgbPng(inputs.title, drawing.data(), 640, 480));
  const auto big = support::PhotoLike(4000, 3000, 2);
  inputs.wave2 = scratch.File("camera.jpg");
  EXPECT_TRUE(support::WriteJpeg(inputs.wave2, big, 4000, 3000));
  std::vector<uint8_t> rgba(400 * 300 * 4);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      // Four bytes a pixel, rows of 400. Red runs from 0 at x = 0 to 255 at x = 399; blue is y cut
      // to a byte, so it starts again from 0 at row 256.
      uint8_t* p = &rgba[(y * 400 + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / 399), p[1] = 180, p[2] = static_cast<uint8_t>(y);
      // Cells are 50 pixels square. At (0, 0) the sum is 0, even, so alpha is 0; at (50, 0) it is
      // 1, so the pixel is opaque.
      p[3] = static_cast<uint8_t>((x / 50 + y / 50) % 2 ? 255 : 0);  // a checkerboard of holes
    }
  inputs.ribbon = scratch.File("alpha.png");
  EXPECT_TRUE(image::WriteRgbaPng(inputs.ribbon, rgba.data(), 400, 300));
  inputs.song = scratch.File("tune.txt");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, and the
  // file is whole before a child process opens it.
  std::ofstream(inputs.song) << "title \"Test tune\"\ncomposer \"the tests\"\ntempo 70\nbar 96\n"
                                "instrument lead 21 21 1A 00 F2 F2 54 54 00 00 06\n"
                                "instrument bass 01 01 10 00 F5 F5 33 33 00 00 0A\n"
                                "track 1 lead volume 60\n  c4:q e4:q g4:h |\nend\n"
                                "track 2 bass volume 50\n  c2:h g2:h |\nend\n";
  return inputs;
}

// Cuts out of a made program the bytes its stream takes up, at the start and length
// LocateProgramStream reports, so that they can be compared with a stream file or checked as one.
std::vector<uint8_t> StreamOfProgram(const std::string& program) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(tools::ReadWholeFile(program, bytes, error)) << error;
  const runtime::ProgramStream carried = runtime::LocateProgramStream(program);
  EXPECT_TRUE(carried.in_section);
  const auto start = bytes.begin() + static_cast<long>(carried.start);
  return std::vector<uint8_t>(start, start + static_cast<long>(carried.bytes));
}

// Palette then Picture of each picture block, as the program decodes them.
std::vector<std::vector<uint8_t>> DecodedPictures(const std::vector<uint8_t>& stream) {
  // Static because the codec works through global pointers, which still point here after the
  // return. Both buffers are used again for each picture, so a decoded picture must be copied out
  // before the next is decoded.
  static uint8_t packed[gfx::kPackedBufferBytes], decoded[gfx::kDecodeBufferBytes];
  std::vector<std::vector<uint8_t>> pictures;
  // Block 0 is the song, whose length is worked out from the stream itself; the pictures follow it
  // back to back at the fixed lengths of kStreamBlocks. This is why the loop starts at 1, and why
  // pictures[0] is block 1.
  size_t at = tools::SongBlockLength(stream.data(), stream.size());
  for (size_t i = 1; i < tools::kStreamBlocks.size(); ++i) {
    // Cleared each time, so that a shorter block is not followed by the tail of the longer one
    // before it.
    std::memset(packed, 0, sizeof packed);
    std::memcpy(packed, stream.data() + at, tools::kStreamBlocks[i].bytes);
    at += tools::kStreamBlocks[i].bytes;
    gfx::PackedBuffer = packed;
    gfx::DecodeBuffer = decoded;
    gfx::DecodePicture();
    pictures.emplace_back(decoded, decoded + gfx::kDecodedBytes);
  }
  return pictures;
}

// One run makes all three outputs. The stream file is then the reference: the program must carry
// the same bytes, the previews must match the pictures decoded from it, and both ways of playing
// it must show the same frames.
TEST(MadeShow, FourPicturesAndASongMakeAStreamAProgramAndPreviewsThatAgree) {
  const support::ScratchDirectory scratch;
  const ShowInputs in = MakeInputs(scratch);
  const std::string stream = scratch.File("show.bin"), program = scratch.File("show");
  const std::string previews = scratch.File("previews");
  const support::ChildEnd made = support::RunChild(
      {VGASHOW_MAKE, "--title", in.title, "--wave1", in.wave1, "--wave2", in.wave2, "--ribbon",
       in.ribbon, "--song", in.song, "-o", stream, "--program", program, "--preview", previews});
  // Fatal, since everything below reads files this run should have written; the child's output
  // tells why it failed.
  ASSERT_EQ(made.code, 0) << made.Output();

  std::vector<uint8_t> written;
  std::string error;
  ASSERT_TRUE(tools::ReadWholeFile(stream, written, error)) << error;
  EXPECT_EQ(StreamOfProgram(program), written);
  EXPECT_TRUE(tools::CheckMadeStream(written).empty());

  const auto pictures = DecodedPictures(written);
  const char* names[] = {"title", "wave1", "wave2", "ribbon"};
  // The names stand in the order of the picture blocks, so i picks both the decoded picture and
  // its preview file. A fifth picture block would need a fifth name here.
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const support::PngPicture preview = support::ReadPng(previews + "/" + names[i] + ".png");
    ASSERT_TRUE(preview.read);
    ASSERT_EQ(preview.width, 320);
    ASSERT_EQ(preview.height, 200);
    EXPECT_TRUE(preview.has_phys);
    // The two values are pixels per unit of length, so narrower pixels mean a larger x. With
    // pixels 5 wide and 6 tall, 320 by 200 measures 1600 by 1200, which is 4 to 3.
    EXPECT_EQ(preview.phys_x * 5, preview.phys_y * 6) << "pixels 5 wide to 6 tall";
    // The first wave picture is shown in the second's palette.
    const uint8_t* palette = pictures[i == 1 ? 2 : i].data();
    const uint8_t* screen = pictures[i].data() + gfx::kPaletteBytes;
    // Mismatches are counted and checked once a picture; a check at each colour value could print
    // 192000 failures (320 * 200 * 3).
    int differing = 0;
    for (int y = 0; y < preview.height; ++y)
      for (int x = 0; x < preview.width; ++x) {
        // The screen holds one palette index a pixel, and each palette entry is three values in a
        // row: index 5 has its colours at 15, 16 and 17. They are DAC values, so they are widened
        // before being compared with the PNG's bytes.
        const uint8_t index = screen[y * 320 + x];
        for (int c = 0; c < 3; ++c)
          differing += preview.Pixel(x, y)[c] != pc::WidenDacValue(palette[index * 3 + c]);
      }
    EXPECT_EQ(differing, 0);
  }
  // These two are put together from more than one decoded block can tell, so they are only checked
  // to be readable PNGs.
  EXPECT_TRUE(support::ReadPng(previews + "/contact_sheet.png").read);
  EXPECT_TRUE(support::ReadPng(previews + "/title_on_plate.png").read);
  // The ribbon shows rows 0-140 only; below them its picture is black.
  const uint8_t* ribbon = pictures[3].data() + gfx::kPaletteBytes;
  // One pixel a row, at x = 100, for the 59 rows from 141 to 199; a failure prints its row.
  for (int y = 141; y < 200; ++y) ASSERT_EQ(ribbon[y * 320 + 100], 0) << y;

  // The same show played twice: by the made program from the stream it carries, and by the
  // ordinary program given the stream file with --data. Each run writes its frame digests to a
  // file of its own.
  for (const std::vector<std::string>& run :
       {std::vector<std::string>{program, "--headless", "--fps", "0", "--keys", "wait:space",
                                 "--frame-digests", scratch.File("own.txt")},
        std::vector<std::string>{VGASHOW_PROGRAM, "--headless", "--fps", "0", "--keys",
                                 "wait:space", "--data", stream, "--frame-digests",
                                 scratch.File("data.txt")}}) {
    const support::ChildEnd played = support::RunChild(run);
    EXPECT_EQ(played.code, 0) << played.Output();
  }
  std::vector<uint8_t> own, data;
  ASSERT_TRUE(tools::ReadWholeFile(scratch.File("own.txt"), own, error));
  ASSERT_TRUE(tools::ReadWholeFile(scratch.File("data.txt"), data, error));
  EXPECT_EQ(own, data);
  // Two empty files would be equal too, so the digests must also run to more than 128000 bytes.
  EXPECT_GT(own.size(), 2000u * 64);
}

// Only the credits are given, so the rest of the stream must be the built-in one, and the new page
// is looked for in the text the player dumps.
TEST(MadeShow, ACreditsPageOfItsOwnShowsInPlaceOfOursAfterTheFiveBlocks) {
  const support::ScratchDirectory scratch;
  const std::string credits = scratch.File("credits.txt");
  // The blank first line, the spaces around the title and the marks in braces are each there for a
  // check on the dump below.
  std::ofstream(credits) << "\n{yellow on blue}  OUR OWN INTRO  \n{blink}{white}press a key\n";
  const std::string stream = scratch.File("show.bin"), dump = scratch.File("page.txt");
  const support::ChildEnd made =
      support::RunChild({VGASHOW_MAKE, "--credits", credits, "-o", stream});
  ASSERT_EQ(made.code, 0) << made.Output();
  std::vector<uint8_t> written, builtin;
  std::string error;
  ASSERT_TRUE(tools::ReadWholeFile(stream, written, error));
  ASSERT_TRUE(tools::ReadWholeFile(MEDIA_STREAM, builtin, error));
  // The five blocks as they were, the page after them.
  ASSERT_EQ(written.size(), builtin.size() + 4 + 4000);
  // std::equal reads as many bytes of the made stream as the built-in one has; the size check
  // above keeps that inside the vector.
  EXPECT_TRUE(std::equal(builtin.begin(), builtin.end(), written.begin()));
  const support::ChildEnd played = support::RunChild(
      {VGASHOW_PROGRAM, "--headless", "--fps", "0", "--keys", "wait:space", "--data", stream,
       "--text-dump", dump, "--frame-digests", scratch.File("digests.txt")});
  ASSERT_EQ(played.code, 0) << played.Output();
  std::vector<uint8_t> page;
  ASSERT_TRUE(tools::ReadWholeFile(dump, page, error));
  const std::string text(page.begin(), page.end());
  // The leading line break shows that the blank first line was kept and that the title starts its
  // own line, with its two spaces before and after it.
  EXPECT_NE(text.find("\n  OUR OWN INTRO  "), std::string::npos) << text;
  // The text follows the line break directly, so {blink} and {white} were taken as marks and not
  // shown.
  EXPECT_NE(text.find("\npress a key"), std::string::npos) << text;
  // The search minds capitals, so the page's own "press a key" does not set it off.
  EXPECT_EQ(text.find("PRESS ANY KEY"), std::string::npos) << text;
}

// The built page is four tiny files, found by the tool through VGASHOW_PAGE_DIR. In the made page
// the stream must be replaced in both of its places, beside the page and inside the one-file form,
// and the rest must be carried over as it was.
TEST(MadeShow, APageIsTheBuiltPageWithTheMadeStreamBesideItAndInItsOneFileForm) {
  const support::ScratchDirectory scratch;
  const std::string built = scratch.File("built");
  scratch.Write("built/index.html", {'<', 'p', '>'});
  scratch.Write("built/vgashow.js", {'j', 's'});
  scratch.Write("built/stream.bin", {1, 2, 3});
  // "stream" comes twice: first with escaped quotes inside the program's own text, then as the
  // real key at the end. A replacement that took the first match would spoil the program.
  const std::string one_file =
      "<script>window.vgashowEmbedded = {\"program\":\"a=\\\"stream\\\":\\\"x\",\"worklet\":"
      "\"w\",\"stream\":\"AQID\"};</script>";
  scratch.Write("built/vgashow.html", std::vector<uint8_t>(one_file.begin(), one_file.end()));
  const std::string page = scratch.File("page"), stream = scratch.File("show.bin");
  const support::ChildEnd made = support::RunChild(
      {VGASHOW_MAKE, "--title", MakeInputs(scratch).title, "--page", page, "-o", stream},
      support::Environment{{"VGASHOW_PAGE_DIR", built}});
  ASSERT_EQ(made.code, 0) << made.Output();
  std::vector<uint8_t> written, beside, html, script;
  std::string error;
  ASSERT_TRUE(tools::ReadWholeFile(stream, written, error));
  ASSERT_TRUE(tools::ReadWholeFile(page + "/stream.bin", beside, error));
  ASSERT_TRUE(tools::ReadWholeFile(page + "/vgashow.html", html, error));
  ASSERT_TRUE(tools::ReadWholeFile(page + "/vgashow.js", script, error));
  EXPECT_EQ(beside, written);
  EXPECT_EQ(script, (std::vector<uint8_t>{'j', 's'}));
  std::string expected = one_file;
  // The expected page is made with the tools' own ReplaceEmbeddedStream, so a fault in it would be
  // on both sides of the comparison; the search after it checks the program's text on its own
  // account.
  ASSERT_TRUE(tools::ReplaceEmbeddedStream(expected, written));
  EXPECT_EQ(std::string(html.begin(), html.end()), expected);
  EXPECT_NE(expected.find("a=\\\"stream\\\":\\\"x"), std::string::npos);  // the program untouched

  // With no built page to copy, the tool must stop with code 2 and say so, before it creates the
  // directory it was asked for.
  const support::ChildEnd refused =
      support::RunChild({VGASHOW_MAKE, "--page", scratch.File("other")},
                        support::Environment{{"VGASHOW_PAGE_DIR", scratch.File("none")}});
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("none was found"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(scratch.File("other")));
}

// A show's own name: in its stream (so the program's window says it), on its page's title,
// About and one-file page, in the manifest, and in the program's file name; all from the very
// page the build makes, so that a place the page drops fails here.
TEST(MadeShow, ANamedShowWearsItsNameOnThePageTheManifestAndItsFiles) {
  const support::ScratchDirectory scratch;
  // Reads a file of the page's source as text. The made page is read back further down by a lambda
  // of the same shape, which looks in the scratch directory.
  const auto source = [](const char* name) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(tools::ReadWholeFile(std::string(WEB_PAGE_SOURCE) + "/" + name, bytes, error));
    return std::string(bytes.begin(), bytes.end());
  };
  const std::string index = source("index.html"), script = source("page.js");
  const auto bytes = [](const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
  };
  scratch.Write("built/index.html", bytes(index));
  scratch.Write("built/page.js", bytes(script));
  scratch.Write("built/manifest.webmanifest", bytes(source("manifest.webmanifest")));
  scratch.Write("built/vgashow.js", {'j', 's'});
  // The one-file page holds the index, an embedded stream and the script together, so the tool has
  // to put the name into both the markup and the script within this single file.
  scratch.Write("built/vgashow.html",
                bytes(index +
                      "<script>window.vgashowEmbedded = {\"stream\":\"AQID\"};</script>"
                      "<script>\n" +
                      script + "</script>"));
  // Made beforehand, so that --program is given a directory and the tool has to form the file name
  // from the show's name.
  fs::create_directories(scratch.File("programs"));
  // Each place needs its own treatment of this name: HTML escapes the angle brackets, ampersand
  // and quotes, JSON only the quotes, a file name drops them all, and the heart must come through
  // as UTF-8 everywhere.
  const std::string name = "Summer <Demo> & \"friends\" \u2665";
  const support::ChildEnd made = support::RunChild(
      {VGASHOW_MAKE, "--name", name, "--credits", std::string(EXAMPLES) + "/credits.txt",
       "--program", scratch.File("programs"), "--page", scratch.File("page")},
      support::Environment{{"VGASHOW_PAGE_DIR", scratch.File("built")}});
  ASSERT_EQ(made.code, 0) << made.Output();

  // Each run of spaces and marks becomes one hyphen: the space and bracket before Demo, then
  // everything between Demo and friends, then the quote and space before the heart.
  const std::string file = "Summer-Demo-friends-\u2665";
  const std::string program = scratch.File("programs/" + file);
  ASSERT_TRUE(fs::exists(program)) << made.Output();
  const std::vector<uint8_t> stream = StreamOfProgram(program);
  // The stream carries the name as it was typed, with no escapes.
  EXPECT_EQ(runtime::ShowNameOf(stream.data(), stream.size()), name);
  EXPECT_TRUE(tools::CheckMadeStream(stream).empty());

  const auto written = [&](const std::string& path) {
    std::vector<uint8_t> text;
    std::string error;
    EXPECT_TRUE(tools::ReadWholeFile(scratch.File("page/" + path), text, error)) << error;
    return std::string(text.begin(), text.end());
  };
  // The one-file page is renamed after the show, so its old name must be gone.
  EXPECT_FALSE(fs::exists(scratch.File("page/vgashow.html")));
  const std::string shown = "Summer &lt;Demo&gt; &amp; &quot;friends&quot; \u2665";
  for (const std::string& page : {std::string("index.html"), file + ".html"}) {
    SCOPED_TRACE(page);
    const std::string html = written(page);
    for (const std::string& place :
         {"<title>" + shown + "</title>", "<meta property=\"og:title\" content=\"" + shown + "\">",
          ">About " + shown + "</button>", "<h2 id=\"about-title\">" + shown + "</h2>"})
      EXPECT_NE(html.find(place), std::string::npos) << place;
    // Searches the whole page, its script included, so the name may not stand raw anywhere.
    EXPECT_EQ(html.find(name), std::string::npos) << "the name unescaped in the page";
  }
  // The page's script names the one-file page in a constant. That constant must follow the
  // renaming in page.js and in the copy of the script inside the one-file page.
  EXPECT_NE(written(file + ".html").find("kOneFileName = '" + file + ".html'"), std::string::npos);
  EXPECT_NE(written("page.js").find("kOneFileName = '" + file + ".html'"), std::string::npos);
  const std::string manifest = written("manifest.webmanifest");
  EXPECT_NE(manifest.find("\"name\": \"Summer <Demo> & \\\"friends\\\" \u2665\","),
            std::string::npos)
      << manifest;
  // The first 12 characters of the name: "Summer" is 6, the space and bracket make 8, "Demo" makes
  // 12.
  EXPECT_NE(manifest.find("\"short_name\": \"Summer <Demo\","), std::string::npos) << manifest;
}

// Calls the parsers directly, with no child process, so a failure prints the parser's own message.
TEST(MadeShow, TheReadmesExampleSongAndCreditsAreAccepted) {
  std::vector<uint8_t> block, text;
  std::vector<std::string> notes;
  std::string error;
  EXPECT_TRUE(tools::ReadSongSource(EXAMPLES "/tune.txt", block, notes, error)) << error;
  ASSERT_TRUE(tools::ReadWholeFile(EXAMPLES "/credits.txt", text, error)) << error;
  tools::CreditsCells cells;
  EXPECT_TRUE(
      tools::ParseCredits(std::string(text.begin(), text.end()), "credits.txt", cells, error))
      << error;
}

TEST(MadeShow, OneWavePictureSharesItsPaletteWithTheBuiltInOther) {
  const support::ScratchDirectory scratch;
  const std::string stream = scratch.File("show.bin");
  const support::ChildEnd made =
      support::RunChild({VGASHOW_MAKE, "--wave1", MakeInputs(scratch).wave1, "-o", stream});
  ASSERT_EQ(made.code, 0) << made.Output();
  std::vector<uint8_t> written;
  std::string error;
  ASSERT_TRUE(tools::ReadWholeFile(stream, written, error));
  EXPECT_TRUE(tools::CheckMadeStream(written).empty());
  const auto pictures = DecodedPictures(written);
  // The player shows the first wave picture in the second's palette, so both blocks must hold the
  // same one even though only the first picture was given. Only the palette bytes at the front of
  // each are compared.
  EXPECT_TRUE(std::equal(pictures[1].begin(), pictures[1].begin() + gfx::kPaletteBytes,
                         pictures[2].begin()));
}

// No picture, song or credits are given, so nothing may be encoded anew in a way that changes a
// byte.
TEST(MadeShow, WhatIsNotGivenIsTheBuiltInShowByteForByte) {
  const support::ScratchDirectory scratch;
  const std::string stream = scratch.File("ours.bin");
  const support::ChildEnd made = support::RunChild({VGASHOW_MAKE, "-o", stream});
  ASSERT_EQ(made.code, 0) << made.Output();
  std::vector<uint8_t> ours, builtin;
  std::string error;
  ASSERT_TRUE(tools::ReadWholeFile(stream, ours, error));
  ASSERT_TRUE(tools::ReadWholeFile(MEDIA_STREAM, builtin, error));
  EXPECT_EQ(ours, builtin);
}

// The notes each channel keys on, as (note, octave), from the OPL2 writes of a VGM log.
std::vector<std::vector<std::pair<int, int>>> KeyedNotes(const std::string& log) {
  // One F-number for each semitone, lowest first, so an entry's index plus 1 is the note, 1 to 12.
  static constexpr uint16_t kFNumbers[] = {0x157, 0x16B, 0x181, 0x198, 0x1B0, 0x1CA,
                                           0x1EA, 0x202, 0x220, 0x241, 0x263, 0x287};
  std::vector<std::vector<std::pair<int, int>>> keyed(9);
  // A channel's F-number is split over two registers. The low byte is remembered here until the
  // write that keys the note on brings the top two bits.
  uint8_t low[9] = {};
  for (const support::ReplayedWrite& write : support::ReplayWithAdPlug(log).writes) {
    if (write.reg >= 0xA0 && write.reg <= 0xA8) low[write.reg - 0xA0] = write.value;
    // Only writes with bit 5, key on, count as notes; each such write counts, even if the key was
    // already on.
    if (write.reg < 0xB0 || write.reg > 0xB8 || !(write.value & 0x20)) continue;
    const int channel = write.reg - 0xB0;
    // With 0x57 as the low byte, a write of 0x31 has key on, octave 4 in bits 2 to 4 and 1 in the
    // top bits: F-number 0x157, so (1, 4).
    const int f_number = (write.value & 3) << 8 | low[channel];
    // A number not in the table gives note 13, which SongNotes leaves out as a rest, so it can
    // match no expected note.
    const auto* found = std::find(std::begin(kFNumbers), std::end(kFNumbers), f_number);
    keyed[channel].push_back({static_cast<int>(found - kFNumbers) + 1, write.value >> 2 & 7});
  }
  return keyed;
}

// Each track's notes, rests left out, from the stored song block.
std::vector<std::vector<std::pair<int, int>>> SongNotes(const std::vector<uint8_t>& block) {
  std::vector<std::vector<std::pair<int, int>>> notes;
  // The instruments, 19 bytes each, follow a 103-byte header: with two of them the first track is
  // at 141. Byte 100 counts the instruments and byte 101 the tracks.
  size_t at = 103 + 19 * block[100];
  for (int t = 0; t < block[101]; ++t) {
    // The length is in bytes, high byte first, and leaves out its own two: 0 and 15 mean three
    // events of five bytes.
    const size_t length = block[at] * 256u + block[at + 1];
    notes.emplace_back();
    // The third byte of an event has the octave in its high half and the note in its low half, so
    // 0x41 is (1, 4). Note 13 is a rest, which keys nothing on.
    for (size_t e = at + 2; e < at + 2 + length; e += 5)
      if ((block[e + 2] & 15) != 13) notes.back().push_back({block[e + 2] & 15, block[e + 2] >> 4});
    at += 2 + length;
  }
  return notes;
}

TEST(MadeShow, ASongInEitherFormPlaysTheNotesItHolds) {
  const support::ScratchDirectory scratch;
  const std::string text = MakeInputs(scratch).song;
  support::MidiTrack tempo, melody, bass;
  tempo.Tempo(0, 400000);
  // The delay of 48 before the last note puts a rest inside the melody, which must not turn up as
  // a note.
  melody.Program(0, 0, 0).Note(0, 0, 72, 100, 48).Note(0, 0, 74, 100, 48).Note(48, 0, 79, 90, 96);
  bass.Program(0, 1, 32).Note(0, 1, 40, 100, 192).Note(0, 1, 35, 100, 96);
  const std::string midi =
      scratch.Write("tune.mid", support::MidiFile(1, 96, {tempo, melody, bass}));
  // Both songs use the same program and log names, hence --overwrite in both commands.
  for (const std::string& song : {text, midi}) {
    SCOPED_TRACE(song);
    const std::string program = scratch.File("show"), log = scratch.File("show.vgm");
    const support::ChildEnd made =
        support::RunChild({VGASHOW_MAKE, "--song", song, "--program", program, "--overwrite"});
    ASSERT_EQ(made.code, 0) << made.Output();
    const support::ChildEnd played =
        support::RunChild({program, "--headless", "--fps", "0", "--keys", "wait:space",
                           "--overwrite", "--opl-log", log});
    ASSERT_EQ(played.code, 0) << played.Output();
    std::vector<uint8_t> block;
    std::vector<std::string> notes;
    std::string error;
    // The expected notes come from reading the song in this process, apart from the made program,
    // whose log gives the notes really played.
    ASSERT_TRUE(tools::ReadSongSource(song, block, notes, error)) << error;
    const auto expected = SongNotes(block);
    const auto keyed = KeyedNotes(log);
    for (size_t t = 0; t < expected.size(); ++t) {
      SCOPED_TRACE(t);
      // Track t plays on channel t. More notes than the track holds means that the song started
      // over, so the modulo below checks the repeat too: in a track of three notes, key-on 3 must
      // be note 0 again.
      ASSERT_GT(keyed[t].size(), expected[t].size());
      for (size_t i = 0; i < keyed[t].size(); ++i)
        ASSERT_EQ(keyed[t][i], expected[t][i % expected[t].size()]) << i;
    }
    // The channel after the last track must stay silent. There are nine channels, so a song tried
    // here may have at most eight tracks.
    EXPECT_TRUE(keyed[expected.size()].empty());
  }
}

}  // namespace
