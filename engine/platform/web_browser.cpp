#include "engine/platform/web_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

namespace {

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
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  const std::size_t hostEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, hostEnd);
  // "user@host:port": the host sits between the last '@' and the port.
  if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  return !authority.empty() && authority.front() != ':';
}

bool WebBrowser::Open(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Error("web browser: refused to open '{}': only http and https addresses are opened", url);
    return false;
  }
  return Launch(std::string(url));
}

DesktopWebBrowser::~DesktopWebBrowser() { ReapExited(); }

void DesktopWebBrowser::ReapExited() {
  std::erase_if(_launched, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool DesktopWebBrowser::Launch(const std::string& url) {
  ReapExited();
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int status = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (status != 0) {
    Log::Error("web browser: cannot open '{}': starting {} failed: {}", url, program, std::strerror(status));
    return false;
  }
  _launched.push_back(pid);
  Log::Info("web browser: opening '{}'", url);
  return true;
}

}  // namespace engine
