// The page around the program (page.js): what the front end shows, hears and tells there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frontends/web/web_screen.h"

namespace frontends::page {

// location.search, as the program's options.
std::string Query();
// The problem the page had fetching the media stream; empty when it came whole.
std::string StreamProblem();
// The stream's file as the visitor knows it: stream.bin, ?data's file or the one they chose.
std::string StreamName();
void SetOptionsJson(const std::string& json);
// One line under the canvas.
void Notice(const std::string& line);
// The line for a query the program refuses, with a link that plays the show with
// `query_without_fault` instead.
void QueryProblem(const std::string& line, const std::string& query_without_fault);
// The show's name, from its stream, for the page's title and About.
void SetShowName(const std::string& name);
// One line on the browser's console, for tests (stdout goes there too, a byte at a time).
void Log(const std::string& line);

// What the VGA shows (the text screen at `text_refresh`), for the canvas. The page draws it
// when the output plays sound sample `sound_position` (counted from the first pushed), or at
// once for kShowNow.
inline constexpr int64_t kShowNow = -1;
void Present(WebScreen& screen, const pc::ScreenView& shown, uint32_t text_refresh,
             int64_t sound_position);
void FrameCompleted(uint32_t count);
void SetWaitingForKey(bool waiting);
// The next key typed on the page, by its key-script name (or its character); none when the
// page's queue is empty.
std::optional<std::string> TakeKey();
// The visitor's pause (P or the page's button), and the volume they chose (+, - or the slider;
// muting is the page's own, heard at once).
bool Paused();
uint32_t VolumePercent();

// Sound: frames the audio output has played since the first push; kNoAudio when the page has
// none (no gesture yet, refused, or not wanted), kAudioStarting while it starts.
inline constexpr int64_t kNoAudio = -1;
inline constexpr int64_t kAudioStarting = -2;
int64_t AudioFramesPlayed();
void PushAudio(const int16_t* interleaved_stereo, uint32_t frames);

// The show is over: the page offers to play it again.
void Ended();

}  // namespace frontends::page
