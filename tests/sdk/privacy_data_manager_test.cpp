// The stored consent answers: what each write leaves in the preferences and
// how every stored value reads back, for both laws.
#include <gtest/gtest.h>

#include <optional>

#include "engine/storage/json_file_store.h"
#include "engine/storage/preferences.h"
#include "sdk/privacy/privacy_data_manager.h"
#include "tests/support/test_app.h"

namespace {

using Tavrin::SDKManagement::Runtime::ConsentState;
using Tavrin::SDKManagement::Runtime::PrivacyDataManager;

// Bundles a preference key with the matching static setter and getter, so each test below is
// written once and run for both laws.
struct Law {
  const char* key;
  void (*set)(ConsentState);
  ConsentState (*get)();
};

const Law kGdpr{"gdpr_accept", &PrivacyDataManager::SetGDPRState, &PrivacyDataManager::GetGDPRConsentState};
const Law kCcpa{"ccpa_accept", &PrivacyDataManager::SetCCPAState, &PrivacyDataManager::GetCCPAConsentState};

class ConsentStore : public testing::TestWithParam<Law> {};

TEST_P(ConsentStore, WritesOneOrZeroAndReadsBackOnlyOneAsAccepted) {
  const Law law = GetParam();
  test_support::TestApp app;
  // Unknown is not a stored value: it is how a missing key reads back, which is why both are
  // checked before anything is written.
  EXPECT_EQ(law.get(), ConsentState::Unknown);
  EXPECT_FALSE(engine::Preferences::HasKey(law.key));

  struct Case {
    ConsentState written;
    int stored;
    ConsentState readBack;
  };
  // Unknown is written as a refusal: the store knows no way back to "never asked".
  for (const Case& c :
       {Case{ConsentState::Accepted, 1, ConsentState::Accepted}, Case{ConsentState::Refused, 0, ConsentState::Refused},
        Case{ConsentState::Unknown, 0, ConsentState::Refused}}) {
    // The cases share one app and overwrite each other in turn, so the refusal in the second case
    // must replace the stored 1 of the first.
    law.set(c.written);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::Preferences::GetInt(law.key, -1), c.stored) << law.key;
    EXPECT_EQ(law.get(), c.readBack) << law.key;
  }
}

TEST_P(ConsentStore, AnyStoredValueOtherThanOneIsARefusal) {
  const Law law = GetParam();
  test_support::TestApp app;
  // Nonzero is not enough for consent: 2, -1 and 100 must all read as Refused, and only exactly 1
  // as Accepted.
  for (int stored : {2, -1, 0, 100}) {
    engine::Preferences::SetInt(law.key, stored);
    EXPECT_EQ(law.get(), ConsentState::Refused) << law.key << " = " << stored;
  }
  // A value that is no integer at all is a present key, so an answer, and not 1.
  app.App().GetPreferences().Set(law.key, "yes");
  EXPECT_EQ(law.get(), ConsentState::Refused);
  // Writing a proper 1 over the text brings the acceptance back, so the earlier odd value leaves
  // no trace.
  engine::Preferences::SetInt(law.key, 1);
  EXPECT_EQ(law.get(), ConsentState::Accepted);
}

TEST_P(ConsentStore, AStoredIntegerBeyondIntIsARefusalNeverAnAcceptance) {
  const Law law = GetParam();
  test_support::TestApp app;
  // 2^32 + 1 would read as 1 if cut to 32 bits.
  app.App().GetPreferences().Set(law.key, 4294967297LL);
  // Read twice on purpose: both reads must refuse, while the warning counted below appears only
  // once.
  EXPECT_EQ(law.get(), ConsentState::Refused);
  EXPECT_EQ(law.get(), ConsentState::Refused);
  EXPECT_EQ(app.Log().WarningCount(), 1) << "one warning however often it is read";
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, std::string("\"") + law.key + "\" holds 4294967297"));
}

TEST_P(ConsentStore, TheTwoLawsKeepSeparateAnswers) {
  const Law law = GetParam();
  // Compares pointers, not text. That works because the parameter is a copy of kGdpr or kCcpa and
  // so carries the very same key pointer.
  const Law& other = law.key == kGdpr.key ? kCcpa : kGdpr;
  test_support::TestApp app;
  law.set(ConsentState::Accepted);
  EXPECT_EQ(other.get(), ConsentState::Unknown);
}

// The key becomes the last part of the test name, such as ".../gdpr_accept", so a failure shows
// which law it concerns; the keys must stay unique for that.
INSTANTIATE_TEST_SUITE_P(Laws, ConsentStore, testing::Values(kGdpr, kCcpa),
                         [](const auto& info) { return std::string(info.param.key); });

TEST(PrivacyInitFlag, PresenceAloneCountsWhateverItHolds) {
  test_support::TestApp app;
  EXPECT_FALSE(PrivacyDataManager::IsPrivacyAccepted());
  // A stored 0 would be a refusal for the two laws, but for this flag the key's presence is all
  // that counts.
  engine::Preferences::SetInt("priv_accept", 0);
  EXPECT_TRUE(PrivacyDataManager::IsPrivacyAccepted());
  PrivacyDataManager::SetInit();
  // SetInit replaces the 0 already there instead of leaving an existing flag alone.
  EXPECT_EQ(engine::Preferences::GetInt("priv_accept"), 1);
}

TEST(ConsentStoreLife, AnswersSurviveARestartOfTheApp) {
  // Held in an optional so that the first app can be destroyed in the middle of the test, which
  // stands for the app closing.
  std::optional<test_support::TestApp> first;
  engine::AppOptions options = test_support::QuietOptions();
  // The process id keeps test processes running at the same time out of each other's folders.
  options.dataDir = std::filesystem::temp_directory_path() / ("sdk-restart-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left, since old answers would
  // make the test pass for the wrong reason.
  std::filesystem::remove_all(options.dataDir);
  first.emplace(options);
  PrivacyDataManager::SetGDPRState(ConsentState::Accepted);
  PrivacyDataManager::SetCCPAState(ConsentState::Refused);
  // The first app must be gone before the second opens the same folder; the answers can then only
  // come from disk.
  first.reset();

  test_support::TestApp second(options);
  EXPECT_EQ(PrivacyDataManager::GetGDPRConsentState(), ConsentState::Accepted);
  EXPECT_EQ(PrivacyDataManager::GetCCPAConsentState(), ConsentState::Refused);
  std::filesystem::remove_all(options.dataDir);
}

}  // namespace
