// The media appended to the program's own file, read strictly forwards.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace shell {

// Stream offsets of the five blocks: the song, then the title, the two wave and the ribbon
// pictures; the stream ends where the ribbon picture does.
inline constexpr uint32_t kSongBlockBytes = 2911;
inline constexpr uint16_t kTitlePictureBytes = 8837;
inline constexpr uint16_t kFirstWavePictureBytes = 31417;
inline constexpr uint16_t kSecondWavePictureBytes = 31256;
inline constexpr uint16_t kRibbonPictureBytes = 6644;

extern platform::File DataStream;
// Where the stream starts in the file: the end of the executable's own ELF image, or 0 when
// the media come from a file of their own (--data).
extern uint32_t DataStreamStart;

// The file to open as the program's own, found through the environment block and PATH.
std::string LocateProgramFile();
// Opens the program's own file (or the --data file) and positions it at DataStreamStart.
void OpenDataStream();

}  // namespace shell
