/*
 * Shows the declared prototype scenes as a list of buttons and moves the player between the hub
 * and those scenes. The declarations are flattened into one list, from which HubMenu clones its
 * template button in Awake, then fits the grid to the count; Start plays the pop-ups. HubLink and
 * BackToHub lead back by click and by Escape. The Escape route relies on build order, as it takes
 * a scene with a higher index than the hub for a prototype.
 */
#include "app/hub.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/prototype_list.h"
#include "engine/content/content_error.h"
#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/input/keyboard.h"
#include "engine/runtime/app.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "sdk/privacy/consent_strings.h"
#include "widgets/multifunctional_button.h"

namespace app {

using StringTables = Tavrin::SDKManagement::Runtime::ConsentStrings;

// The list is built on the first call and kept, so returned references stay valid. A prototype
// that declares two scenes gives two entries.
const std::vector<Prototype>& Prototypes() {
  static const std::vector<Prototype> list = [] {
    std::vector<Prototype> scenes;
    for (const engine::PrototypeDeclaration& declared : DeclaredPrototypes())
      for (const engine::PrototypeScene& scene : declared.scenes) scenes.push_back({scene.name, scene.titleKey});
    return scenes;
  }();
  return list;
}

// Asks the current language's table first, then the fallback table. A lookup that fails throws
// ContentError, so each table has its own try and a miss moves on to the next.
std::string Prototype::Title() const {
  const std::string language = StringTables::CurrentLanguage();
  for (const std::string& table : {language, std::string(StringTables::kFallback)}) {
    try {
      return StringTables::Text(table, titleKey);
    } catch (const engine::ContentError&) {
      // Not in this table: the next one, then the scene's own name.
    }
  }
  // A new prototype whose title is not in the tables yet still gets its entry.
  engine::Log::Warning("hub: no title '{}' in the string tables; the entry shows the scene's name '{}'", titleKey,
                       scene);
  return scene;
}

std::string Prototype::Caption(bool built) const {
  if (built) return Title();
  return fmt::format("{} ({})", Title(), StringTables::Text(StringTables::CurrentLanguage(), "hub.soon"));
}

// Both fields are required because Awake and Start dereference them without a check.
void HubMenu::Register(engine::TypeRegistry& types) {
  types.Component<HubMenu>("HubMenu")
      .Field("_buttonTemplate", &HubMenu::_buttonTemplate)
      .Required()
      .Field("_list", &HubMenu::_list)
      .Required();
}

void HubMenu::Awake() {
  engine::GameObject& templ = *_buttonTemplate;
  const auto& scenes = engine::App::Current().GetScenes();
  for (const Prototype& p : Prototypes()) {
    engine::GameObject& copy = engine::Instantiate(templ, &_list->GetTransform());
    copy.SetName(p.scene);
    // The template is kept inactive, so its copy has to be switched on to show.
    copy.SetActive(true);
    // IndexOf gives a negative number for a name that is not in the build list.
    const bool built = scenes.IndexOf(p.scene) >= 0;
    if (auto* label = copy.GetComponentInChildren<engine::Text>()) {
      label->SetText(p.Caption(built));
      if (!built) {
        engine::Color c = label->GetColor();
        label->SetColor({c.r, c.g, c.b, c.a * 0.45f});  // the button dims, its caption too
      }
    }
    auto* button = copy.GetComponent<engine::Button>();
    button->SetInteractable(built);
    // The listener holds its own copy of the scene name. An entry without a built scene gets no
    // listener at all.
    if (built) button->OnClick().AddListener([scene = p.scene] { engine::SceneManager::LoadScene(scene); });
  }
  FitEntries(static_cast<int>(Prototypes().size()));
}

// n rows with gaps fill the room when each is (room + spacing) / n - spacing high. With room 1000
// and spacing 20, 8 entries get 107.5 each and stay in one column; 10 would get 82, below 96, so
// they take two columns of 5 rows with up to 184 each, capped at the designed height.
void HubMenu::FitEntries(int count) {
  auto* grid = _list->GetComponent<engine::GridLayoutGroup>();
  auto* list = _list->GetNode<engine::RectTransform>();
  // A count below 1 must stop here, as the count is a divisor below.
  if (!grid || !list || count < 1) return;
  // Entries keep the designed height while they fit in one column; more get shorter, down to the
  // smallest a caption still reads at, and past that the list takes a second column.
  constexpr float kShortestEntry = 96;
  const engine::Vector2 designed = grid->CellSize(), spacing = grid->Spacing(), room = list->SizeDelta();
  const int columns = (room.y + spacing.y) / static_cast<float>(count) - spacing.y >= kShortestEntry ? 1 : 2;
  // Rounds up, so an odd entry gets a row of its own: 7 entries in two columns make (7 + 1) / 2 =
  // 4 rows.
  const int rows = (count + columns - 1) / columns;
  const float height = std::min(designed.y, (room.y + spacing.y) / static_cast<float>(rows) - spacing.y);
  // Two columns share the width less the one gap between them: 620 with spacing 20 gives 300 each.
  const float width = columns == 1 ? designed.x : (room.x - spacing.x) / 2;
  grid->SetConstraintCount(columns);
  grid->SetCellSize({width, height});
}

// The index grows only for children that have the button component, so others leave no gap in the
// rhythm: delays run 0, 0.06, 0.12 seconds.
void HubMenu::Start() {
  int i = 0;
  for (engine::Transform* child : _list->GetTransform().Children())
    if (auto* button = child->GetGameObject().GetComponent<MultifunctionalButton>())
      button->PlayPopUpAnimation(kPopUpStagger * static_cast<float>(i++));
}

void HubLink::Awake() {
  if (auto* button = GetGameObject().GetComponent<engine::Button>())
    button->OnClick().AddListener([] { engine::SceneManager::LoadScene(BackToHub::kHubScene); });
  else engine::Log::Warning("'{}': HubLink needs a Button on its object", GetGameObject().Name());
}

void BackToHub::Update() {
  if (!engine::Input::GetKeyDown("Escape")) return;
  auto& scenes = engine::App::Current().GetScenes();
  // Looked up by name, so the hub may sit at any index. With the hub at 1, Escape works from index
  // 2 on; without a hub it does nothing.
  const int hub = scenes.IndexOf(kHubScene);
  // The start-up scene and the hub itself stay; everything after the hub is a prototype.
  if (hub >= 0 && scenes.HasActiveScene() && scenes.ActiveScene().BuildIndex() > hub) {
    engine::Log::Info("back to the hub from '{}'", scenes.ActiveScene().Name());
    scenes.LoadScene(hub);
  }
}

// The function's own address marks it as done, so a repeated call returns before registering
// anything again.
void RegisterHubTypes(engine::TypeRegistry& types) {
  if (!types.FirstRegistration(&RegisterHubTypes)) return;
  HubMenu::Register(types);
  types.Component<HubLink>("HubLink");
}

// The object goes into the persistent scene because it must still hear Escape after the hub's own
// scene has been replaced.
void InstallBackToHub(engine::App& app) {
  app.GetScenes().PersistentScene().CreateObject("BackToHub").AddComponent<BackToHub>();
}

}  // namespace app
