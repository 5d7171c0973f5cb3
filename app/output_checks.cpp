/*
 * Decides, before a run, whether its output paths can be written and whether the file it plays
 * from holds enough, and words a refusal as one sentence; an empty string means no complaint.
 * CheckOutputs judges the frames directory, then gathers the output files and tests them against
 * the data file, against the frames' names and one by one. HoldFramesDirectory takes the lock and
 * scans the directory again, since CheckOutputs holds nothing between the two.
 * DescribeMissingStream measures the song at the head of the stream, derives the length needed
 * from it, and leaves the account of a gap to DescribeShortBlocks.
 */
#include "app/output_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "capture/capture_directory.h"
#include "image/output_file.h"
#include "pc/elf_image.h"
#include "runtime/program_stream.h"
#include "runtime/stream_blocks.h"
#include "runtime/stream_length.h"
#include "runtime/stream_problems.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Reads errno, so it only means something right after the call that failed, before another call
// can change it.
std::string Reason() {
  return std::strerror(errno);
}

// Has no case for a regular file, which would come out as a socket; the caller tests S_ISREG
// first.
const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "a socket";
}

// Why what a frames directory holds at its frames' names stands in the way, or empty: anything
// but a capture of this program's is refused, and those only with --overwrite.
std::string WhyNotOurCaptures(const std::string& directory, bool overwrite) {
  capture::CaptureScan scan = capture::ScanCaptures(directory);
  if (!scan.foreign_name.empty()) {
    const std::string what = S_ISREG(scan.foreign_mode)
                                 ? "a file this program did not write"
                                 : std::string(KindOf(scan.foreign_mode)) + ", not a frame";
    return directory + "/" + scan.foreign_name + " is " + what +
           "; move it away, or choose another directory";
  }
  if (scan.own > 0 && !overwrite) {
    return "it holds " + std::to_string(scan.own) +
           " frames and text screens of an earlier run; add --overwrite to replace them, or "
           "choose another directory";
  }
  return {};
}

// Why frames cannot go to `directory` (made when missing), or empty.
std::string WhyNoFrames(const std::string& directory, bool overwrite) {
  struct stat status {};
  if (stat(directory.c_str(), &status) == 0) {
    if (!S_ISDIR(status.st_mode)) return "it is not a directory";
    if (access(directory.c_str(), W_OK | X_OK) != 0) return Reason();
    // Asked before the scan, so that the frames of a run still writing are reported as in use, not
    // as left by an earlier run.
    if (capture::CaptureDirectoryInUse(directory)) return capture::CaptureDirectoryLock::kInUse;
    return WhyNotOurCaptures(directory, overwrite);
  }
  // Only a missing path goes on, since it can still be made; a failure such as a denied search
  // ends here.
  if (errno != ENOENT) return Reason();
  // Made absolute so that the climb can pass the current directory and reach the root: with /tmp
  // current, a/b is tried as /tmp/a/b, /tmp/a, then /tmp.
  fs::path ancestor = fs::absolute(directory);
  // Climbs to the nearest ancestor that exists, whose permissions decide whether the rest can be
  // made. The root is its own parent, which ends the loop there at the latest.
  while (stat(ancestor.c_str(), &status) != 0 && ancestor.has_parent_path() &&
         ancestor != ancestor.parent_path()) {
    // A link that leads nowhere cannot be made a directory.
    if (lstat(ancestor.c_str(), &status) == 0) {
      return ancestor.string() + " is a symbolic link to nothing";
    }
    ancestor = ancestor.parent_path();
  }
  if (!S_ISDIR(status.st_mode)) return ancestor.string() + " is not a directory";
  if (access(ancestor.c_str(), W_OK | X_OK) != 0) return ancestor.string() + ": " + Reason();
  return {};
}

std::vector<image::WrittenFile> OutputFiles(const CommandLine& c) {
  std::vector<image::WrittenFile> outputs;
  for (const auto& [option, path] :
       {std::pair{"--wav", c.wav_path}, std::pair{"--opl-log", c.opl_log_path},
        std::pair{"--video", c.video_path}, std::pair{"--text-dump", c.text_dump_path},
        std::pair{"--frame-digests", c.frame_digests_path}}) {
    if (!path.empty()) outputs.push_back({option, path});
  }
  return outputs;
}

std::string InsideFramePattern(const image::WrittenFile& output,
                               const std::string& frames_directory) {
  capture::CaptureName name;
  if (frames_directory.empty() ||
      !capture::ParseCaptureName(fs::path(output.path).filename().string(), name)) {
    return {};
  }
  const std::string parent = fs::path(output.path).parent_path().string();
  // A bare file name has an empty parent path, which stands for the current directory.
  if (!image::SameFile(parent.empty() ? "." : parent, frames_directory)) return {};
  return output.option + " " + output.path + " is a name the frames in " + frames_directory +
         " take; choose another";
}

struct StreamBlock {
  const char* name;
  uint64_t bytes;
};

// The blocks in the order the show reads them; a made show's song has a length of its own.
const StreamBlock kStreamBlocks[] = {
    {"the song", runtime::kSongBlockBytes},
    {"the title picture", runtime::kTitlePictureBytes},
    {"the first wave picture", runtime::kFirstWavePictureBytes},
    {"the second wave picture", runtime::kSecondWavePictureBytes},
    {"the ribbon picture", runtime::kRibbonPictureBytes},
};

// Which block the stream ends in, which ones it lacks, and what the show does without them: a
// song cut short is not loaded and the stream is closed with it; a picture's missing bytes
// are read as zeros, the blocks' own memory zeroed.
std::string DescribeShortBlocks(uint64_t found, uint64_t song_bytes) {
  const auto bytes_of = [song_bytes](size_t block) {
    return block == 0 ? song_bytes : kStreamBlocks[block].bytes;
  };
  // Passes over the blocks that are whole. `found` must be less than all blocks together, or the
  // index would leave the table; DescribeMissingStream comes here only when fewer bytes were found
  // than needed.
  uint64_t block_start = 0;
  size_t short_block = 0;
  while (block_start + bytes_of(short_block) <= found) block_start += bytes_of(short_block++);
  const StreamBlock cut{kStreamBlocks[short_block].name, bytes_of(short_block)};
  // With a song of 1000 bytes and a title picture of, say, 500, 1200 found bytes end in block 1,
  // which lacks 300, so the missing list starts at block 2. With 1000 found the picture lacks all
  // 500, counts as missing itself, and the list starts at block 1.
  const uint64_t lacking = block_start + cut.bytes - found;
  const size_t first_missing = lacking < cut.bytes ? short_block + 1 : short_block;
  std::string missing;
  for (size_t i = first_missing; i < std::size(kStreamBlocks); ++i) {
    if (i > first_missing) missing += i + 1 < std::size(kStreamBlocks) ? ", " : " and ";
    missing += kStreamBlocks[i].name;
  }
  if (!missing.empty()) {
    missing += std::size(kStreamBlocks) - first_missing == 1 ? " is missing" : " are missing";
  }
  std::string said = missing;
  // A block that is there in part is named apart from those wholly absent; when the stream ends on
  // a block boundary, the missing list is the whole statement.
  if (lacking < cut.bytes) {
    said = std::string(cut.name) +
           (lacking == 1 ? " lacks its last byte"
                         : " lacks its last " + std::to_string(lacking) + " bytes") +
           (missing.empty() ? "" : " and " + missing);
  }
  if (short_block == 0) {
    return said +
           ": the song is not loaded, so the show runs silent, every picture read as "
           "zeros";
  }
  return said + ": the show reads what is missing as zeros, the song plays whole";
}

}  // namespace

// The first reason found is returned and ends the checks. Collisions are tested before the single
// files, so two options naming one path are told as such even when that path could not be written
// either.
std::string CheckOutputs(const CommandLine& command_line, const std::string& data_path) {
  if (!command_line.frames_directory.empty()) {
    const std::string why = WhyNoFrames(command_line.frames_directory, command_line.overwrite);
    if (!why.empty()) return "cannot write frames to " + command_line.frames_directory + ": " + why;
  }
  const std::vector<image::WrittenFile> outputs = OutputFiles(command_line);
  const image::ReadFile data[] = {{data_path, "the file the media are read from"}};
  const std::string collision = image::WhyOutputsCollide(data, outputs);
  if (!collision.empty()) return collision;
  for (const image::WrittenFile& output : outputs) {
    const std::string inside = InsideFramePattern(output, command_line.frames_directory);
    if (!inside.empty()) return inside;
  }
  for (const image::WrittenFile& output : outputs) {
    const std::string why = image::WhyNotOutputFile(output.path, command_line.overwrite);
    if (!why.empty()) return "cannot write " + output.option + " " + output.path + ": " + why;
  }
  return {};
}

// On success the lock passes to the caller and lives as long as the caller keeps it. When the
// second scan refuses, the lock object is destroyed on return and the caller gets null.
std::unique_ptr<capture::CaptureDirectoryLock> HoldFramesDirectory(const std::string& directory,
                                                                   bool overwrite,
                                                                   std::string& error) {
  auto lock = capture::CaptureDirectoryLock::Take(directory, error);
  if (!lock) {
    error = "cannot write frames to " + directory + ": " + error;
    return nullptr;
  }
  // Another run may have ended in it since it was first looked at.
  const std::string why = WhyNotOurCaptures(directory, overwrite);
  if (why.empty()) return lock;
  error = "cannot write frames to " + directory + ": " + why;
  return nullptr;
}

std::string CheckDataFile(const std::string& path) {
  // The kind is read from the open descriptor, so it belongs to the file that was opened and not
  // to whatever the path names a moment later. A directory opens for reading too and is turned
  // away by S_ISREG.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return "cannot open the data file " + path + ": " + Reason();
  struct stat status {};
  const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  close(descriptor);
  if (regular) return {};
  return "the data file " + path +
         " is not a regular file; give --data the stream file (build/default/assets/stream.bin)";
}

namespace {

// Up to `most` bytes of `path` from `start`.
std::vector<uint8_t> ReadBytes(const std::string& path, uint64_t start, size_t most) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(start));
  std::vector<uint8_t> bytes(most);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A short read sets the stream's fail state and gcount tells what came: asked for 100 bytes with
  // 30 left, the vector shrinks to 30. A file that did not open gives an empty vector.
  bytes.resize(in ? most : static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

// The stream's first bytes, as many as the longest song block the loader takes, of the
// `found` the stream holds.
std::vector<uint8_t> StreamHead(const std::string& path, uint64_t start, uint64_t found) {
  constexpr uint64_t kLongestSong =
      runtime::kSongHeaderBytes + 64 * runtime::kInstrumentRecordBytes + 9 * 2 + 65018;
  return ReadBytes(path, start, static_cast<size_t>(std::min(found, kLongestSong)));
}

// The song block's own length and the pictures', from the stream's first bytes; 0 when they
// do not hold a song.
uint64_t ShowStreamBytes(const std::vector<uint8_t>& head) {
  // A zero must stay zero and not become the pictures' length alone, since DescribeMissingStream
  // takes zero as the sign to fall back on kStreamBytes.
  const size_t song = runtime::SongBlockBytes(head.data(), head.size());
  return song ? song + runtime::kPictureBlocksBytes : 0;
}

constexpr char kRemedy[] =
    " (give --data build/default/assets/stream.bin, or run the program as built, not "
    "stripped)";

}  // namespace

std::string DescribeMissingStream(const std::string& path, bool own_file) {
  struct stat status {};
  // A path that cannot be looked up gives an empty answer, so empty does not prove that a stream
  // is there; CheckDataFile reports a missing file.
  if (stat(path.c_str(), &status) != 0) return {};
  const runtime::ProgramStream carried =
      own_file ? runtime::LocateProgramStream(path) : runtime::ProgramStream{};
  const uint64_t start = carried.start;
  const uint64_t found = own_file ? carried.bytes : static_cast<uint64_t>(status.st_size);
  // True only for a file given as data that is itself an ELF program; its bytes are not judged as
  // a song or by their length below.
  const bool program = !own_file && pc::ElfImageLength(path) > 0;
  // A made show's song may be of any length; the pictures after it are not.
  const std::vector<uint8_t> head = StreamHead(path, start, found);
  const uint64_t made = ShowStreamBytes(head);
  const uint64_t needed = made ? made : runtime::kStreamBytes;
  const std::string where = own_file ? "the program " + path + " carries" : path + " holds";
  const std::string refused = runtime::WhySongRefused(head.data(), head.size());
  if (!program && !refused.empty()) {
    return (own_file ? "the song the program " + path + " carries" : "the song in " + path) +
           " cannot be played (" + refused +
           "): the song is not loaded, so the show runs silent, every picture read as zeros" +
           kRemedy;
  }
  // The subtraction below cannot wrap, as `found` is at least `needed` here. At most one credits
  // block is read after the pictures.
  if (found >= needed && !program) {
    const auto after = ReadBytes(
        path, start + needed,
        static_cast<size_t>(std::min<uint64_t>(found - needed, runtime::kCreditsBlockBytes)));
    if (!runtime::IsCreditsPageCutShort(after.data(), after.size())) return {};
    return "the media stream's credits page is cut short: " + where + " " +
           std::to_string(after.size()) + " of its " + std::to_string(runtime::kCreditsBlockBytes) +
           " bytes; the show shows its own credits page in its place (make the show again)";
  }
  const std::string remedy = kRemedy;
  // With no bytes at all there is no block to call cut short. Past this point `found` is above
  // zero and below `needed`, as DescribeShortBlocks requires.
  if (program || found == 0) {
    const std::string found_there =
        program ? path + " is a program, not the media stream"
                : (own_file ? "the program " + path + " carries" : path + " holds") +
                      std::string(" no media");
    return "no media stream: " + found_there + "; the show runs black and silent" + remedy;
  }
  const uint64_t song_bytes = made ? made - runtime::kPictureBlocksBytes : runtime::kSongBlockBytes;
  return "the media stream is cut short: " +
         (own_file ? "the program " + path + " carries " : path + " holds ") +
         std::to_string(found) + " of its " + std::to_string(needed) + " bytes; " +
         DescribeShortBlocks(found, song_bytes) + remedy;
}

}  // namespace app
