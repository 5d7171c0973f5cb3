#include "tools/make/page_output.h"

#include <filesystem>

#include "tools/media_files/media_files.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStreamFile = "stream.bin";
constexpr const char* kOneFilePage = "vgashow.html";
// The one-file page keeps its stream as this field of a JSON object. Inside the JSON strings
// before it every quote is escaped, so the unescaped key can only be the field itself.
constexpr std::string_view kStreamField = "\"stream\":\"";

bool IsPage(const fs::path& folder) {
  std::error_code failed;
  return fs::is_regular_file(folder / "index.html", failed) &&
         fs::is_regular_file(folder / "vgashow.js", failed);
}

std::string Base64(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t group = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    text += kDigits[group >> 18 & 63];
    text += kDigits[group >> 12 & 63];
    text += i + 1 < bytes.size() ? kDigits[group >> 6 & 63] : '=';
    text += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return text;
}

}  // namespace

std::string FindPageFolder(const std::string& given, const std::string& program_directory) {
  if (!given.empty()) return IsPage(given) ? given : std::string{};
  for (const fs::path& candidate : {fs::path(program_directory) / "../share/vgashow/web",
                                    fs::path(program_directory) / "../web"})
    if (IsPage(candidate)) return candidate.lexically_normal().string();
  return {};
}

bool ReplaceEmbeddedStream(std::string& html, const std::vector<uint8_t>& stream) {
  const size_t field = html.find(kStreamField);
  if (field == std::string::npos) return false;
  const size_t from = field + kStreamField.size();
  const size_t to = html.find('"', from);
  if (to == std::string::npos) return false;
  html.replace(from, to - from, Base64(stream));
  return true;
}

std::vector<std::string> PageCopiedFiles(const std::string& page) {
  std::vector<std::string> paths;
  std::error_code failed;
  for (const auto& entry : fs::directory_iterator(page, failed)) {
    if (entry.is_regular_file(failed) && entry.path().filename() != kStreamFile)
      paths.push_back(entry.path().string());
  }
  return paths;
}

std::vector<std::string> PageFileNames(const std::string& page) {
  std::vector<std::string> names;
  for (const std::string& path : PageCopiedFiles(page))
    names.push_back(fs::path(path).filename().string());
  names.push_back(kStreamFile);
  return names;
}

bool PageFiles(const std::string& page, const std::vector<uint8_t>& stream,
               std::vector<NamedFile>& files, std::string& error) {
  std::error_code failed;
  fs::directory_iterator listing(page, failed);
  if (failed) {
    error = "cannot read " + page + ": " + failed.message();
    return false;
  }
  for (const std::string& path : PageCopiedFiles(page)) {
    NamedFile file{fs::path(path).filename().string(), {}};
    if (!ReadWholeFile(path, file.bytes, error)) return false;
    if (file.name == kOneFilePage) {
      std::string html(file.bytes.begin(), file.bytes.end());
      if (!ReplaceEmbeddedStream(html, stream)) {
        error = path + " carries no stream to replace; rebuild the page";
        return false;
      }
      file.bytes.assign(html.begin(), html.end());
    }
    files.push_back(std::move(file));
  }
  files.push_back({kStreamFile, stream});
  return true;
}

}  // namespace tools
