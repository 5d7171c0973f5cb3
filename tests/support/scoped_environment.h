// Sets or removes process environment variables for one case and puts them back after.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

class ScopedEnvironment {
 public:
  // The process's environment as it stands, name=value each, as a machine is given it.
  static std::vector<std::string> Current() {
    std::vector<std::string> strings;
    for (char** entry = environ; entry && *entry; ++entry) strings.emplace_back(*entry);
    return strings;
  }

  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Put(it->first, it->second);
  }
  void Set(const std::string& name, const std::string& value) {
    Save(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void Unset(const std::string& name) {
    Save(name);
    unsetenv(name.c_str());
  }

 private:
  void Save(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  static void Put(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
