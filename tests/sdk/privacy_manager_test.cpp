// The consent flow end to end: who is a target, which dialog is shown, what
// the flow stores and the opt-in decision it settles on, over the whole
// matrix of targets, stored answers and button presses; and the folder rule
// for the region tools.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/storage/preferences.h"
#include "sdk/package_access.h"
#include "sdk/privacy/ccpa_dialog.h"
#include "sdk/privacy/gdpr_dialog.h"
#include "sdk/privacy/privacy_manager.h"
#include "tests/sdk/sdk_test_app.h"

namespace {

using namespace Tavrin::SDKManagement::Runtime;

// None means that the key is absent, which differs from Refused, a stored 0: only a missing answer
// leads to a dialog.
enum class Stored { None, Accepted, Refused };
enum class Press { None, Play, Refuse };
enum class Shown { None, GDPR, CCPA };

// Writes nothing at all for None, so the key stays absent and the flow sees a player who was never
// asked.
void Store(const char* key, Stored stored) {
  if (stored != Stored::None) engine::Preferences::SetInt(key, stored == Stored::Accepted ? 1 : 0);
}

// "absent", "0" or "1": a preference as the flow left it.
std::string Read(const char* key) {
  return engine::Preferences::HasKey(key) ? std::to_string(engine::Preferences::GetInt(key)) : "absent";
}

// A scene to put dialogs in, and the flow run with makers that record what they made.
class Flow {
 public:
  // The scene is loaded first because the makers below create their dialogs in it, possibly before
  // InitializePrivacy returns. The makers capture this, so a Flow must stay where it was built for
  // as long as its task may still call them.
  explicit Flow(sdk_test::SdkApp& app) : _app(app) {
    app.Load([](engine::Scene&) {}, "Startup");
    _task = PackageAccess::InitializePrivacy(
        [this] {
          ++ccpaMade;
          auto* dialog = &_app.Scene().CreateObject("CCPA Dialog").AddComponent<CCPADialog>();
          // Stored as a handle, not a pointer, so the tests can see the dialog disappear: the
          // handle turns false once the dialog is destroyed.
          this->dialog = dialog;
          return dialog;
        },
        [this] {
          ++gdprMade;
          auto* dialog = &_app.Scene().CreateObject("GDPR Dialog").AddComponent<GDPRDialog>();
          this->dialog = dialog;
          return dialog;
        });
  }

  bool Done() const { return _task.IsCompleted(); }
  void Finish() { _task.Result(); }  // rethrows the flow's error
  // Reports which maker ran, counted over the life of this Flow, so the answer stays the same
  // after the dialog has been pressed and removed.
  Shown WhichShown() const {
    EXPECT_LE(gdprMade + ccpaMade, 1) << "at most one dialog per flow";
    return gdprMade ? Shown::GDPR : ccpaMade ? Shown::CCPA : Shown::None;
  }

  int gdprMade = 0;
  int ccpaMade = 0;
  engine::Handle<ConsentDialog> dialog;

 private:
  sdk_test::SdkApp& _app;
  // Declared last, so it is destroyed first, while the counters and the handle that the makers
  // write to still exist.
  engine::Task<void> _task;
};

// Provides the settings and two country records but no region tools. A test that adds none
// therefore runs with empty tool folders, which makes the player a target of both laws.
class PrivacyFlow : public testing::Test {
 protected:
  PrivacyFlow() {
    sdk_test::WritePrivacySettings(assets);
    assets
        .Write("resources/Countries/DE.asset.json",
               R"({"type": "CountryData", "CountryCode": "DE", "TimeZones": ["Europe/Berlin"]})")
        .Write("resources/Countries/US.asset.json",
               R"({"type": "CountryData", "CountryCode": "US", "TimeZones": ["America/Los_Angeles"]})");
  }

  sdk_test::TestAssets assets;
};

class ConsentMatrix : public PrivacyFlow {
 protected:
  ConsentMatrix() {
    // GDPR targets by country, CCPA targets by time zone, so a device can be either, both or neither.
    assets
        .Write(
            "resources/GDPR/code.asset.json",
            R"({"type": "CountryCodePrivacyCheckTool", "_countryDatas": [{"asset": "resources/Countries/DE.asset.json"}]})")
        .Write(
            "resources/CCPA/zone.asset.json",
            R"({"type": "TimeZonePrivacyCheckTool", "_countryDatas": [{"asset": "resources/Countries/US.asset.json"}]})");
  }
};

TEST_F(ConsentMatrix, EveryCombinationOfTargetStoredAnswerAndPress) {
  struct Case {
    const char* name;
    bool gdpr, ccpa;
    Stored storedGdpr, storedCcpa;
    Press press;
    Shown shown;
    bool optIn;
    const char* gdprAfter;
    const char* ccpaAfter;
    const char* privAfter;
  };
  // Three rules run through the rows. A dialog appears only when the deciding law has no stored
  // answer. With both laws, GDPR decides: with GDPR accepted and CCPA refused, the opt-in is true
  // and CCPA's 0 stays untouched. And priv_accept becomes 1 when no law applies or a dialog was
  // answered, but stays absent when a stored answer settled the matter.
  const Case cases[] = {
      {"no target", false, false, Stored::None, Stored::None, Press::None, Shown::None, true, "absent", "absent", "1"},
      {"no target, refusals stored", false, false, Stored::Refused, Stored::Refused, Press::None, Shown::None, true,
       "0", "0", "1"},
      {"GDPR, accepted before", true, false, Stored::Accepted, Stored::None, Press::None, Shown::None, true, "1",
       "absent", "absent"},
      {"GDPR, refused before", true, false, Stored::Refused, Stored::None, Press::None, Shown::None, false, "0",
       "absent", "absent"},
      {"GDPR, first start, play", true, false, Stored::None, Stored::None, Press::Play, Shown::GDPR, true, "1",
       "absent", "1"},
      {"GDPR, first start, refuse", true, false, Stored::None, Stored::None, Press::Refuse, Shown::GDPR, false, "0",
       "absent", "1"},
      {"CCPA, accepted before", false, true, Stored::None, Stored::Accepted, Press::None, Shown::None, true, "absent",
       "1", "absent"},
      {"CCPA, refused before", false, true, Stored::None, Stored::Refused, Press::None, Shown::None, false, "absent",
       "0", "absent"},
      {"CCPA, first start, play", false, true, Stored::None, Stored::None, Press::Play, Shown::CCPA, true, "absent",
       "1", "1"},
      {"CCPA, first start, refuse", false, true, Stored::None, Stored::None, Press::Refuse, Shown::CCPA, false,
       "absent", "0", "1"},
      {"both, first start, play", true, true, Stored::None, Stored::None, Press::Play, Shown::GDPR, true, "1", "absent",
       "1"},
      {"both, CCPA refused before, GDPR play", true, true, Stored::None, Stored::Refused, Press::Play, Shown::GDPR,
       true, "1", "0", "1"},
      {"both, GDPR accepted, CCPA refused", true, true, Stored::Accepted, Stored::Refused, Press::None, Shown::None,
       true, "1", "0", "absent"},
      {"both, GDPR refused, CCPA accepted", true, true, Stored::Refused, Stored::Accepted, Press::None, Shown::None,
       false, "0", "1", "absent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new app for each row, so that preferences and the consent record do not carry over from
    // the row before.
    sdk_test::SdkApp app(assets.Root());
    app.Locale().country = c.gdpr ? "DE" : "JP";
    app.Locale().timeZone = c.ccpa ? "America/Los_Angeles" : "Asia/Tokyo";
    // The answers must be in place before Flow is built, since its constructor already starts the
    // consent flow.
    Store("gdpr_accept", c.storedGdpr);
    Store("ccpa_accept", c.storedCcpa);

    Flow flow(app);
    app.StepSeconds(0.5f);
    EXPECT_EQ(flow.WhichShown(), c.shown);
    if (c.press != Press::None) {
      // ASSERT, because the presses below go through this handle.
      ASSERT_TRUE(flow.dialog);
      EXPECT_FALSE(flow.Done()) << "the flow waits for the answer";
      if (c.press == Press::Play) flow.dialog->PressPlay();
      else flow.dialog->PressRefuse();
      // Gives the flow time to notice the press, store the answer and remove the dialog.
      app.StepSeconds(0.5f);
      EXPECT_FALSE(flow.dialog) << "the answered dialog is gone";
    }
    ASSERT_TRUE(flow.Done());
    // Rethrows an error the flow may have ended with; completion alone does not mean success.
    flow.Finish();
    // These flags say which law applies, not what the player answered, so they follow the device's
    // locale in every row.
    EXPECT_EQ(PrivacyManager::IsEUUser(), c.gdpr);
    EXPECT_EQ(PrivacyManager::IsCalifolniaUser(), c.ccpa);
    EXPECT_EQ(PrivacyManager::IsRequireOptCheck(), c.gdpr || c.ccpa);
    EXPECT_EQ(PrivacyManager::IsOptIn(), c.optIn);
    EXPECT_FALSE(PrivacyManager::IsIos());
    EXPECT_FALSE(PrivacyManager::IsRequireAtt());
    EXPECT_EQ(Read("gdpr_accept"), c.gdprAfter);
    EXPECT_EQ(Read("ccpa_accept"), c.ccpaAfter);
    EXPECT_EQ(Read("priv_accept"), c.privAfter);
    EXPECT_EQ(app.Log().ErrorCount(), 0);
  }
}

TEST_F(ConsentMatrix, AnUnansweredDialogKeepsTheFlowWaitingWithoutEnd) {
  sdk_test::SdkApp app(assets.Root());
  app.Locale().country = "DE";
  Flow flow(app);
  // A whole minute without a press: the flow has no time-out that would decide for the player.
  app.StepSeconds(60);
  EXPECT_FALSE(flow.Done());
  EXPECT_TRUE(flow.dialog);
  // Nothing is stored while the question is open, so a player who quits here is asked again at the
  // next start.
  EXPECT_FALSE(engine::Preferences::HasKey("gdpr_accept"));
}

TEST_F(ConsentMatrix, ALaterFlowMakesANewRecordAndAsksNoMoreOnceAnswered) {
  sdk_test::SdkApp app(assets.Root());
  app.Locale().timeZone = "America/Los_Angeles";
  {
    // The inner scope ends the first flow before the second begins in the same app, where the
    // stored refusal and the event handlers remain.
    Flow first(app);
    app.Step();
    ASSERT_EQ(first.WhichShown(), Shown::CCPA);
    first.dialog->PressRefuse();
    app.StepSeconds(0.5f);
    ASSERT_TRUE(first.Done());
    EXPECT_FALSE(PrivacyManager::IsOptIn());
  }
  // The first flow has added one handler; the counts below show that a later flow adds its own
  // without removing this one.
  EXPECT_EQ(PrivacyManager::OptIn().Count(), 1u);

  Flow second(app);
  app.Step();
  EXPECT_EQ(second.WhichShown(), Shown::None);
  ASSERT_TRUE(second.Done());
  // The refusal now comes from the stored 0, not from a press.
  EXPECT_FALSE(PrivacyManager::IsOptIn());
  // Each flow adds its pair of record handlers; all of them act on the newest record.
  EXPECT_EQ(PrivacyManager::OptIn().Count(), 2u);
  EXPECT_EQ(PrivacyManager::OptOut().Count(), 2u);
  // Both handlers run here, the older one as well, and the current record ends opted in despite
  // the stored refusal.
  PrivacyManager::OptIn().Invoke();
  EXPECT_TRUE(PrivacyManager::IsOptIn());
}

TEST_F(PrivacyFlow, EmptyFoldersMakeATargetOfBothLawsAndOnlyTheGDPRDialogIsShown) {
  sdk_test::SdkApp app(assets.Root());
  Flow flow(app);
  app.Step();
  EXPECT_TRUE(PrivacyManager::IsEUUser());
  EXPECT_TRUE(PrivacyManager::IsCalifolniaUser());
  EXPECT_EQ(flow.WhichShown(), Shown::GDPR);
  // "Every tool agrees" holds trivially when there are no tools, so the verdict is reached without
  // asking the device for anything.
  EXPECT_EQ(app.Locale().countryQueries + app.Locale().timeZoneQueries, 0);
  flow.dialog->PressPlay();
  app.StepSeconds(0.5f);
  ASSERT_TRUE(flow.Done());
  EXPECT_EQ(flow.ccpaMade, 0);
  // The CCPA question stays open: answering the GDPR dialog does not store an answer for the other
  // law.
  EXPECT_FALSE(engine::Preferences::HasKey("ccpa_accept"));
}

TEST_F(PrivacyFlow, EveryToolOfAFolderMustAgreeAndTheFirstNoEndsTheQuestioning) {
  // In file-name order: a country check that says yes, a zone check that says no, a country check never asked.
  assets
      .Write(
          "resources/GDPR/a_code.asset.json",
          R"({"type": "CountryCodePrivacyCheckTool", "_countryDatas": [{"asset": "resources/Countries/DE.asset.json"}]})")
      .Write(
          "resources/GDPR/b_zone.asset.json",
          R"({"type": "TimeZonePrivacyCheckTool", "_countryDatas": [{"asset": "resources/Countries/DE.asset.json"}]})")
      .Write(
          "resources/GDPR/c_code.asset.json",
          R"({"type": "CountryCodePrivacyCheckTool", "_countryDatas": [{"asset": "resources/Countries/DE.asset.json"}]})")
      .Write(
          "resources/CCPA/zone.asset.json",
          R"({"type": "TimeZonePrivacyCheckTool", "_countryDatas": [{"asset": "resources/Countries/US.asset.json"}]})");
  sdk_test::SdkApp app(assets.Root());
  app.Locale().country = "DE";
  app.Locale().timeZone = "Asia/Tokyo";
  Flow flow(app);
  // Can be checked without a Step because the region tools are asked while Flow is being built.
  EXPECT_FALSE(PrivacyManager::IsEUUser());
  EXPECT_FALSE(PrivacyManager::IsCalifolniaUser());
  // Only a_code asks for the country, and DE satisfies it. Then b_zone sees Asia/Tokyo instead of
  // Europe/Berlin and ends the GDPR folder.
  EXPECT_EQ(app.Locale().countryQueries, 1) << "c_code was asked after b_zone said no";
  EXPECT_EQ(app.Locale().timeZoneQueries, 2) << "one zone in GDPR/b_zone, one in CCPA/zone";
  EXPECT_TRUE(flow.Done());
  EXPECT_TRUE(PrivacyManager::IsOptIn());

  // With the zone matching too, all three agree.
  sdk_test::SdkApp both(assets.Root());
  both.Locale().country = "DE";
  both.Locale().timeZone = "Europe/Berlin";
  Flow asked(both);
  EXPECT_TRUE(PrivacyManager::IsEUUser());
  // One query from a_code and one from c_code, which is reached now that b_zone agrees. The second
  // app has its own locale, so its counters start at zero.
  EXPECT_EQ(both.Locale().countryQueries, 2);
  EXPECT_EQ(asked.WhichShown(), Shown::GDPR);
}

TEST_F(PrivacyFlow, AFailingDeviceQueryEndsTheFlowWithItsError) {
  assets.Write(
      "resources/GDPR/code.asset.json",
      R"({"type": "CountryCodePrivacyCheckTool", "_countryDatas": [{"asset": "resources/Countries/DE.asset.json"}]})");
  sdk_test::SdkApp app(assets.Root());
  // Makes the country query throw instead of returning a value.
  app.Locale().fails = true;
  Flow flow(app);
  // The error is kept in the task: building the Flow does not throw, and the flow counts as
  // completed, so a caller learns of the failure only through Result().
  ASSERT_TRUE(flow.Done());
  EXPECT_THROW(flow.Finish(), std::runtime_error);
  EXPECT_EQ(flow.WhichShown(), Shown::None);
}

TEST_F(PrivacyFlow, TheRecordCannotBeReadBeforeAFlowBuiltIt) {
  sdk_test::SdkApp app(assets.Root());
  // Without a record there is no default answer; asking too early throws instead of passing for a
  // yes or a no.
  EXPECT_THROW(PrivacyManager::IsOptIn(), std::logic_error);
  EXPECT_THROW(PrivacyManager::IsEUUser(), std::logic_error);
}

TEST_F(PrivacyFlow, AMakerThatGivesNoDialogEndsTheFlowWithAClearError) {
  sdk_test::SdkApp app(assets.Root());
  app.Load([](engine::Scene&) {});
  // With no tools in either folder the player is a target of both laws, and GDPR goes first. Its
  // maker is therefore the one that returns null, and the message names GDPR although the CCPA
  // maker would give nothing either.
  auto flow = PackageAccess::InitializePrivacy([]() -> CCPADialog* { return nullptr; },
                                               []() -> GDPRDialog* { return nullptr; });
  // A null dialog has to end the flow at once; waiting for an answer from it would never finish.
  ASSERT_TRUE(flow.IsCompleted());
  try {
    flow.Result();
    FAIL() << "a missing dialog was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the GDPR dialog maker gave no dialog");
  }
}

}  // namespace
