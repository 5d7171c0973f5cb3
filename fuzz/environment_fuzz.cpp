// libFuzzer target: the environment block built from any variables and program path, the scan
// for the program's own file, the variable look-up and the PATH search. The input is
// zero-separated: the program path, then name=value strings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/services/environment.h"
#include "runtime/data_stream.h"

namespace {

std::vector<std::string> ZeroSeparated(const uint8_t* data, size_t size) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      parts.emplace_back();
    } else {
      parts.back() += static_cast<char>(data[i]);
    }
  }
  return parts;
}

// What a process environment can hold: name=value strings with a name.
std::vector<std::string> Variables(const std::vector<std::string>& strings) {
  std::vector<std::string> variables;
  for (const std::string& variable : strings) {
    const size_t equals = variable.find('=');
    if (equals != 0 && equals != std::string::npos) variables.push_back(variable);
  }
  return variables;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = ZeroSeparated(data, size);
  pc::MachineOptions options;
  options.program_path = parts.front();
  parts.erase(parts.begin());
  options.environment = Variables(parts);
  pc::Machine machine(options);
  pc::InstallMachine(&machine);

  // The name to open is the program path, a PATH hit or the bare base name: each ends with it.
  const std::string& program_path = options.program_path;
  const std::string base_name = program_path.substr(program_path.rfind('/') + 1);
  if (!runtime::LocateProgramFile().ends_with(base_name)) std::abort();
  const std::string path_list = pc::GetEnvironmentValue("PATH");
  if (path_list.size() > 255) std::abort();
  for (const std::string& variable : parts) {
    const std::string value = pc::GetEnvironmentValue(variable.substr(0, variable.find('=')));
    if (value.size() > 255) std::abort();
  }
  // Whatever the search returns names the file it was asked for.
  const std::string found = pc::SearchFile(program_path, path_list);
  if (!found.empty() && !found.ends_with(program_path)) std::abort();
  return 0;
}
