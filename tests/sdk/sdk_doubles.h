#pragma once
// Test doubles of the platform services the SDK package uses: a device
// locale the test sets (and that counts how often it was asked), a network
// switch, a browser and a Facebook SDK that record what reached them.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/device_locale.h"
#include "engine/platform/network_reachability.h"
#include "engine/platform/web_browser.h"
#include "sdk/init/facebook_sdk.h"

namespace sdk_test {

class FixedLocale : public engine::DeviceLocale {
 public:
  std::string country;
  std::string timeZone;
  std::string language;
  bool fails = false;  // every query throws, as a failing OS call would
  mutable int countryQueries = 0;
  mutable int timeZoneQueries = 0;

  std::string Country() const override {
    ++countryQueries;
    if (fails) throw std::runtime_error("device country query failed");
    return country;
  }
  std::string TimeZone() const override {
    ++timeZoneQueries;
    if (fails) throw std::runtime_error("device time-zone query failed");
    return timeZone;
  }
  std::string Language() const override { return language; }
};

class SwitchNetwork : public engine::NetworkMonitor {
 public:
  engine::NetworkReachability reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  engine::NetworkReachability Reachability() const override { return reachability; }
};

class RecordingBrowser : public engine::WebBrowser {
 public:
  std::vector<std::string> opened;

 protected:
  bool Launch(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

// Each call as a line: "Init", "ActivateApp", "AutoLog on", "Options []", "Options [LDU] 1 1000".
// Init completes only when the test says so (CompleteInit), as a real SDK some frames later.
class RecordingFacebook : public Tavrin::SDKManagement::Runtime::FacebookSdk {
 public:
  std::vector<std::string> calls;
  std::vector<std::function<void()>> pendingInits;

  void CompleteInit() {
    auto pending = std::move(pendingInits);
    pendingInits.clear();
    for (auto& done : pending) done();
  }

  void Init(std::function<void()> onInitComplete) override {
    calls.push_back("Init");
    pendingInits.push_back(std::move(onInitComplete));
  }
  void ActivateApp() override { calls.push_back("ActivateApp"); }
  void SetAutoLogAppEventsEnabled(bool enabled) override { calls.push_back(enabled ? "AutoLog on" : "AutoLog off"); }
  void SetDataProcessingOptions(const std::vector<std::string>& options) override {
    calls.push_back("Options [" + Join(options) + "]");
  }
  void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override {
    calls.push_back("Options [" + Join(options) + "] " + std::to_string(country) + " " + std::to_string(state));
  }

 private:
  static std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
    return out;
  }
};

}  // namespace sdk_test
