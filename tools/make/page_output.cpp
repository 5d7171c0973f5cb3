/*
 * Finds a built web page folder and copies it to an output directory with another stream in it.
 * WritePage copies the folder's files one by one, sends the one-file page through
 * ReplaceEmbeddedStream on the way, and writes the separate stream file last. Both forms of the
 * page thus carry the same stream bytes, one raw and one as base64.
 */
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

// With an error code passed in, a missing or unreadable path counts as no page instead of
// throwing.
bool IsPage(const fs::path& folder) {
  std::error_code failed;
  return fs::is_regular_file(folder / "index.html", failed) &&
         fs::is_regular_file(folder / "vgashow.js", failed);
}

// Each 3 bytes become 4 digits, and a short last group is filled up with '='. The single byte 0x4D
// gives "TQ==".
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
  // A given folder that is no page ends the search: the other places are not tried in its stead.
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
  // Base64 has no quote among its digits, so the next quote closes the old value, and the new one
  // needs no escaping.
  const size_t to = html.find('"', from);
  if (to == std::string::npos) return false;
  html.replace(from, to - from, Base64(stream));
  return true;
}

bool WritePage(const std::string& page, const std::string& directory,
               const std::vector<uint8_t>& stream, std::string& error) {
  std::error_code failed;
  fs::create_directories(directory, failed);
  if (failed) {
    error = "cannot make " + directory + ": " + failed.message();
    return false;
  }
  // Looks at the top level only; subfolders are not copied. If the folder cannot be opened, the
  // loop runs zero times and the test of `failed` after it reports the error.
  for (const auto& entry : fs::directory_iterator(page, failed)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == kStreamFile) continue;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(entry.path().string(), bytes, error)) return false;
    if (name == kOneFilePage) {
      std::string html(bytes.begin(), bytes.end());
      if (!ReplaceEmbeddedStream(html, stream)) {
        error = entry.path().string() + " carries no stream to replace; rebuild the page";
        return false;
      }
      bytes.assign(html.begin(), html.end());
    }
    if (!WriteFileAtomically((fs::path(directory) / name).string(), bytes, error)) return false;
  }
  if (failed) {
    error = "cannot read " + page + ": " + failed.message();
    return false;
  }
  // An earlier failure returns before this point, leaving files already copied in `directory` but
  // no new stream file.
  return WriteFileAtomically((fs::path(directory) / kStreamFile).string(), stream, error);
}

}  // namespace tools
