#pragma once
// Opening a web address in the system's browser. Only http and https
// addresses are handed on; anything else (file:, javascript:, intent:, a
// bare path, an address with spaces or control characters) is refused with
// an error line, so content can never make the app run something local.
// The desktop form hands the address to SDL_OpenURL, which on Linux starts
// xdg-open directly with the address as its one argument (no shell ever sees
// it) and on a phone asks the system to view it.
#include <string>
#include <string_view>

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
 protected:
  bool Launch(const std::string& url) override;
};

}  // namespace engine
