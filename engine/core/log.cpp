/*
 * Escapes control characters in log text, then counts, prints and captures the line as the logger
 * is set up to. Log::Write hands a line to the current app's logger, or prints it to stderr when
 * no app exists, and both routes escape it. A caught exception becomes one error line by the same
 * route.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/core/context.h"

namespace engine {

namespace {
// Created on the first call and shared by every Logger, because spdlog throws when a name is
// registered twice.
spdlog::logger& Console() {
  static auto logger = spdlog::stderr_color_mt("prototypes");
  return *logger;
}
}  // namespace

namespace {
// U+0080 to U+009F in UTF-8; some terminals take U+009B as the start of an escape sequence.
bool IsC1At(std::string_view text, std::size_t i) {
  // These characters take two bytes, 0xc2 and then 0x80 to 0x9f, so a 0xc2 that ends the text does
  // not match.
  return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xc2 &&
         static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9f;
}
}  // namespace

bool HasControlCharacters(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because where char is signed the bytes from 0x80 up would be negative and pass the
    // `< 0x20` test.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f || IsC1At(text, i)) return true;
  }
  return false;
}

std::string EscapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", c);
    else if (IsC1At(text, i)) out += fmt::format("\\u{:04x}", static_cast<unsigned char>(text[++i]));
    else out += static_cast<char>(c);
  }
  return out;
}

Logger::Logger(bool console, bool capture) : _console(console), _capture(capture) {
  if (_console) Console().set_pattern("%^[%l]%$ %v");
}

void Logger::Write(LogLevel level, std::string_view text) {
  // Declared outside the block because `text` may view it until the end of the function.
  std::string escaped;
  if (HasControlCharacters(text)) {
    escaped = EscapeControlCharacters(text);
    text = escaped;
  }
  // Counted even when both the console and the capture are off.
  if (level == LogLevel::Error) ++_errors;
  if (level == LogLevel::Warning) ++_warnings;
  if (_console) {
    switch (level) {
      case LogLevel::Info: Console().info(text); break;
      case LogLevel::Warning: Console().warn(text); break;
      case LogLevel::Error: Console().error(text); break;
    }
  }
  if (_capture) _captured.push_back({level, std::string(text)});
}

// Captured lines are stored escaped, so a search for a real newline finds nothing.
bool Logger::Contains(LogLevel level, std::string_view text) const {
  for (const auto& line : _captured)
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  return false;
}

void Log::Write(LogLevel level, std::string_view text) {
  if (Context::HasCurrent()) {
    Context::Current().GetLogger().Write(level, text);
  } else {
    // Outside an app (tools, early start-up) the console is all there is.
    fmt::print(stderr, "{}\n", EscapeControlCharacters(text));
  }
}

void LogCaughtException(std::string_view where, std::exception_ptr error) {
  try {
    // Thrown again so that the catch clauses can sort it by type; `error` must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error("{}: {}", where, e.what());
  } catch (...) {
    Log::Error("{}: unknown exception", where);
  }
}

}  // namespace engine
