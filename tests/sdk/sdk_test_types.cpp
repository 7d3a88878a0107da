/*
 * Provides SDK parts that do no real work but record what was asked of them. Calls pass through
 * Note into the one journal, prefixed with the asset's name, so entries from several adapters stay
 * in call order and can be told apart. Answers and behaviour come from public fields, which
 * Register exposes to asset files and a test can also set directly. RegisterTestTypes has to run
 * before assets of these kinds are loaded.
 */
#include "tests/sdk/sdk_test_types.h"

#include <stdexcept>

#include "engine/content/type_registry.h"
#include "engine/task/waits.h"

namespace sdk_test {

namespace {
// An asset named "sdk" noting "OptIn" gives the entry "sdk.OptIn".
void Note(const engine::Asset& who, const std::string& call) { Journal().push_back(who.Name() + "." + call); }
}  // namespace

std::vector<std::string>& Journal() {
  // Built on the first call and shared by the whole process, so entries stay until someone clears
  // them.
  static std::vector<std::string> journal;
  return journal;
}

// The journal tells the outcomes apart: success leaves "Initialize(...)" and later "Ready", while
// a failure or an unfinished wait leaves only the first.
engine::Task<void> TestInitializer::Initialize(bool isOptIn) {
  Note(*this, std::string("Initialize(") + (isOptIn ? "true" : "false") + ")");
  // Zero or a negative value skips the await, so the body runs through without suspending.
  if (Seconds > 0) co_await engine::WaitSeconds(Seconds);
  // Checked after the wait, so Seconds and Fail together give a late failure.
  if (Fail) throw std::runtime_error(Name() + " cannot reach its SDK");
  Note(*this, "Ready");
}
void TestInitializer::OptIn() { Note(*this, "OptIn"); }
void TestInitializer::OptOut() { Note(*this, "OptOut"); }
void TestInitializer::Register(engine::TypeRegistry& types) {
  // The type name and field names are the keys used in asset JSON, as in {"type":
  // "TestInitializer", "Seconds": 0.4}; renaming one means changing the assets too.
  types.Asset<TestInitializer>("TestInitializer")
      .Base<Tavrin::SDKManagement::Runtime::SDKInitializer>()
      .Field("Seconds", &TestInitializer::Seconds)
      .Field("Fail", &TestInitializer::Fail);
}

void TestAdsAdapter::Initialize() { Note(*this, "Initialize"); }
void TestAdsAdapter::HideBanner() { Note(*this, "HideBanner"); }
void TestAdsAdapter::ShowBanner() { Note(*this, "ShowBanner"); }
void TestAdsAdapter::ShowMRec() { Note(*this, "ShowMRec"); }
void TestAdsAdapter::HideMRec() { Note(*this, "HideMRec"); }
void TestAdsAdapter::ShowInter(Tavrin::SDKManagement::Runtime::AdCallback closeAction) {
  Note(*this, "ShowInter");
  // Runs before ShowInter returns, so whatever the callback journals follows "ShowInter" directly.
  // With CallsBack off the callback is dropped, not kept for later.
  if (CallsBack && closeAction) closeAction();
}
void TestAdsAdapter::ShowReward(Tavrin::SDKManagement::Runtime::AdCallback rewardAction,
                                Tavrin::SDKManagement::Runtime::AdCallback closeAction) {
  Note(*this, "ShowReward");
  // Each callback is tested by itself, so an empty reward action does not keep the close action
  // from running.
  if (CallsBack && rewardAction) rewardAction();
  if (CallsBack && closeAction) closeAction();
}
bool TestAdsAdapter::IsReadyReward() {
  // Queries are journaled as well, so a test that compares the whole journal must expect them.
  Note(*this, "IsReadyReward");
  return ReadyReward;
}
bool TestAdsAdapter::IsReadyInter() {
  Note(*this, "IsReadyInter");
  return ReadyInter;
}
void TestAdsAdapter::ResetInterval() { Note(*this, "ResetInterval"); }
void TestAdsAdapter::Register(engine::TypeRegistry& types) {
  types.Asset<TestAdsAdapter>("TestAdsAdapter")
      .Base<Tavrin::SDKManagement::Runtime::MobileAdsSDKAdapter>()
      .Field("ReadyReward", &TestAdsAdapter::ReadyReward)
      .Field("ReadyInter", &TestAdsAdapter::ReadyInter)
      .Field("CallsBack", &TestAdsAdapter::CallsBack);
}

void TestAnalyticsAdapter::StartEvent(int stageNo) { Note(*this, "StartEvent(" + std::to_string(stageNo) + ")"); }
void TestAnalyticsAdapter::FailedEvent(int stageNo) { Note(*this, "FailedEvent(" + std::to_string(stageNo) + ")"); }
void TestAnalyticsAdapter::CompleteEvent(int stageNo) { Note(*this, "CompleteEvent(" + std::to_string(stageNo) + ")"); }
void TestAnalyticsAdapter::DesignEvent(std::string name) { Note(*this, "DesignEvent(" + name + ")"); }
// The quotes mark the string overload: stage 7 is noted as StartEvent(7), the name "7" as
// StartEvent('7').
void TestAnalyticsAdapter::StartEvent(std::string name) { Note(*this, "StartEvent('" + name + "')"); }
void TestAnalyticsAdapter::FailedEvent(std::string name) { Note(*this, "FailedEvent('" + name + "')"); }
void TestAnalyticsAdapter::CompleteEvent(std::string name) { Note(*this, "CompleteEvent('" + name + "')"); }
void TestAnalyticsAdapter::SetCustomDimension01(std::string d) { Note(*this, "SetCustomDimension01(" + d + ")"); }
void TestAnalyticsAdapter::SetCustomDimension02(std::string d) { Note(*this, "SetCustomDimension02(" + d + ")"); }
void TestAnalyticsAdapter::SetCustomDimension03(std::string d) { Note(*this, "SetCustomDimension03(" + d + ")"); }
std::string TestAnalyticsAdapter::GetRemoteConfigsValueAsString(std::string key) {
  Note(*this, "GetRemoteConfigsValueAsString(" + key + ")");
  // The answer shows who gave it and through which overload: asset "stats" with key "speed"
  // returns "stats:speed", and with default "5" the overload below returns "stats:speed|5".
  return Name() + ":" + key;
}
std::string TestAnalyticsAdapter::GetRemoteConfigsValueAsString(std::string key, std::string defaultValue) {
  Note(*this, "GetRemoteConfigsValueAsString(" + key + "," + defaultValue + ")");
  return Name() + ":" + key + "|" + defaultValue;
}
bool TestAnalyticsAdapter::IsRemoteConfigsReady() {
  Note(*this, "IsRemoteConfigsReady");
  return Ready;
}
std::string TestAnalyticsAdapter::GetRemoteConfigsContentAsString() {
  Note(*this, "GetRemoteConfigsContentAsString");
  return Config;
}
void TestAnalyticsAdapter::Register(engine::TypeRegistry& types) {
  types.Asset<TestAnalyticsAdapter>("TestAnalyticsAdapter")
      .Base<Tavrin::SDKManagement::Runtime::AnalyticsSDKAdapter>()
      .Field("Ready", &TestAnalyticsAdapter::Ready)
      .Field("Config", &TestAnalyticsAdapter::Config);
}

void RegisterTestTypes(engine::TypeRegistry& types) {
  TestInitializer::Register(types);
  TestAdsAdapter::Register(types);
  TestAnalyticsAdapter::Register(types);
}

}  // namespace sdk_test
