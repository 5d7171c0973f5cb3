#include "runtime/data_stream.h"

#include "pc/machine.h"
#include "pc/services/environment.h"
#include "runtime/program_stream.h"

namespace runtime {

pc::File DataStream;

namespace {

// The program path the environment block carries after its closing empty string and a count
// word of 1; empty when the block holds none.
std::string ProgramPathFromEnvironment() {
  const auto block = pc::GetEnvironmentBlock();
  size_t i = 0;
  while (i + 1 < block.size() && !(block[i] == 0 && block[i + 1] == 0)) ++i;
  if (i + 3 >= block.size()) return {};
  const uint16_t count = static_cast<uint16_t>(block[i + 2] | block[i + 3] << 8);
  if (count != 1) return {};
  std::string path;
  for (size_t at = i + 4; at < block.size() && block[at] != 0; ++at) {
    path += static_cast<char>(block[at]);
  }
  return path;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The full program path is tried first, so that a program started by its full path from
// another directory still finds its data; the base name looked up in the current directory
// and PATH is what is left when the block carries no usable path.
std::string LocateProgramFile() {
  const std::string program_path = ProgramPathFromEnvironment();
  if (!program_path.empty() && !pc::SearchFile(program_path, {}).empty()) {
    return program_path;
  }
  const std::string base_name = BaseName(program_path);
  const std::string path_list = pc::GetEnvironmentValue("PATH");
  const std::string found = pc::SearchFile(base_name, path_list);
  if (!found.empty() && !path_list.empty()) return found;
  return base_name;
}

uint32_t DataStreamStart = 0;

void LocateDataStream(const std::string& data_path, std::string& name, uint32_t& start) {
  if (!data_path.empty()) {
    name = data_path;
    start = 0;
  } else {
    name = LocateProgramFile();
    start = static_cast<uint32_t>(LocateProgramStream(name).start);
  }
}

void OpenDataStream(const std::string& data_path) {
  std::string name;
  LocateDataStream(data_path, name, DataStreamStart);
  pc::OpenFile(DataStream, name);
  pc::SeekFile(DataStream, DataStreamStart);
}

}  // namespace runtime
