/*
 * Carries calls between the program and window.vgashowPage. The EM_JS functions hold the
 * JavaScript side and take only numbers and pointers into the program's memory; the functions in
 * frontends::page wrap them in C++ types. Text goes out as zero-terminated UTF-8 and comes back
 * through a buffer the caller owns. Pictures and sound are passed as addresses with sizes, and the
 * two differ in whether the page gets a copy.
 */
#include "frontends/web/web_page.h"

#include <emscripten/emscripten.h>

#include <array>

namespace {

// The JavaScript halves, as written (clang-format would space out their operators).
// clang-format off
EM_JS(int, vgashow_page_query, (char* buffer, int size), {
  const text = window.vgashowPage.query();
  stringToUTF8(text, buffer, size);
  return lengthBytesUTF8(text);
});

// An unset or empty problem both come back as empty text, which callers read as no problem.
EM_JS(int, vgashow_page_stream_problem, (char* buffer, int size), {
  const text = Module.streamProblem || "";
  stringToUTF8(text, buffer, size);
  return lengthBytesUTF8(text);
});

EM_JS(int, vgashow_page_stream_name, (char* buffer, int size), {
  const text = Module.streamName || "stream.bin";
  stringToUTF8(text, buffer, size);
  return lengthBytesUTF8(text);
});

EM_JS(void, vgashow_page_query_problem, (const char* line, const char* query), {
  window.vgashowPage.queryProblem(UTF8ToString(line), UTF8ToString(query));
});

// The text must be valid JSON, since JSON.parse throws on anything else.
EM_JS(void, vgashow_page_set_options, (const char* json),
      { window.vgashowPage.setOptions(JSON.parse(UTF8ToString(json))); });

EM_JS(void, vgashow_page_log, (const char* line), { console.log(UTF8ToString(line)); });

EM_JS(void, vgashow_page_set_show_name, (const char* name),
      { window.vgashowPage.showName(UTF8ToString(name)); });

EM_JS(void, vgashow_page_notice, (const char* line),
      { window.vgashowPage.notice(UTF8ToString(line)); });

// subarray makes a view of the program's memory, not a copy, so a picture the page keeps for later
// would change with the next Draw. A 320 x 200 picture spans 256000 bytes.
EM_JS(void, vgashow_page_present, (const uint8_t* rgba, int width, int height, int refresh,
                                   double position), {
  window.vgashowPage.present(HEAPU8.subarray(rgba, rgba + 4 * width * height), width, height,
                             refresh, position);
});

EM_JS(void, vgashow_page_frame_completed, (int count),
      { window.vgashowPage.frameCompleted(count); });

EM_JS(void, vgashow_page_set_waiting_for_key, (int waiting),
      { window.vgashowPage.setWaitingForKey(!!waiting); });

// The result tells an empty queue (0) from a key (1); the buffer is left untouched when there is
// none.
EM_JS(int, vgashow_page_take_key, (char* buffer, int size), {
  const name = window.vgashowPage.takeKey();
  if (name === null) return 0;
  stringToUTF8(name, buffer, size);
  return 1;
});

EM_JS(int, vgashow_page_paused, (), { return window.vgashowPage.paused() ? 1 : 0; });

EM_JS(int, vgashow_page_volume, (), { return window.vgashowPage.volume(); });

EM_JS(double, vgashow_page_audio_frames_played, (),
      { return window.vgashowPage.audioFramesPlayed(); });

// The pointer is a byte address while HEAP16 counts 16-bit samples, hence the shift. Each frame is
// two samples, so 1024 frames take 2048. slice copies them, so the caller may reuse its buffer for
// the next chunk at once.
EM_JS(void, vgashow_page_push_audio, (const int16_t* samples, int frames),
      { window.vgashowPage.pushAudio(HEAP16.slice(samples >> 1, (samples >> 1) + 2 * frames)); });

EM_JS(void, vgashow_page_ended, (), { window.vgashowPage.ended(); });
// clang-format on

// Query strings and problems longer than this are cut: none of ours comes near it.
constexpr int kTextLimit = 4096;

// stringToUTF8 keeps within the size given, terminator included, so the buffer always ends in a
// zero and the string stops there. The full length that the readers return is not used.
std::string TextFrom(int (*read)(char*, int)) {
  std::array<char, kTextLimit> buffer{};
  read(buffer.data(), static_cast<int>(buffer.size()));
  return buffer.data();
}

}  // namespace

namespace frontends::page {

std::string Query() {
  return TextFrom(vgashow_page_query);
}
std::string StreamProblem() {
  return TextFrom(vgashow_page_stream_problem);
}
std::string StreamName() {
  return TextFrom(vgashow_page_stream_name);
}
void QueryProblem(const std::string& line, const std::string& query_without_fault) {
  vgashow_page_query_problem(line.c_str(), query_without_fault.c_str());
}
void SetOptionsJson(const std::string& json) {
  vgashow_page_set_options(json.c_str());
}
void Notice(const std::string& line) {
  vgashow_page_notice(line.c_str());
}
void SetShowName(const std::string& name) {
  vgashow_page_set_show_name(name.c_str());
}
void Log(const std::string& line) {
  vgashow_page_log(line.c_str());
}

void Present(WebScreen& screen, const pc::ScreenView& shown, uint32_t text_refresh,
             int64_t sound_position) {
  // Draw comes first because it sets the width and height as well as the pixels passed on below.
  screen.Draw(shown, text_refresh);
  vgashow_page_present(screen.Rgba(), screen.Width(), screen.Height(),
                       static_cast<int>(text_refresh), static_cast<double>(sound_position));
}

void FrameCompleted(uint32_t count) {
  vgashow_page_frame_completed(static_cast<int>(count));
}
void SetWaitingForKey(bool waiting) {
  vgashow_page_set_waiting_for_key(waiting);
}

std::optional<std::string> TakeKey() {
  // Room for 31 bytes of UTF-8 and the terminator; a longer name would be cut.
  std::array<char, 32> name{};
  if (!vgashow_page_take_key(name.data(), static_cast<int>(name.size()))) return std::nullopt;
  return std::string(name.data());
}

bool Paused() {
  return vgashow_page_paused() != 0;
}
uint32_t VolumePercent() {
  return static_cast<uint32_t>(vgashow_page_volume());
}

int64_t AudioFramesPlayed() {
  // The count crosses as a double, which holds whole numbers exactly up to 2^53 and keeps the
  // negative markers kNoAudio and kAudioStarting intact.
  return static_cast<int64_t>(vgashow_page_audio_frames_played());
}

void PushAudio(const int16_t* interleaved_stereo, uint32_t frames) {
  vgashow_page_push_audio(interleaved_stereo, static_cast<int>(frames));
}

void Ended() {
  vgashow_page_ended();
}

}  // namespace frontends::page
