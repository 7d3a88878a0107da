// The two consent dialogs on their own: presses, requests, removal timings
// and the privacy-policy button, run for GDPR and CCPA alike; the shipped
// dialogs' privacy link pressed with a finger: it darkens and clicks like the
// dialogs' other buttons.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/storage/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "sdk/privacy/ccpa_dialog.h"
#include "sdk/privacy/gdpr_dialog.h"
#include "sdk/privacy/privacy_manager.h"
#include "tests/sdk/sdk_test_app.h"
#include "tests/support/recording_sound_player.h"

namespace {

using namespace Tavrin::SDKManagement::Runtime;

// Runs one set of typed tests over both consent dialogs: a small traits struct gives each dialog
// its preference key and its request call, so the test bodies name neither law. The fixture writes
// the privacy settings, starts an app on them, adds one dialog to an empty scene and counts opt-in
// and opt-out events. Tests press the dialog directly, step frames, then check the request's
// result, the stored value and whether the dialog's handle has gone empty. Separate tests give the
// GDPR dialog unusable policy addresses and press the link of the shipped dialogs through screen
// touches.
template <class Dialog>
struct LawOf;
template <>
struct LawOf<GDPRDialog> {
  static constexpr const char* kKey = "gdpr_accept";
  static engine::Task<ConsentState> Request(GDPRDialog& d) { return d.RequestGDPR(); }
};
template <>
struct LawOf<CCPADialog> {
  static constexpr const char* kKey = "ccpa_accept";
  static engine::Task<ConsentState> Request(CCPADialog& d) { return d.RequestCCPA(); }
};

template <class Dialog>
class ConsentDialogTest : public testing::Test {
 protected:
  using Law = LawOf<Dialog>;

  // The default address is the one ThePrivacyButtonOpensThePolicyUntilTheAnswer expects in the
  // browser, so the two must change together.
  explicit ConsentDialogTest(std::string_view url = "https://example.com/privacy") {
    sdk_test::WritePrivacySettings(assets, url);
    app.emplace(assets.Root());
    app->Load([](engine::Scene&) {});
    dialog = &app->Scene().CreateObject("Dialog").template AddComponent<Dialog>();
    PrivacyManager::OptIn().Add([this] { ++optIns; });
    PrivacyManager::OptOut().Add([this] { ++optOuts; });
  }

  // Stored answers are 1 for play and 0 for refuse; the fallback of -1 keeps "nothing stored"
  // apart from a refusal.
  int Stored() { return engine::Preferences::GetInt(Law::kKey, -1); }

  // Declared before the app, so it is destroyed after it: the asset root outlives the app that was
  // started on it.
  sdk_test::TestAssets assets;
  // Optional so that the constructor body can write the settings first and only then start the app
  // on their root.
  std::optional<sdk_test::SdkApp> app;
  // Tests false once the dialog is destroyed, which is how the tests see its removal.
  engine::Handle<Dialog> dialog;
  int optIns = 0;
  int optOuts = 0;
};

using Dialogs = testing::Types<GDPRDialog, CCPADialog>;
TYPED_TEST_SUITE(ConsentDialogTest, Dialogs);

TYPED_TEST(ConsentDialogTest, TheAwaitedAnswerIsTheStoredOneAndTheDialogGoesSoonAfter) {
  for (bool play : {true, false}) {
    SCOPED_TRACE(play ? "play" : "refuse");
    // The first pass uses the fixture's dialog and ends with it destroyed, so the second pass
    // needs a new one. Both share the counters, hence one opt-in and one opt-out after the loop.
    if (!this->dialog) this->dialog = &this->app->Scene().CreateObject("Dialog").template AddComponent<TypeParam>();
    auto request = TestFixture::Law::Request(*this->dialog);
    this->app->StepSeconds(1);
    EXPECT_FALSE(request.IsCompleted()) << "no answer, no end";
    if (play) this->dialog->PressPlay();
    else this->dialog->PressRefuse();
    this->app->Step();
    EXPECT_TRUE(this->dialog) << "an awaited dialog stays until its request noticed the answer";
    // Long enough for the request to notice the answer (up to 0.1 s) and for the removal delay
    // after it (0.1 s), with 0.05 s to spare.
    this->app->StepSeconds(0.25f);
    ASSERT_TRUE(request.IsCompleted());
    EXPECT_EQ(request.Result(), play ? ConsentState::Accepted : ConsentState::Refused);
    EXPECT_FALSE(this->dialog);
    EXPECT_EQ(this->Stored(), play ? 1 : 0);
  }
  EXPECT_EQ(this->optIns, 1);
  EXPECT_EQ(this->optOuts, 1);
}

TYPED_TEST(ConsentDialogTest, OnlyTheFirstPressCounts) {
  this->dialog->PressPlay();
  this->dialog->PressPlay();
  this->dialog->PressRefuse();
  EXPECT_EQ(this->optIns, 1);
  EXPECT_EQ(this->optOuts, 0);
  EXPECT_EQ(this->Stored(), 1);
  // The answer stands even when something else changed the store meanwhile: the buttons are inert.
  engine::Preferences::SetInt(TestFixture::Law::kKey, 7);
  // The 7 is neither answer's value, so a second write of either kind would show.
  this->dialog->PressPlay();
  EXPECT_EQ(this->Stored(), 7);
}

TYPED_TEST(ConsentDialogTest, ADialogNobodyAwaitsGoesAtOnceWhenAnswered) {
  this->dialog->PressRefuse();
  EXPECT_EQ(this->optOuts, 1);
  EXPECT_EQ(this->Stored(), 0);
  this->app->Step();  // destruction takes effect at the end of the frame
  EXPECT_FALSE(this->dialog);
}

TYPED_TEST(ConsentDialogTest, ARequestAfterTheAnswerEndsAtOnce) {
  // Answered, then requested within the same frame, before the dialog is gone.
  this->dialog->PressPlay();
  // The handle can still be dereferenced here because no frame has run since the press. The
  // request must be complete on return, as it is checked without a step.
  auto request = TestFixture::Law::Request(*this->dialog);
  ASSERT_TRUE(request.IsCompleted());
  EXPECT_EQ(request.Result(), ConsentState::Accepted);
  // Its removal a tenth later finds the dialog already gone, and that is no error.
  this->app->StepSeconds(0.3f);
  EXPECT_FALSE(this->dialog);
  EXPECT_EQ(this->app->Log().ErrorCount(), 0);
}

TYPED_TEST(ConsentDialogTest, ARequestMadeFirstRemovesTheDialogAboutATenthAfterNoticing) {
  auto request = TestFixture::Law::Request(*this->dialog);
  this->app->StepSeconds(0.5f);
  this->dialog->PressPlay();
  // Noticed within 100 ms, removed 0.1 s after that: gone by 0.2 s, never before the notice.
  int framesAlive = 0;
  // The cap of 60 frames ends the loop if the dialog is never removed. The frame that removes it
  // is counted too.
  while (this->dialog && framesAlive < 60) {
    this->app->Step();
    ++framesAlive;
  }
  EXPECT_FALSE(this->dialog);
  // 0.1 s at 60 frames a second is 6 frames; notice and delay together, 0.2 s, are 12, and the
  // upper bound of 13 leaves one frame over.
  EXPECT_GE(framesAlive, 6);   // at least the 0.1 s removal delay at 60 frames a second
  EXPECT_LE(framesAlive, 13);  // at most a poll and the delay
  EXPECT_TRUE(request.IsCompleted());
}

TYPED_TEST(ConsentDialogTest, APendingRequestFailsWhenTheDialogIsDestroyedUnanswered) {
  auto request = TestFixture::Law::Request(*this->dialog);
  engine::Destroy(this->dialog->GetGameObject());
  this->app->StepSeconds(0.3f);
  // A failed request counts as completed as well; the failure comes out only when the result is
  // read. Whoever awaits it is therefore not left hanging, and no answer is stored on the player's
  // behalf.
  ASSERT_TRUE(request.IsCompleted());
  EXPECT_THROW(request.Result(), std::runtime_error);
  EXPECT_FALSE(engine::Preferences::HasKey(TestFixture::Law::kKey));
}

TYPED_TEST(ConsentDialogTest, ThePrivacyButtonOpensThePolicyUntilTheAnswer) {
  this->dialog->PressPrivacy();
  this->dialog->PressPrivacy();
  EXPECT_EQ(this->app->Browser().opened,
            (std::vector<std::string>{"https://example.com/privacy", "https://example.com/privacy"}));
  EXPECT_EQ(this->optIns + this->optOuts, 0) << "the policy changes nothing";
  EXPECT_FALSE(engine::Preferences::HasKey(TestFixture::Law::kKey));

  this->dialog->PressPlay();
  this->dialog->PressPrivacy();
  // Still the two openings from before the answer: the third press added none.
  EXPECT_EQ(this->app->Browser().opened.size(), 2u);
}

// The policy address comes from content; one that is no web address must never reach the browser.
class PolicyAddress : public testing::TestWithParam<const char*> {};

TEST_P(PolicyAddress, ThatIsNoWebAddressIsNeverOpened) {
  sdk_test::TestAssets assets;
  sdk_test::WritePrivacySettings(assets, GetParam());
  sdk_test::SdkApp app(assets.Root());
  app.Load([](engine::Scene&) {});
  auto& dialog = app.Scene().CreateObject("Dialog").AddComponent<GDPRDialog>();
  dialog.PressPrivacy();
  EXPECT_TRUE(app.Browser().opened.empty());
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "only http and https addresses are opened"));
}

INSTANTIATE_TEST_SUITE_P(Refused, PolicyAddress,
                         testing::Values("file:///etc/passwd", "javascript:alert(1)", "intent://scan/#Intent;end",
                                         "ftp://example.com/privacy", "/usr/bin/xterm", "", "https://",
                                         "https://example.com/a b", "http:example.com"));

TEST(ConsentDialogLink, ThePrivacyLinkDarkensWhileHeldAndClicksAndOpensThePolicyOnRelease) {
  for (const char* dialog : {"GDPR/GDPRDialog", "CCPA/CCPADialog"}) {
    SCOPED_TRACE(dialog);
    sdk_test::SdkApp app(PROTOTYPES_ASSETS_DIR);
    test_support::RecordingSoundPlayer sounds;
    app.Load([](engine::Scene&) {});
    engine::GameObject& copy = app.Scene().Instantiate(*engine::Resources::Load<engine::GameObject>(dialog), nullptr);
    app.Step(2);
    std::vector<engine::Button*> buttons;
    copy.GetComponentsInChildren(buttons);
    engine::GameObject* link = nullptr;
    for (engine::Button* b : buttons)
      if (b->GetGameObject().Name() == "PrivacyButton") link = &b->GetGameObject();
    ASSERT_NE(link, nullptr);
    const auto corners = link->GetNode<engine::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre. It goes to the
    // touch calls unconverted, which relies on the canvas's world units being screen pixels.
    const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    engine::CanvasRenderer& label = link->GetComponentInChildren<engine::Text>()->GetCanvasRenderer();
    EXPECT_EQ(label.GetColor(), engine::Color::White());
    app.Down(0, centre);
    app.Step();
    const engine::Color held = label.GetColor();
    // Darkened evenly and still opaque: red drops below 0.9 from white's 1, green matches it, and
    // alpha stays at 1.
    EXPECT_LT(held.r, 0.9f);
    EXPECT_EQ(held.r, held.g);
    EXPECT_EQ(held.a, 1.0f);
    EXPECT_TRUE(app.Browser().opened.empty()) << "held, not yet clicked";
    EXPECT_TRUE(sounds.Plays().empty());
    app.Up(0, centre);
    app.Step();
    // Asks only that the tint has left its held value one frame after release, not that it is
    // already white again.
    EXPECT_NE(label.GetColor(), held);
    EXPECT_EQ(app.Browser().opened.size(), 1u);
    ASSERT_EQ(sounds.Plays().size(), 1u);
    EXPECT_EQ(sounds.Plays()[0].clip, "click");
  }
}

}  // namespace
