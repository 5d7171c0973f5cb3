// The blocks of the data stream appended to the program, in the order the show reads them: the
// song, then the title, the two wave and the ribbon pictures. The program, the tools that
// build the stream and the benchmarks all take the sizes from here.
#pragma once

#include <cstdint>

namespace runtime {

inline constexpr uint32_t kSongBlockBytes = 2911;
inline constexpr uint16_t kTitlePictureBytes = 8837;
inline constexpr uint16_t kFirstWavePictureBytes = 31417;
inline constexpr uint16_t kSecondWavePictureBytes = 31256;
inline constexpr uint16_t kRibbonPictureBytes = 6644;
// The stream ends where the ribbon picture does.
inline constexpr uint32_t kStreamBytes = kSongBlockBytes + kTitlePictureBytes +
                                         kFirstWavePictureBytes + kSecondWavePictureBytes +
                                         kRibbonPictureBytes;

}  // namespace runtime
