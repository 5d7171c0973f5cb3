/*
 * Turns a built page folder into the made show's page, held in memory as names with bytes. The
 * folder is found first, then its top-level files are read one by one, and the one-file page gets
 * the new stream as base64 inside its JSON. A show with a name of its own also has that name
 * written over ours by plain text search, so the edits rest on exact markers in the built files,
 * and a missing marker fails the whole page. The search helpers work on a string in place and
 * report only whether the marker was found.
 */
#include "tools/make/page_output.h"

#include <filesystem>

#include "runtime/show_name.h"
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
  // The error_code forms do not throw, so a missing or unreadable folder is simply not a page.
  std::error_code failed;
  return fs::is_regular_file(folder / "index.html", failed) &&
         fs::is_regular_file(folder / "vgashow.js", failed);
}

std::string Base64(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes make 24 bits, cut into four digits of 6. Bytes past the end count as zero and
    // their digits become '=': the single byte 77 gives 19, then 16, so "TQ==".
    const uint32_t group = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    text += kDigits[group >> 18 & 63];
    text += kDigits[group >> 12 & 63];
    text += i + 1 < bytes.size() ? kDigits[group >> 6 & 63] : '=';
    text += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return text;
}

// Fit for element text and for a quoted attribute alike. NamePage needs both, as the same escaped
// name goes into the title and into og:title's content.
std::string HtmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The name holds no controls (CheckShowName), so quotes and backslashes are all JSON escapes.
std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The first `count` characters of UTF-8 `text`.
std::string FirstCharacters(std::string_view text, size_t count) {
  size_t at = 0;
  for (size_t n = 0; at < text.size() && n < count; ++n) {
    // Steps over a lead byte, then its continuation bytes (10xxxxxx), so a character of several
    // bytes counts once and is never cut in half. The cut may fall just after a space, hence the
    // trimming below.
    ++at;
    while (at < text.size() && (static_cast<uint8_t>(text[at]) & 0xC0) == 0x80) ++at;
  }
  std::string first(text.substr(0, at));
  while (!first.empty() && first.back() == ' ') first.pop_back();
  return first;
}

// Puts `by` in place of what stands between the first `before` and the `after` that follows.
bool ReplaceBetween(std::string& text, std::string_view before, std::string_view after,
                    const std::string& by) {
  const size_t start = text.find(before);
  if (start == std::string::npos) return false;
  const size_t from = start + before.size();
  const size_t to = text.find(after, from);
  if (to == std::string::npos) return false;
  text.replace(from, to - from, by);
  return true;
}

// Puts `by` in place of the text of the element whose start tag is the first to hold `marker`.
bool ReplaceElementText(std::string& html, std::string_view marker, const std::string& by) {
  const size_t start = html.find(marker);
  if (start == std::string::npos) return false;
  // The marker may stand anywhere in the start tag, since the text begins only after the next '>'.
  // It ends at the next '<', so the element should hold plain text.
  const size_t from = html.find('>', start);
  if (from == std::string::npos) return false;
  const size_t to = html.find('<', from);
  if (to == std::string::npos) return false;
  html.replace(from + 1, to - from - 1, by);
  return true;
}

// A home screen shows about a dozen characters of a label.
constexpr size_t kShortNameCharacters = 12;

// Stops at the first place not found, with the earlier ones already replaced, so on false the html
// must be dropped. The last replacement closes the heading early and opens a second one, which the
// page's own end tag then closes.
bool NamePage(std::string& html, const std::string& name) {
  const std::string shown = HtmlEscaped(name);
  // About's heading names the show; what follows it, under a heading of its own, is ours.
  return ReplaceElementText(html, "<title", shown) &&
         ReplaceBetween(html, "<meta property=\"og:title\" content=\"", "\"", shown) &&
         ReplaceElementText(html, "id=\"about-line\"", "About " + shown) &&
         ReplaceElementText(
             html, "id=\"about-title\"",
             shown + "</h2>\n  <p>" + shown + " was made with vgashow-make.</p>\n  <h2>vgashow");
}

}  // namespace

std::string OneFilePageName(const std::string& name) {
  return runtime::FileNameOf(name) + ".html";
}

bool NamePageFile(const std::string& file_name, std::string& text, const std::string& name) {
  // The page's code names the one-file page, as page.js and inside the one-file page.
  const auto name_one_file = [&] {
    return ReplaceBetween(text, "kOneFileName = '", "'", OneFilePageName(name));
  };
  // `file_name` is the name in the built page, not the one the made page will give it.
  if (file_name == "index.html") return NamePage(text, name);
  if (file_name == kOneFilePage) return NamePage(text, name) && name_one_file();
  if (file_name == "page.js") return name_one_file();
  // Each value is replaced up to the next comma, its quotes included, which JsonString puts back;
  // both fields must therefore have a comma after them.
  if (file_name == "manifest.webmanifest")
    return ReplaceBetween(text, "\"name\": ", ",", JsonString(name)) &&
           ReplaceBetween(text, "\"short_name\": ", ",",
                          JsonString(FirstCharacters(name, kShortNameCharacters)));
  // Other files do not carry the name: they pass unchanged, and that counts as success.
  return true;
}

std::string FindPageFolder(const std::string& given, const std::string& program_directory) {
  // A given folder that is no page yields empty; the search does not fall back to the other two.
  if (!given.empty()) return IsPage(given) ? given : std::string{};
  // The installed page wins over the build tree's. Normalizing folds the "..": from /usr/bin the
  // first becomes /usr/share/vgashow/web.
  for (const fs::path& candidate : {fs::path(program_directory) / "../share/vgashow/web",
                                    fs::path(program_directory) / "../web"})
    if (IsPage(candidate)) return candidate.lexically_normal().string();
  return {};
}

bool ReplaceEmbeddedStream(std::string& html, const std::vector<uint8_t>& stream) {
  const size_t field = html.find(kStreamField);
  if (field == std::string::npos) return false;
  const size_t from = field + kStreamField.size();
  // Base64 has no quotes or backslashes, so the next quote ends the old stream and the new one
  // needs no escaping.
  const size_t to = html.find('"', from);
  if (to == std::string::npos) return false;
  html.replace(from, to - from, Base64(stream));
  return true;
}

std::vector<std::string> PageCopiedFiles(const std::string& page) {
  std::vector<std::string> paths;
  std::error_code failed;
  // A folder that cannot be opened gives an empty list here, not an error. Subfolders are passed
  // over, and so is the page's own stream.bin, whose place the made stream takes.
  for (const auto& entry : fs::directory_iterator(page, failed)) {
    if (entry.is_regular_file(failed) && entry.path().filename() != kStreamFile)
      paths.push_back(entry.path().string());
  }
  return paths;
}

std::vector<std::string> PageFileNames(const std::string& page, const std::string& name) {
  std::vector<std::string> names;
  for (const std::string& path : PageCopiedFiles(page)) {
    const std::string file_name = fs::path(path).filename().string();
    names.push_back(file_name == kOneFilePage ? OneFilePageName(name) : file_name);
  }
  names.push_back(kStreamFile);
  return names;
}

bool PageFiles(const std::string& page, const std::vector<uint8_t>& stream, const std::string& name,
               std::vector<NamedFile>& files, std::string& error) {
  const bool named = name != runtime::kOurName;
  std::error_code failed;
  // Opened only to learn whether the folder can be read, as PageCopiedFiles would hide the failure
  // behind an empty list.
  fs::directory_iterator listing(page, failed);
  if (failed) {
    error = "cannot read " + page + ": " + failed.message();
    return false;
  }
  for (const std::string& path : PageCopiedFiles(page)) {
    NamedFile file{fs::path(path).filename().string(), {}};
    // On any failure `files` keeps what was added before it, so the caller should not use it after
    // false.
    if (!ReadWholeFile(path, file.bytes, error)) return false;
    if (file.name == kOneFilePage) {
      std::string html(file.bytes.begin(), file.bytes.end());
      if (!ReplaceEmbeddedStream(html, stream)) {
        error = path + " carries no stream to replace; rebuild the page";
        return false;
      }
      file.bytes.assign(html.begin(), html.end());
    }
    // Binary files go through here too; the string holds their bytes as they are and NamePageFile
    // leaves them alone.
    if (named) {
      std::string text(file.bytes.begin(), file.bytes.end());
      if (!NamePageFile(file.name, text, name)) {
        error = path + " has no place for the show's name; rebuild the page";
        return false;
      }
      file.bytes.assign(text.begin(), text.end());
    }
    // Renamed only now, because the steps above know the one-file page by its built name.
    if (file.name == kOneFilePage) file.name = OneFilePageName(name);
    files.push_back(std::move(file));
  }
  files.push_back({kStreamFile, stream});
  return true;
}

}  // namespace tools
