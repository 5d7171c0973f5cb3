// vgashow-make's entry: the command line, every input and output looked at, the show made in
// memory, then written, all of it or none. A refused start writes nothing.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/make_command_line.h"
#include "app/shown_text.h"
#include "image/output_file.h"
#include "image/output_set.h"
#include "pc/services/process.h"
#include "runtime/show_name.h"
#include "tools/make/builtin_stream.h"
#include "tools/make/page_output.h"
#include "tools/make/show_maker.h"
#include "tools/make/show_outputs.h"

namespace {

[[noreturn]] void Refuse(const std::string& line) {
  std::fprintf(stderr, "vgashow-make: %s\n", app::ShownLine(line).c_str());
  std::exit(pc::kExitUsage);
}

// The directory vgashow-make runs from: vgashow is beside it, as the build and the package put
// them, and the page is found from it.
std::string ProgramDirectory() {
  std::vector<char> path(4096);
  // readlink adds no terminator, so the string is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  // Without the link the current directory stands in, and vgashow is then looked for as ./vgashow.
  if (length <= 0) return ".";
  return std::filesystem::path(std::string(path.data(), static_cast<size_t>(length)))
      .parent_path()
      .string();
}

void CheckInputs(const app::MakeCommandLine& c) {
  // The pictures, the song and the credits go through the same checks, in this order, and the
  // first bad one ends the run.
  std::vector<std::string> inputs(c.sources.pictures.begin(), c.sources.pictures.end());
  inputs.push_back(c.sources.song);
  inputs.push_back(c.sources.credits);
  for (const std::string& input : inputs) {
    // An empty path is an input not given, for which the built-in show's own is used.
    if (input.empty()) continue;
    std::error_code failed;
    // With an error code these calls report trouble through it instead of throwing.
    if (!std::filesystem::is_regular_file(input, failed))
      Refuse(input + (std::filesystem::exists(input, failed) ? " is not a regular file"
                                                             : " does not exist"));
    if (access(input.c_str(), R_OK) != 0) Refuse("cannot read " + input + ": permission denied");
  }
}

std::string ShowName(const app::MakeCommandLine& c) {
  return c.sources.name.empty() ? runtime::kOurName : c.sources.name;
}

// What the made show is written over must be no file it reads, nor another output's; the
// page and the previews may share a folder, their files having names of their own.
void CheckOutputs(const app::MakeCommandLine& c, const std::string& program,
                  const std::string& page) {
  if (!c.program_path.empty() && access(program.c_str(), R_OK) != 0)
    Refuse("--program copies vgashow, and there is none at " + program + "; reinstall vgashow");
  if (!c.page_directory.empty() && page.empty())
    Refuse(
        "--page copies the built page, and none was found: build it with make web, or name "
        "its folder in VGASHOW_PAGE_DIR");
  std::vector<image::ReadFile> read;
  for (size_t i = 0; i < tools::kShowPictures; ++i)
    read.push_back(
        {c.sources.pictures[i], "the file --" + std::string(tools::kPictureNames[i]) + " reads"});
  read.push_back({c.sources.song, "the file --song reads"});
  read.push_back({c.sources.credits, "the file --credits reads"});
  if (!c.program_path.empty()) read.push_back({program, "the program --program copies"});
  if (!c.page_directory.empty())
    for (const std::string& file : tools::PageCopiedFiles(page))
      read.push_back({file, "a file of the page --page copies"});
  std::vector<image::WrittenFile> written;
  const std::pair<const char*, std::string> files[] = {
      {"-o", c.stream_path}, {"--program", c.program_path}, {"--song-out", c.song_out_path}};
  for (const auto& [option, path] : files)
    if (!path.empty()) written.push_back({option, path});
  const std::pair<const char*, std::string> folders[] = {{"--page", c.page_directory},
                                                         {"--preview", c.preview_directory}};
  const auto names_in = [&](const std::string& option) {
    return option == "--page" ? tools::PageFileNames(page, ShowName(c)) : tools::PreviewFileNames();
  };
  for (const auto& [option, folder] : folders) {
    if (folder.empty()) continue;
    written.push_back({option, folder, true});
    for (const std::string& name : names_in(option))
      written.push_back({option, (std::filesystem::path(folder) / name).string(), false, true});
  }
  const std::string collision = image::WhyOutputsCollide(read, written);
  if (!collision.empty()) Refuse(collision);
  for (const auto& [option, path] : files) {
    if (path.empty()) continue;
    const std::string why = image::WhyNotOutputFile(path, c.overwrite);
    if (!why.empty()) Refuse("cannot write " + std::string(option) + " " + path + ": " + why);
  }
  for (const auto& [option, folder] : folders) {
    if (folder.empty()) continue;
    const std::string why = image::WhyNotOutputFolder(folder, names_in(option), c.overwrite);
    if (!why.empty()) Refuse("cannot write " + std::string(option) + " " + folder + ": " + why);
  }
}

// Every output at once, so that a failure leaves none of them; false, with `error` set, when
// they cannot all be written.
bool WriteOutputs(const app::MakeCommandLine& c, const std::string& program,
                  const std::string& page, const tools::MadeShow& show, std::string& error) {
  image::OutputSet outputs;
  if (!c.song_out_path.empty()) {
    outputs.AddFile("--song-out", c.song_out_path,
                    std::vector<uint8_t>(show.song_text.begin(), show.song_text.end()));
  }
  if (!c.stream_path.empty()) outputs.AddFile("-o", c.stream_path, show.stream);
  if (!c.program_path.empty()) {
    std::vector<uint8_t> bytes;
    if (!tools::ProgramWithStream(program, show.stream, bytes, error)) return false;
    outputs.AddFile("--program", c.program_path, std::move(bytes), 0755);
  }
  std::vector<tools::NamedFile> page_files;
  if (!c.page_directory.empty() &&
      !tools::PageFiles(page, show.stream, ShowName(c), page_files, error))
    return false;
  for (tools::NamedFile& file : page_files)
    outputs.AddFolderFile("--page", c.page_directory, file.name, std::move(file.bytes));
  if (!c.preview_directory.empty())
    for (tools::NamedFile& file : tools::PreviewFiles(show.displayed))
      outputs.AddFolderFile("--preview", c.preview_directory, file.name, std::move(file.bytes));
  return outputs.Write(c.overwrite, error);
}

// Set by a signal while the outputs are written, so that they are put away, none left half
// made beside its name.
volatile sig_atomic_t interrupted = 0;

void WatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = [](int) { interrupted = 1; };
  // No SA_RESTART: a write blocked on a pipe nobody reads returns, and the flag is seen. A
  // signal the parent chose to ignore (nohup) stays ignored.
  sigemptyset(&action.sa_mask);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    if (current.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
  }
  // A reader that leaves is a write that fails, reported, not a signal to die of.
  signal(SIGPIPE, SIG_IGN);
  image::OutputFile::GiveUpWaitingWhen([] { return interrupted != 0; });
}

// --help and --version: a standard output that takes none of it is a failure.
int Print(const std::string& text) {
  std::string error;
  if (image::WriteStandardOutput(text, error)) return 0;
  std::fprintf(stderr, "vgashow-make: cannot write to the standard output: %s\n", error.c_str());
  return pc::kExitFailure;
}

// --program DIR writes the program into DIR under the show's name.
void NameProgramInDirectory(app::MakeCommandLine& c) {
  std::error_code failed;
  if (c.program_path.empty() ||
      !(c.program_path.ends_with('/') || std::filesystem::is_directory(c.program_path, failed)))
    return;
  c.program_path = (std::filesystem::path(c.program_path) / runtime::FileNameOf(ShowName(c)))
                       .lexically_normal()
                       .string();
}

// A line saying what is being made, once the work has taken longer than a second.
std::chrono::steady_clock::time_point started;
// Passed to MakeShow as its progress callback. The time runs from `started`, which main has to set
// first; a step reported after 0.8 s prints nothing, one after 1.4 s prints a line.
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
  if (command_line.show_help) return Print(app::MakeUsageText());
  if (command_line.show_version) return Print("vgashow-make " VGASHOW_VERSION "\n");
  const std::string directory = ProgramDirectory();
  const std::string program = directory + "/vgashow";
  const char* page_directory = std::getenv("VGASHOW_PAGE_DIR");
  const std::string page = tools::FindPageFolder(page_directory ? page_directory : "", directory);
  NameProgramInDirectory(command_line);
  CheckInputs(command_line);
  CheckOutputs(command_line, program, page);
  tools::MadeShow show;
  if (!tools::MakeShow(command_line.sources, tools::BuiltinStream(), show, error, ReportProgress))
    Refuse(error);
  for (const std::string& note : show.notes)
    std::fprintf(stderr, "vgashow-make: %s\n", app::ShownLine(note).c_str());
  WatchInterrupts();
  if (!WriteOutputs(command_line, program, page, show, error)) {
    std::fprintf(stderr, "vgashow-make: %s\n", app::ShownLine(error).c_str());
    return interrupted ? pc::kExitUserInterrupt : pc::kExitFailure;
  }
  return 0;
}
