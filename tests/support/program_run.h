#pragma once
// The real `prototypes` program run from a test, as a player's machine would
// run it: headless, from a data folder of the test's own, with its run report
// and what it printed read back once it has ended. Also where kept screenshots go.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

struct ProgramRun {
  int status = -1;        // the exit status; -1 when it did not start or died of a signal
  nlohmann::json report;  // the run report, null when none was written
  std::string output;     // what it wrote to standard output (what it lists and where it wrote)
  std::string errors;     // what it wrote to standard error: the log and the one-line reasons
};

// A fresh temporary folder for one test, removed with it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    char pattern[] = "/tmp/prototypes-test-XXXXXX";
    _path = mkdtemp(pattern);
  }
  ~TemporaryFolder() { std::filesystem::remove_all(_path); }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// Runs `prototypes` with exactly `args`, its output kept in <dir>; `report` is read back when it was written.
// With `quitAfterMs`, the program is asked to quit that long after it started,
// by SIGTERM, which SDL hands the app as the same quit event a closed window gives.
inline ProgramRun RunPrototypesWith(const std::filesystem::path& dir, std::vector<std::string> args,
                                    const std::filesystem::path& report, int quitAfterMs = 0) {
  namespace fs = std::filesystem;
  const fs::path program = fs::path(PROTOTYPES_TEST_BINARY_DIR) / "prototypes";
  const fs::path output = dir / "stdout.txt", errors = dir / "stderr.txt";
  if (!report.empty()) fs::remove(report);
  args.insert(args.begin(), program.string());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ProgramRun run;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  if (quitAfterMs > 0) {
    usleep(static_cast<useconds_t>(quitAfterMs) * 1000);
    kill(pid, SIGTERM);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!report.empty() && fs::is_regular_file(report)) run.report = nlohmann::json::parse(std::ifstream(report));
  auto read = [](const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  run.output = read(output);
  run.errors = read(errors);
  return run;
}

// Runs `prototypes --headless --data-dir <dir>/data --report <dir>/report.json` followed by `args`.
inline ProgramRun RunPrototypes(const std::filesystem::path& dir, std::vector<std::string> args,
                                int quitAfterMs = 0) {
  const std::filesystem::path report = dir / "report.json";
  args.insert(args.begin(), {"--headless", "--data-dir", (dir / "data").string(), "--report", report.string()});
  return RunPrototypesWith(dir, std::move(args), report, quitAfterMs);
}

// build/screenshots/ of the source tree, where tests keep the frames they checked.
inline std::filesystem::path ScreenshotFolder() {
  auto folder = std::filesystem::path(PROTOTYPES_ASSETS_DIR).parent_path() / "build" / "screenshots";
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace test_support
