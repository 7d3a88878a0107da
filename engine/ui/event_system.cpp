// The event system's frame: the pointers it follows, what each one hits,
// and the events it sends.
//
// Sections (each opens with a "// ---- name ----" marker):
//   (no marker)        the pointers and their records
//   what a point hits  the UI raycast first, then the world raycasters
//   events             the pointer events sent to the handlers hit

#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world_raycaster.h"
#include "engine/input/fingers.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

// Call it from inside a catch block: std::current_exception gives the exception being handled and
// is null outside one.
void ReportHandlerError(const GameObject& target, const Component& component, const char* name) {
  LogCaughtException(target.Name() + "/" + component.TypeName() + "." + name, std::current_exception());
}

EventSystem::EventSystem() {
  // Made when the first canvas is, so when a scene loads: the lists a touch
  // fills are given their room here, and the first touch of play allocates nothing.
  constexpr std::size_t kFingers = 10, kUsualHoverDepth = 16, kUsualCanvases = 8;
  // Records are stored by value, so a pointer or reference to one holds only until the vector
  // grows past its capacity or a record is erased.
  _pointers.reserve(kFingers);
  _spareHovered.resize(kFingers);
  for (auto& hovered : _spareHovered) hovered.reserve(kUsualHoverDepth);
  _canvases.reserve(kUsualCanvases);
  Fingers& fingers = Fingers::Current();
  _down = fingers.FingerDown.Subscribe([this](const Finger& f) { OnFingerDown(f); });
  _update = fingers.FingerUpdate.Subscribe([this](const Finger& f) { OnFingerUpdate(f); });
  _up = fingers.FingerUp.Subscribe([this](const Finger& f) { OnFingerUp(f); });
}

// The callbacks capture this, so they have to be unhooked before the object goes away.
EventSystem::~EventSystem() {
  _down.Dispose();
  _update.Dispose();
  _up.Dispose();
}

EventSystem& EventSystem::Current() { return Context::Current().Get<EventSystem>(); }

const PointerEventData* EventSystem::Pointer(int pointerId) const {
  for (const PointerEventData& d : _pointers)
    if (d.pointerId == pointerId) return &d;
  return nullptr;
}

PointerEventData* EventSystem::Find(int pointerId) {
  for (PointerEventData& d : _pointers)
    if (d.pointerId == pointerId) return &d;
  return nullptr;
}

// ---- what a point hits ----

bool EventSystem::RaycastUi(Vector2 screenPoint, RaycastResult& result) {
  auto* canvases = Context::Current().Find<CanvasSystem>();
  if (!canvases) return false;
  // The list comes topmost first, so the first canvas with a hit decides and those beneath it are
  // not asked.
  canvases->TopmostFirst(_canvases);
  for (Canvas* canvas : _canvases) {
    Camera* camera = canvas->EventCamera();
    if (!camera && canvas->GetRenderMode() == RenderMode::WorldSpace) continue;  // no camera to see it through
    Graphic* hit = canvas->RaycastTopmost(screenPoint, camera);
    if (!hit) continue;
    result.gameObject = &hit->GetGameObject();
    result.screenPosition = screenPoint;
    Vector3 world;
    // When the point can't be projected onto the graphic's plane, the hit still counts and its
    // world position is zero.
    result.worldPosition =
        RectTransformUtility::ScreenPointToWorldPointInRectangle(*hit->GetRectTransform(), screenPoint, camera, world)
            ? world
            : Vector3{};
    result.eventCamera = camera;
    result.fromUi = true;
    return true;
  }
  return false;
}

bool EventSystem::RaycastWorld(Vector2 screenPoint, RaycastResult& result) {
  // Only the physics modules already running are asked: without colliders
  // there is nothing to hit, and no physics system should be made for asking.
  Camera* camera = Camera::Main();
  if (!camera) return false;
  const Ray ray = camera->ScreenPointToRay(screenPoint);
  WorldRaycastHit nearest;
  bool found = false;
  // Each raycaster offers its own hit and the smallest distance wins. The comparison is strict, so
  // with distances 5, 3 and 3 the second is kept.
  Context::Current().ForEachSubsystemOf<WorldRaycaster>([&](WorldRaycaster& raycaster) {
    WorldRaycastHit hit;
    if (raycaster.RaycastWorld(ray, hit) && (!found || hit.distance < nearest.distance)) {
      nearest = hit;
      found = true;
    }
  });
  if (!found) return false;
  result.gameObject = nearest.gameObject;
  result.screenPosition = screenPoint;
  result.worldPosition = nearest.point;
  result.eventCamera = camera;
  result.fromUi = false;
  return true;
}

// UI hides the world: the colliders are tried only when no canvas was hit. Both helpers write the
// result only on a hit, so a miss returns it as constructed.
RaycastResult EventSystem::Raycast(Vector2 screenPoint) {
  RaycastResult result;
  if (!RaycastUi(screenPoint, result)) RaycastWorld(screenPoint, result);
  return result;
}

// ---- events ----

namespace {

// Finds the nearest object that is an ancestor of both, where an object counts as its own
// ancestor. For Panel/Button/Label and Panel/Icon it is Panel; objects in separate trees, or a
// null one, give null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* ta = &a->GetTransform(); ta; ta = ta->Parent())
    for (Transform* tb = &b->GetTransform(); tb; tb = tb->Parent())
      if (ta == tb) return &ta->GetGameObject();
  return nullptr;
}

}  // namespace

// Moves the pointer's hover from the old object to the target, telling only the objects whose
// state changes. Going from Panel/Button to Panel/Icon sends an exit to Button and an enter to
// Icon, and Panel hears nothing. A null target exits everything.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* target) {
  GameObject* old = data.pointerEnter.Get();
  // With one end missing there is no shared parent to stop at, so the whole hovered list is
  // exited. A new target then goes on below and enters its full chain of parents.
  if (!target || !old) {
    for (std::size_t i = 0; i < data.hovered.size(); ++i)
      if (GameObject* h = data.hovered[i].Get())
        Execute(*h, data, &IPointerExitHandler::OnPointerExit, "OnPointerExit");
    data.hovered.clear();
    data.pointerEnter = nullptr;
    if (!target) return;
  }
  if (old == target) return;

  GameObject* common = CommonRoot(old, target);
  if (old) {
    // Climbs from the old object and stops below the shared parent; when common is null it runs up
    // to the root.
    for (Transform* t = &old->GetTransform(); t; t = t->Parent()) {
      GameObject& go = t->GetGameObject();
      if (&go == common) break;
      Execute(go, data, &IPointerExitHandler::OnPointerExit, "OnPointerExit");
      // Handles that no longer resolve are dropped along with the object just exited.
      std::erase_if(data.hovered, [&](const Handle<GameObject>& h) { return h.Get() == &go || !h; });
    }
  }
  // Set after the exits and before the enters, so exit handlers still see the old object here and
  // enter handlers the new one.
  data.pointerEnter = target;
  for (Transform* t = &target->GetTransform(); t; t = t->Parent()) {
    GameObject& go = t->GetGameObject();
    if (&go == common) break;
    Execute(go, data, &IPointerEnterHandler::OnPointerEnter, "OnPointerEnter");
    // Objects are added whether or not they handle the event. After Button to Icon under Panel the
    // list reads Panel, Icon, so its order is not always child first.
    data.hovered.emplace_back(&go);
  }
}

void EventSystem::OnFingerDown(const Finger& finger) {
  // A second down for a finger already followed is ignored, which keeps one record per index.
  if (Find(finger.Index)) return;
  PointerEventData& data = _pointers.emplace_back();
  if (!_spareHovered.empty()) {
    // Takes over a list whose room is already reserved; OnFingerUp gives it back.
    data.hovered = std::move(_spareHovered.back());
    _spareHovered.pop_back();
  }
  data.pointerId = finger.Index;
  data.position = finger.ScreenPosition;
  data.pressPosition = finger.ScreenPosition;
  data.pointerCurrentRaycast = Raycast(finger.ScreenPosition);
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  data.eligibleForClick = true;
  data.clickCount = 1;

  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  // Enter is sent before down, so a handler is hovered by the time it is pressed.
  HandleEnterExit(data, over);
  // The nearest down handler takes the press, and a click handler is looked for only when there is
  // none. OnFingerUp compares this object with the click handler, so a child that handles only
  // down keeps a parent's click from firing.
  GameObject* pressed = GetEventHandler<IPointerDownHandler>(over);
  if (pressed) Execute(*pressed, data, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
  else pressed = GetEventHandler<IPointerClickHandler>(over);
  data.pointerPress = pressed;
  data.rawPointerPress = over;
  // Chosen once at the press, so the drag stays with this object wherever the finger goes.
  data.pointerDrag = GetEventHandler<IDragHandler>(over);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.Get();
  if (!drag) return;
  const float threshold = static_cast<float>(_dragThreshold);
  // Squared lengths spare a square root. With a threshold of 10, a move of (6, 8) from the press
  // gives 100 against 100 and starts the drag.
  if (!data.dragging && (data.position - data.pressPosition).SqrMagnitude() >= threshold * threshold) {
    // OnBeginDrag runs while dragging is still false; OnDrag can follow in the same update.
    Execute(*drag, data, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
    data.dragging = true;
  }
  if (!data.dragging) return;
  // A drag that another object takes cancels the press: no click follows.
  if (data.pointerPress.Get() != drag) {
    if (GameObject* pressed = data.pointerPress.Get())
      Execute(*pressed, data, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
    // Clearing the press here also keeps OnFingerUp from sending a second OnPointerUp.
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  if (data.IsPointerMoving()) Execute(*drag, data, &IDragHandler::OnDrag, "OnDrag");
}

void EventSystem::OnFingerUpdate(const Finger& finger) {
  PointerEventData* data = Find(finger.Index);
  // The frame it went down was handled by the down.
  if (!data || (finger.Age == 0 && finger.ScreenPosition == data->position)) return;
  // The delta needs the previous position, so it is taken before position is overwritten.
  data->delta = finger.ScreenPosition - data->position;
  data->position = finger.ScreenPosition;
  data->pointerCurrentRaycast = Raycast(finger.ScreenPosition);
  // Moves go to the objects hovered before this update; those newly reached get only their enter
  // this time.
  if (data->IsPointerMoving())
    for (std::size_t i = 0; i < data->hovered.size(); ++i)
      if (GameObject* h = data->hovered[i].Get())
        Execute(*h, *data, &IPointerMoveHandler::OnPointerMove, "OnPointerMove");
  HandleEnterExit(*data, data->pointerCurrentRaycast.gameObject.Get());
  ProcessDrag(*data);
}

void EventSystem::OnFingerUp(const Finger& finger) {
  PointerEventData* data = Find(finger.Index);
  if (!data) return;
  data->delta = finger.ScreenPosition - data->position;
  data->position = finger.ScreenPosition;
  // Uses the hit of the last down or update; no new raycast is made at the lift.
  GameObject* over = data->pointerCurrentRaycast.gameObject.Get();
  GameObject* pressed = data->pointerPress.Get();
  if (pressed) Execute(*pressed, *data, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
  // The click needs the finger to end over something whose nearest click handler is the pressed
  // object, so sliding off before lifting cancels it.
  if (pressed && data->eligibleForClick && pressed == GetEventHandler<IPointerClickHandler>(over))
    Execute(*pressed, *data, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
  if (GameObject* drag = data->pointerDrag.Get(); drag && data->dragging)
    Execute(*drag, *data, &IEndDragHandler::OnEndDrag, "OnEndDrag");
  // The press and drag state is cleared only after up, click and end drag, so those handlers can
  // still read it; the final exits see it cleared.
  data->dragging = false;
  data->eligibleForClick = false;
  data->pointerPress = nullptr;
  data->rawPointerPress = nullptr;
  data->pointerDrag = nullptr;
  HandleEnterExit(*data, nullptr);  // leaves its hovered list empty
  // Returned empty but with its room, for the next finger. The record is erased last because data
  // points into _pointers.
  _spareHovered.push_back(std::move(data->hovered));
  std::erase_if(_pointers, [&](const PointerEventData& d) { return d.pointerId == finger.Index; });
}

}  // namespace engine
