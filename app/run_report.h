#pragma once
// The JSON run report written at exit for --report:
//   {"scene": "Hub", "buildIndex": 1, "frames": 300, "errors": 0, "warnings": 0}
#include <filesystem>
#include <string>

namespace app {

struct RunReport {
  std::string scene;
  int buildIndex = -1;
  long frames = 0;
  int errors = 0;
  int warnings = 0;
};

// Written atomically; throws std::runtime_error naming the file when it cannot be.
void WriteRunReport(const std::filesystem::path& file, const RunReport& report);

}  // namespace app
