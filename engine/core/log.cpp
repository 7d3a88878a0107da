#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/core/context.h"

namespace engine {

namespace {
spdlog::logger& Console() {
  static auto logger = spdlog::stderr_color_mt("prototypes");
  return *logger;
}
}  // namespace

Logger::Logger(bool console, bool capture) : _console(console), _capture(capture) {
  if (_console) Console().set_pattern("%^[%l]%$ %v");
}

void Logger::Write(LogLevel level, std::string text) {
  if (level == LogLevel::Error) ++_errors;
  if (level == LogLevel::Warning) ++_warnings;
  if (_console) {
    switch (level) {
      case LogLevel::Info: Console().info(text); break;
      case LogLevel::Warning: Console().warn(text); break;
      case LogLevel::Error: Console().error(text); break;
    }
  }
  if (_capture) _captured.push_back({level, std::move(text)});
}

bool Logger::Contains(LogLevel level, std::string_view text) const {
  for (const auto& line : _captured)
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  return false;
}

void Log::Write(LogLevel level, std::string text) {
  if (Context::HasCurrent()) {
    Context::Current().GetLogger().Write(level, std::move(text));
  } else {
    // Outside an app (tools, early start-up) the console is all there is.
    fmt::print(stderr, "{}\n", text);
  }
}

void LogCaughtException(std::string_view where, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error("{}: {}", where, e.what());
  } catch (...) {
    Log::Error("{}: unknown exception", where);
  }
}

}  // namespace engine
