#include "runtime/credits_block.h"

#include <algorithm>
#include <string>

#include "pc/services/files.h"
#include "runtime/data_stream.h"

namespace runtime {

bool ReadCreditsCells(const std::string& data_path, std::array<uint8_t, kCreditsCellBytes>& cells) {
  std::string name;
  uint32_t start = 0;
  LocateDataStream(data_path, name, start);
  pc::File file;
  pc::OpenFile(file, name);
  pc::SeekFile(file, start);
  uint8_t header[kSongHeaderBytes] = {};
  pc::ReadFile(file, header, sizeof header);
  bool found = header[0] == 'F' && header[1] == 'M' && header[2] == '9' && header[3] == '@';
  // The track lengths, one after the other, give where the pictures begin.
  uint32_t at = start + kSongHeaderBytes + kInstrumentRecordBytes * header[100];
  for (int t = 0; found && t < header[101]; ++t) {
    uint8_t length[2] = {};
    pc::SeekFile(file, at);
    pc::ReadFile(file, length, sizeof length);
    at += 2 + (length[0] * 256u + length[1]);
  }
  uint8_t mark[sizeof kCreditsMark] = {};
  std::array<uint8_t, kCreditsCellBytes> read{};
  if (found) {
    pc::SeekFile(file, at + kPictureBlocksBytes);
    pc::ReadFile(file, mark, sizeof mark);
    found = std::equal(mark, mark + sizeof mark, kCreditsMark);
    if (found) pc::ReadFile(file, read.data(), static_cast<uint16_t>(read.size()));
  }
  pc::CloseFile(file);
  // A stream without a page of its own ends before one: that is no error of the show's.
  found = pc::TakeFileError() == 0 && found;
  if (found) cells = read;
  return found;
}

}  // namespace runtime
