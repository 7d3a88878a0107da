#pragma once
// Sets (or unsets) environment variables for one test and puts the old values back after it.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform_test {

class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) Apply(it->first, it->second);
  }

  // nullopt unsets the variable.
  ScopedEnv& Set(const std::string& name, std::optional<std::string> value) {
    const char* old = std::getenv(name.c_str());
    _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    Apply(name, value);
    return *this;
  }

 private:
  static void Apply(const std::string& name, const std::optional<std::string>& value) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

}  // namespace platform_test
