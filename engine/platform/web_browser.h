#pragma once
// Opening a web address in the system's browser. Only http and https
// addresses are handed on; anything else (file:, javascript:, intent:, a
// bare path, an address with spaces or control characters) is refused with
// an error line, so content can never make the app run something local.
// The desktop form starts xdg-open directly, with the address as its one
// argument: no shell ever sees the address.
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace engine {

class WebBrowser {
 public:
  virtual ~WebBrowser() = default;

  // Opens `url` when it is a web address; returns whether it was handed on.
  // A refusal or a failure to start the browser is an error line, never an exception.
  bool Open(std::string_view url);

  // "http://host..." or "https://host..." (scheme in any letter case), with
  // a host and no whitespace or control characters.
  static bool IsWebAddress(std::string_view url);

 protected:
  // Only addresses that passed IsWebAddress arrive here. Returns false
  // (after logging why) when the browser could not be started.
  virtual bool Launch(const std::string& url) = 0;
};

class DesktopWebBrowser : public WebBrowser {
 public:
  DesktopWebBrowser() = default;
  DesktopWebBrowser(const DesktopWebBrowser&) = delete;
  DesktopWebBrowser& operator=(const DesktopWebBrowser&) = delete;
  ~DesktopWebBrowser() override;

 protected:
  bool Launch(const std::string& url) override;

 private:
  // Reaps the launchers that have exited, so none stays a zombie for long.
  void ReapExited();

  std::vector<pid_t> _launched;
};

}  // namespace engine
