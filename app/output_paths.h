#pragma once
// Where the files a run writes may go (--trace, --record, --screenshot,
// --report), checked before the first frame: a run that could not write its
// output at the end would throw the whole run away, and an output pointed at
// something the run reads would destroy it. Refused are a folder, a path
// through a file, a place that cannot be written, anything but a regular
// file or nothing at the name (a FIFO would block the run on its reader, a
// device or a link would be replaced), the input script, a file among the
// assets or in the data folder, and a file another output also writes.
#include <filesystem>
#include <optional>
#include <string>

#include "app/run_options.h"

namespace app {

struct OutputPathProblem {
  std::string flag;     // "--trace"
  std::string message;  // one line, starting with the flag: "--trace: /tmp/p is a FIFO, not a regular file"
};

// The first problem among the outputs `options` asks for, given the folders the
// run reads from; nullopt when every output can be written. Makes the missing
// folders of an output's path, as its writer would.
std::optional<OutputPathProblem> CheckOutputPaths(const RunOptions& options, const std::filesystem::path& assetsDir,
                                                  const std::filesystem::path& dataDir);

}  // namespace app
