#pragma once
// The app's log: a console sink, an optional capture sink that tests read,
// and counts of warnings and errors for the run report. Every line is written
// with its control characters escaped: log lines carry text from outside
// (web addresses, file contents, names read from files), and a newline or a
// terminal escape in such text must not forge a line of its own.
#include <fmt/format.h>

#include <exception>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// `text` with every control character (C0, DEL, C1) written as an escape:
// "\n", "\r", "\t", "\x1b", "\u0085". Everything else is kept as it is.
std::string EscapeControlCharacters(std::string_view text);
bool HasControlCharacters(std::string_view text);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Logger {
 public:
  Logger(bool console, bool capture);

  // Copies the text only to escape it or to capture it.
  void Write(LogLevel level, std::string_view text);
  int ErrorCount() const { return _errors; }
  int WarningCount() const { return _warnings; }
  const std::vector<LogLine>& Captured() const { return _captured; }
  void ClearCaptured() { _captured.clear(); }
  // True when some captured line of this level contains the text.
  bool Contains(LogLevel level, std::string_view text) const;

 private:
  bool _console;
  bool _capture;
  int _errors = 0;
  int _warnings = 0;
  std::vector<LogLine> _captured;
};

// Static entry points for game code; they write to the current app's logger.
class Log {
 public:
  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    Format(LogLevel::Info, f, std::forward<A>(a)...);
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) {
    Format(LogLevel::Warning, f, std::forward<A>(a)...);
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    Format(LogLevel::Error, f, std::forward<A>(a)...);
  }
  static void Write(LogLevel level, std::string_view text);

 private:
  // Formatted on the stack, so a line of usual length (a game's note during
  // play) reaches the console without heap allocation.
  template <class... A>
  static void Format(LogLevel level, fmt::format_string<A...> f, A&&... a) {
    fmt::basic_memory_buffer<char, 256> line;
    fmt::format_to(std::back_inserter(line), f, std::forward<A>(a)...);
    Write(level, std::string_view(line.data(), line.size()));
  }
};

// Writes the error line for an exception caught at a boundary (a hook, a
// handler, a task). `where` names the boundary, e.g. "Board/Piece.Update".
void LogCaughtException(std::string_view where, std::exception_ptr error);

}  // namespace engine
