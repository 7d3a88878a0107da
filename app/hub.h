#pragma once
// The hub: a titled list with one button per prototype. Each button is a
// copy of a template in the scene; a prototype whose scene is not in the
// build list yet shows its button disabled. The buttons pop up one after
// another when the hub opens. BackToHub lives for the whole run and brings
// Escape (a phone's back button) from any prototype back here; HubLink does
// the same for a button in a prototype's scene.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/runtime/app.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace app {

struct Prototype {
  std::string scene;     // the build list name
  std::string titleKey;  // what the button says, as a key of the string tables

  // In the player's language (English where the app has no table for it).
  std::string Title() const;
  // The title, marked as coming soon when its scene is not built yet.
  std::string Caption(bool built) const;
};

// Every scene the prototypes declare, in the order the hub lists them.
const std::vector<Prototype>& Prototypes();

class HubMenu : public engine::Component {
 public:
  // Seconds between the pop-ups of two neighbouring buttons.
  static constexpr float kPopUpStagger = 0.06f;

  static void Register(engine::TypeRegistry& types);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // However many prototypes are declared, their entries share the list's height.
  void FitEntries(int count);

  engine::Handle<engine::GameObject> _buttonTemplate;  // a Button with a Text child, inactive
  engine::Handle<engine::GameObject> _list;            // where the copies go
};

// On an object with a Button: a click opens the hub.
class HubLink : public engine::Component {
 protected:
  void Awake() override;
};

class BackToHub : public engine::Component {
 public:
  static constexpr const char* kHubScene = "Hub";

 protected:
  void Update() override;
};

void RegisterHubTypes(engine::TypeRegistry& types);
// Adds the run-long BackToHub object to the app.
void InstallBackToHub(engine::App& app);

}  // namespace app
