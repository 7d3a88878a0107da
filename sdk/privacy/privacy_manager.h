#pragma once
// The consent flow of one start: who is a GDPR target (every tool of the
// resource folder "GDPR" agrees) or a CCPA target (the same over "CCPA"),
// what the player answered before, which dialog to show when there is no
// answer yet, and the outcome, the opt-in decision, for the rest of the run.
// A target of both laws goes the GDPR way only. The OptIn and OptOut lists
// are how an answer reaches the rest of the app: the dialogs invoke them,
// the flow's own record listens first and the SDK initializers join later.
#include <functional>
#include <optional>

#include "engine/task/task.h"
#include "sdk/multicast.h"

namespace Tavrin::SDKManagement::Runtime {

class CCPADialog;
class GDPRDialog;

class PrivacyManager {
 public:
  PrivacyManager() = delete;

  // The outcome of one run of the flow; a new flow makes a new record.
  class PrivacyData {
   public:
    bool IsOptIn = false;           // the player allows data use
    bool IsIos = false;             // never set in this app
    bool IsRequireAtt = false;      // never set in this app
    bool IsEUUser = false;          // a GDPR target
    bool IsCalifolniaUser = false;  // a CCPA target
  };

  // Makers of a dialog in the running scene, called at most once per flow and only when that dialog must be shown.
  using InstantiateCCPA = std::function<CCPADialog*()>;
  using InstantiateGDPR = std::function<GDPRDialog*()>;

  // The current record; reading one before the flow has built it is a std::logic_error.
  static bool IsOptIn();
  static bool IsEUUser();
  static bool IsCalifolniaUser();
  static bool IsRequireAtt();
  static bool IsIos();
  static bool IsRequireOptCheck();

  // The dialog prefabs' dialogs, loaded through the resources on every read.
  static GDPRDialog* GetGDPRDialogTemplate();
  static CCPADialog* GetCCPADialogTemplate();

  // Called in order when the player accepts (OptIn) or refuses (OptOut); only ever added to.
  static CallbackList& OptIn();
  static CallbackList& OptOut();

 private:
  friend class PackageAccess;

  struct State {
    std::optional<PrivacyData> playerPrivacyData;
    CallbackList optIn;
    CallbackList optOut;
  };
  static State& GetState();
  static PrivacyData& Record();

  // The whole flow: the record, then the consent decision.
  static engine::Task<void> Initialize(InstantiateCCPA instantiateCCPA, InstantiateGDPR instantiateGDPR);
  static void InitializePlayerData();
  static engine::Task<void> CheckPlayerConsentState(InstantiateCCPA instantiateCCPA, InstantiateGDPR instantiateGDPR);
  static engine::Task<void> CheckIosOpt(InstantiateCCPA instantiateCCPA, InstantiateGDPR instantiateGDPR);
  static engine::Task<void> CheckAndroidOpt(InstantiateCCPA instantiateCCPA, InstantiateGDPR instantiateGDPR);
};

}  // namespace Tavrin::SDKManagement::Runtime
