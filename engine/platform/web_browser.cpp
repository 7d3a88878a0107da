/*
 * Checks a web address and hands it to the system's browser. Open is the gate: it runs
 * IsWebAddress and passes only accepted addresses to the virtual Launch. The desktop Launch looks
 * for xdg-open first on Linux, then calls SDL, and reports failure by a log line and false.
 */
#include "engine/platform/web_browser.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

namespace {

// Only `text` is lowered, and only its ASCII letters, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool WebBrowser::IsWebAddress(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
  else if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
  else return false;
  // Read as unsigned char so that bytes above 0x7f do not turn negative and count as control
  // characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  const std::size_t hostEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, hostEnd);
  // "user@host:port": the host sits between the last '@' and the port.
  if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  return !authority.empty() && authority.front() != ':';
}

#if defined(__linux__) && !defined(__ANDROID__)
namespace {

// SDL starts xdg-open from a child that does not wait for it, so a missing
// xdg-open would read as success; look for it first, as the shell would.
bool XdgOpenOnPath() {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest = path;
  while (true) {
    const std::size_t end = rest.find(':');
    const std::string_view dir = rest.substr(0, end);
    if (!dir.empty()) {
      const std::string candidate = (std::filesystem::path(dir) / "xdg-open").string();
      if (::access(candidate.c_str(), X_OK) == 0) return true;
    }
    // Tested after the last directory was tried, and before the step below, where npos + 1 would
    // wrap to 0 and repeat the same entry forever.
    if (end == std::string_view::npos) return false;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace
#endif

bool WebBrowser::Open(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Error("web browser: refused to open '{}': only http and https addresses are opened", url);
    return false;
  }
  // Copied into a string because a view need not end in the null that c_str() gives SDL.
  return Launch(std::string(url));
}

bool DesktopWebBrowser::Launch(const std::string& url) {
#if defined(__linux__) && !defined(__ANDROID__)
  if (!XdgOpenOnPath()) {
    Log::Error("web browser: cannot open '{}': starting xdg-open failed: no xdg-open on the PATH", url);
    return false;
  }
#endif
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Error("web browser: cannot open '{}': {}", url, SDL_GetError());
    return false;
  }
  Log::Info("web browser: opening '{}'", url);
  return true;
}

}  // namespace engine
