// vgashow-make's entry: the command line, every input and output looked at, the show made in
// memory, then written. A refused start writes nothing.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/make_command_line.h"
#include "app/shown_text.h"
#include "pc/services/process.h"
#include "tools/make/builtin_stream.h"
#include "tools/make/page_output.h"
#include "tools/make/show_maker.h"
#include "tools/make/show_outputs.h"

namespace {

[[noreturn]] void Refuse(const std::string& line) {
  std::fprintf(stderr, "vgashow-make: %s\n", app::ShownLine(line).c_str());
  std::exit(pc::kExitUsage);
}

[[noreturn]] void FailWriting(const std::string& line) {
  std::fprintf(stderr, "vgashow-make: %s\n", app::ShownLine(line).c_str());
  std::exit(pc::kExitFailure);
}

// The directory vgashow-make runs from: vgashow is beside it, as the build and the package put
// them, and the page is found from it.
std::string ProgramDirectory() {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return ".";
  return std::filesystem::path(std::string(path.data(), static_cast<size_t>(length)))
      .parent_path()
      .string();
}

void CheckInputs(const app::MakeCommandLine& c) {
  std::vector<std::string> inputs(c.sources.pictures.begin(), c.sources.pictures.end());
  inputs.push_back(c.sources.song);
  inputs.push_back(c.sources.credits);
  for (const std::string& input : inputs) {
    if (input.empty()) continue;
    std::error_code failed;
    if (!std::filesystem::is_regular_file(input, failed))
      Refuse(input + (std::filesystem::exists(input, failed) ? " is not a regular file"
                                                             : " does not exist"));
    if (access(input.c_str(), R_OK) != 0) Refuse("cannot read " + input + ": permission denied");
  }
}

void CheckOutputs(const app::MakeCommandLine& c, const std::string& program,
                  const std::string& page) {
  // A file given for two outputs would keep only the last written. The page and the previews
  // may share a folder: their files have names of their own.
  std::error_code failed;
  const auto same = [&](const std::string& a, const std::string& b) {
    return !a.empty() && !b.empty() &&
           std::filesystem::weakly_canonical(a, failed) ==
               std::filesystem::weakly_canonical(b, failed);
  };
  for (const std::string& other :
       {c.stream_path, c.program_path, c.page_directory, c.preview_directory})
    if (same(c.song_out_path, other))
      Refuse(c.song_out_path + " is given for two outputs; name one path for each");
  // Writing the song out over the song read would lose the user's own file.
  if (!c.song_out_path.empty() &&
      (same(c.song_out_path, c.sources.song) ||
       std::filesystem::equivalent(c.song_out_path, c.sources.song, failed)))
    Refuse(c.song_out_path + " is the song read; name another file for --song-out");
  for (const std::string& other : {c.program_path, c.page_directory, c.preview_directory})
    if (same(c.stream_path, other))
      Refuse(c.stream_path + " is given for two outputs; name one path for each");
  for (const std::string& other : {c.page_directory, c.preview_directory})
    if (same(c.program_path, other))
      Refuse(c.program_path + " is given for two outputs; name one path for each");
  for (const std::string& file : {c.stream_path, c.program_path, c.song_out_path}) {
    if (file.empty()) continue;
    const std::string why = tools::CheckOutputFile(file, c.overwrite);
    if (!why.empty()) Refuse(why);
  }
  for (const std::string& directory : {c.page_directory, c.preview_directory}) {
    if (directory.empty()) continue;
    const std::string why = tools::CheckOutputDirectory(directory, c.overwrite);
    if (!why.empty()) Refuse(why);
  }
  if (!c.program_path.empty() && access(program.c_str(), R_OK) != 0)
    Refuse("--program copies vgashow, and there is none at " + program + "; reinstall vgashow");
  if (!c.page_directory.empty() && page.empty())
    Refuse(
        "--page copies the built page, and none was found: build it with make web, or name "
        "its folder in VGASHOW_PAGE_DIR");
}

// A line saying what is being made, once the work has taken longer than a second.
std::chrono::steady_clock::time_point started;
void ReportProgress(const char* step) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (seconds > 1) std::fprintf(stderr, "vgashow-make: %.1f s: %s\n", seconds, step);
}

}  // namespace

int main(int argc, char** argv) {
  started = std::chrono::steady_clock::now();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  app::MakeCommandLine command_line;
  std::string error;
  if (!app::ParseMakeCommandLine(arguments, command_line, error)) Refuse(error);
  if (command_line.show_help) {
    std::fputs(app::MakeUsageText().c_str(), stdout);
    return 0;
  }
  if (command_line.show_version) {
    std::printf("vgashow-make %s\n", VGASHOW_VERSION);
    return 0;
  }
  const std::string directory = ProgramDirectory();
  const std::string program = directory + "/vgashow";
  const char* page_directory = std::getenv("VGASHOW_PAGE_DIR");
  const std::string page = tools::FindPageFolder(page_directory ? page_directory : "", directory);
  CheckInputs(command_line);
  CheckOutputs(command_line, program, page);
  tools::MadeShow show;
  if (!tools::MakeShow(command_line.sources, tools::BuiltinStream(), show, error, ReportProgress))
    Refuse(error);
  for (const std::string& note : show.notes)
    std::fprintf(stderr, "vgashow-make: %s\n", app::ShownLine(note).c_str());
  if (!command_line.preview_directory.empty() &&
      !tools::WritePreviews(command_line.preview_directory, show.displayed, error))
    FailWriting(error);
  if (!command_line.song_out_path.empty() &&
      !tools::WriteStream(command_line.song_out_path,
                          std::vector<uint8_t>(show.song_text.begin(), show.song_text.end()),
                          error))
    FailWriting(error);
  if (!command_line.stream_path.empty() &&
      !tools::WriteStream(command_line.stream_path, show.stream, error))
    FailWriting(error);
  if (!command_line.program_path.empty() &&
      !tools::WriteProgram(command_line.program_path, program, show.stream, error))
    FailWriting(error);
  if (!command_line.page_directory.empty() &&
      !tools::WritePage(page, command_line.page_directory, show.stream, error))
    FailWriting(error);
  return 0;
}
