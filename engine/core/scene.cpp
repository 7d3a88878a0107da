// The scene: its objects and their lifecycle, run phase by phase.
//
// Sections (each opens with a "// ---- name ----" marker):
//   creation             objects made in code or at load, waking and enabling their components
//   copies               Instantiate: copying a subtree and fixing the references inside it
//   destruction          deferred Destroy, the end-of-frame flush, unloading
//   frame phases         Starts, the update hooks and the app notifications in scene order
//   roots                the root list and moving roots between scenes
//   lookups              finding objects by name and tag
//   static entry points  Instantiate and DontDestroyOnLoad for game code

#include "engine/core/scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/component_calls.h"
#include "engine/core/context.h"
#include "engine/core/scene_director.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
// Process-wide rather than per scene; while it is null, Instantiate skips the fixup step.
Scene::CopyFixup g_copyFixup = nullptr;
}  // namespace

void Scene::SetCopyFixup(CopyFixup fixup) { g_copyFixup = fixup; }

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {
  // Room for the destroy requests of a busy frame, so that destroying during play allocates nothing.
  _objectsToDestroy.reserve(kUsualDestroysPerFrame);
  _componentsToDestroy.reserve(kUsualDestroysPerFrame);
}

Scene::~Scene() { Unload(); }

// ---- creation ----

GameObject& Scene::CreateObjectWithTransform(std::string name, Transform* parent) {
  _objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& go = *_objects.back();
  _roots.push_back(&go);
  if (parent) go.GetTransform().SetParent(parent, false);
  return go;
}

// Decides when a new component wakes: with the whole scene while loading, after the copy while
// Instantiate runs, otherwise at once. On an inactive object it stays unwoken until
// OnObjectActivated reaches it.
void Scene::OnComponentAttached(Component& component) {
  if (_loading) return;  // FinishLoading wakes everything in order
  if (_deferDepth > 0) {
    _deferredWake.push_back(&component);
    return;
  }
  if (component.GetGameObject().ActiveInHierarchy()) Wake(component);
}

// Registers the component before calling Awake, and sets _awoken first, so an Awake that activates
// its own object does not wake it a second time. Hooks already known to be unused are left out of
// the per-frame lists.
void Scene::Wake(Component& c) {
  c._awoken = true;
  _behaviours.push_back(&c);
  if (!(c._unusedFrameHooks & Component::kFixedUpdateHook)) _fixedUpdaters.push_back(&c);
  if (!(c._unusedFrameHooks & Component::kUpdateHook)) _updaters.push_back(&c);
  if (!(c._unusedFrameHooks & Component::kLateUpdateHook)) _lateUpdaters.push_back(&c);
  _startQueue.push_back(&c);
  ComponentCalls::Awake(c);
  // Tested after Awake because Awake may have disabled the component or deactivated its object.
  // _enabledCalled records that OnEnable ran: if activation inside Awake already delivered it, it
  // is not repeated here, and OnDisable later runs only when the flag is set.
  if (c._enabled && !c._enabledCalled && c.GetGameObject().ActiveInHierarchy()) {
    c._enabledCalled = true;
    ComponentCalls::OnEnable(c);
  }
}

// Walks down the subtree, waking what never woke and re-enabling the rest. A child that is still
// inactive returns at this test, which skips everything under it.
void Scene::OnObjectActivated(GameObject& object) {
  if (_loading || _deferDepth > 0 || !object.ActiveInHierarchy()) return;
  auto& comps = object._components;
  // Indexed, with the size read again each time, because a hook may attach a component and
  // reallocate the vector; the components themselves stay put behind their unique_ptrs.
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component& c = *comps[i];
    if (!c._awoken) {
      Wake(c);
    } else if (c._enabled && !c._enabledCalled) {
      c._enabledCalled = true;
      ComponentCalls::OnEnable(c);
    }
  }
  auto& children = object.GetTransform()._children;
  for (std::size_t i = 0; i < children.size(); ++i) OnObjectActivated(children[i]->GetGameObject());
}

// Needs no active test: _enabledCalled alone selects the components, so one that never received
// OnEnable gets no OnDisable.
void Scene::OnObjectDeactivated(GameObject& object) {
  auto& comps = object._components;
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component& c = *comps[i];
    if (c._enabledCalled) {
      c._enabledCalled = false;
      ComponentCalls::OnDisable(c);
    }
  }
  auto& children = object.GetTransform()._children;
  for (std::size_t i = 0; i < children.size(); ++i) OnObjectDeactivated(children[i]->GetGameObject());
}

void Scene::FinishLoading() {
  FinishLoadingWithoutStarts();
  RunPendingStarts();
}

void Scene::FinishLoadingWithoutStarts() {
  // Cleared before the first Awake, so that components attached from inside an Awake wake at once.
  // Objects created there are not in the snapshot below and depend on this.
  _loading = false;
  // A snapshot, and each object wakes in the scene it belongs to now: an Awake
  // that marks its object to survive loads moves that subtree out of _objects.
  std::vector<GameObject*> objects;
  objects.reserve(_objects.size());
  for (auto& owned : _objects) objects.push_back(owned.get());
  for (GameObject* go : objects) {
    for (std::size_t k = 0; k < go->_components.size(); ++k) {
      Component& c = *go->_components[k];
      // Asked again for each component: if an Awake deactivates its object, the components after
      // it stay unwoken until the object is activated. Those already woken on attachment are
      // skipped.
      if (!c._awoken && go->ActiveInHierarchy()) go->GetScene().Wake(c);
    }
  }
}

// ---- copies ----

GameObject& Scene::CopySubtree(const GameObject& original, Transform* parent, CopyPairs& copies) {
  // Made without a parent first, so that the node copied from the original is in place before
  // SetParent links it. Recursion then copies the children, each under the new node.
  GameObject& copy = CreateObjectWithTransform(original.Name(), nullptr);
  copies.emplace_back(&original, &copy);
  copy.ReplaceNode(original.GetTransform().CopyFor(copy));
  if (parent) copy.GetTransform().SetParent(parent, false);
  copy._tag = original._tag;
  copy._layer = original._layer;
  copy._activeSelf = original._activeSelf;
  copy.RefreshActiveInHierarchy();
  for (const auto& c : original._components) {
    if (!c->_clone)
      throw std::logic_error("Instantiate: component " + c->TypeName() + " on '" + original.Name() +
                             "' cannot be copied");
    auto clone = c->_clone(*c);
    // Carried over so that the copy can itself be instantiated; a component with a null _clone
    // makes CopySubtree throw.
    clone->_clone = c->_clone;
    // Recorded before the move below, which leaves clone null.
    copies.emplace_back(c.get(), clone.get());
    copy.AttachComponent(std::move(clone));
  }
  for (Transform* child : original.GetTransform().Children())
    CopySubtree(child->GetGameObject(), &copy.GetTransform(), copies);
  return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  // The whole copy exists before any of its components wakes.
  ++_deferDepth;
  GameObject* copy = nullptr;
  try {
    CopyPairs copies;
    copy = &CopySubtree(original, parent, copies);
    if (g_copyFixup) g_copyFixup(copies);
  } catch (...) {
    // Without this, the depth would stay above zero after a failed copy and components attached
    // later would be queued instead of woken.
    --_deferDepth;
    throw;
  }
  --_deferDepth;
  // Only the outermost copy drains the queue. An Awake here may call Instantiate again: with A and
  // B queued, A's Awake copies C, and that inner call skips A, wakes B and C and clears the queue.
  // This loop then finds size 0 and ends.
  if (_deferDepth == 0 && !_loading) {
    for (std::size_t i = 0; i < _deferredWake.size(); ++i) {
      Component* c = _deferredWake[i];
      if (!c->_awoken && c->GetGameObject().ActiveInHierarchy()) Wake(*c);
    }
    _deferredWake.clear();
  }
  return *copy;
}

// ---- destruction ----

void Scene::Destroy(GameObject& object) {
  // The flag also hides the object from the scene's lookups straight away, although it goes on
  // working until the flush.
  if (object._destroyRequested) return;
  object._destroyRequested = true;
  _objectsToDestroy.push_back(&object);
}

void Scene::Destroy(Component& component) {
  // Keeps the queue free of duplicates: FlushDestroyed frees each queued component as it goes
  // through the list, so a second entry would be read after its component was gone.
  if (component._destroyRequested) return;
  component._destroyRequested = true;
  _componentsToDestroy.push_back(&component);
}

// Ends a component's life without freeing it. OnDisable comes before OnDestroy, and each is sent
// only if its counterpart ran, so a component that never woke hears neither. MarkDead comes last,
// so handles still see it alive during both hooks.
void Scene::RetireComponent(Component& c) {
  if (c._enabledCalled) {
    c._enabledCalled = false;
    ComponentCalls::OnDisable(c);
  }
  if (c._awoken) ComponentCalls::OnDestroy(c);
  c._destroyRequested = true;
  c.MarkDead();
}

// Retires the object's own components, then its children, and marks the object dead last.
// Components retired singly earlier in the same flush are skipped, so their OnDestroy does not run
// twice.
void Scene::RetireSubtree(GameObject& object) {
  object._destroyRequested = true;
  auto& comps = object._components;
  for (std::size_t i = 0; i < comps.size(); ++i)
    if (comps[i]->IsAlive()) RetireComponent(*comps[i]);
  auto& children = object.GetTransform()._children;
  for (std::size_t i = 0; i < children.size(); ++i) RetireSubtree(children[i]->GetGameObject());
  object.MarkDead();
}

// Works in two stages: first every hook runs with all memory still in place, then the dead are
// dropped from the lists and freed.
void Scene::FlushDestroyed() {
  if (_objectsToDestroy.empty() && _componentsToDestroy.empty()) return;
  GameObject::NoteHierarchyChange();
  // OnDestroy may ask for more destruction; run until nothing is left to retire.
  for (std::size_t done = 0, doneObjects = 0;
       done < _componentsToDestroy.size() || doneObjects < _objectsToDestroy.size();) {
    // The counters outlive each pass, so late requests are picked up. If component 1's OnDestroy
    // destroys an object whose own OnDestroy destroys component 2 elsewhere, the outer test sees
    // done 1 < 2 and goes round again.
    for (; done < _componentsToDestroy.size(); ++done) {
      Component* c = _componentsToDestroy[done];
      if (c->IsAlive() && c->GetGameObject().IsAlive()) RetireComponent(*c);
    }
    for (; doneObjects < _objectsToDestroy.size(); ++doneObjects) {
      GameObject* go = _objectsToDestroy[doneObjects];
      if (go->IsAlive()) RetireSubtree(*go);
    }
  }
  // The raw-pointer lists are pruned before anything is freed, since this test reads the component
  // itself.
  auto dead = [](const Component* c) { return !c->IsAlive(); };
  std::erase_if(_behaviours, dead);
  std::erase_if(_fixedUpdaters, dead);
  std::erase_if(_updaters, dead);
  std::erase_if(_lateUpdaters, dead);
  std::erase_if(_startQueue, dead);
  std::erase_if(_deferredWake, dead);
  for (Component* c : _componentsToDestroy) {
    if (!c->GetGameObject().IsAlive()) continue;  // freed with its object below
    // Has to come before _objects is pruned, because the check above reads the component's object.
    auto& comps = c->GetGameObject()._components;
    std::erase_if(comps, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  for (GameObject* go : _objectsToDestroy) {
    // A surviving parent must drop its link to the child about to be freed. Where the parent is
    // dead too, both go together and no detaching is needed.
    Transform* parent = go->GetTransform().Parent();
    if (parent && parent->GetGameObject().IsAlive()) go->GetTransform().DetachFromParent();
  }
  std::erase_if(_roots, [](const GameObject* go) { return !go->IsAlive(); });
  // RetireSubtree marked the descendants dead as well, so this one pass frees whole subtrees.
  std::erase_if(_objects, [](const std::unique_ptr<GameObject>& go) { return !go->IsAlive(); });
  _objectsToDestroy.clear();
  _componentsToDestroy.clear();
}

// Retires every root while all objects still exist, including roots that a hook adds during the
// loop, then empties the raw-pointer lists before _objects frees the owners. Destroy requests made
// by the hooks are simply dropped.
void Scene::Unload() {
  for (std::size_t i = 0; i < _roots.size(); ++i)
    if (_roots[i]->IsAlive()) RetireSubtree(*_roots[i]);
  _behaviours.clear();
  _fixedUpdaters.clear();
  _updaters.clear();
  _lateUpdaters.clear();
  _startQueue.clear();
  _deferredWake.clear();
  _objectsToDestroy.clear();
  _componentsToDestroy.clear();
  _roots.clear();
  _objects.clear();
}

// ---- frame phases ----

void Scene::RunPendingStarts() {
  // Components that are inactive or disabled stay queued and are tried again on the next call.
  // With A ready and B disabled, A starts and leaves while B waits. A component woken by a Start
  // joins the end of the queue and can start in this same pass.
  if (_startQueue.empty()) return;
  bool anyStarted = false;
  for (std::size_t i = 0; i < _startQueue.size(); ++i) {
    Component* c = _startQueue[i];
    if (c->_started || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
    c->_started = true;
    anyStarted = true;
    ComponentCalls::Start(*c);
  }
  if (anyStarted) std::erase_if(_startQueue, [](const Component* c) { return c->_started; });
}

void Scene::RunFrameHook(std::vector<Component*>& callers, std::uint8_t hook, void (*call)(Component&)) {
  bool unused = false;
  // A component woken during this loop is appended to the list but has not started, so it is
  // passed over until RunPendingStarts has run. Removal waits until after the loop to keep the
  // indices steady.
  for (std::size_t i = 0; i < callers.size(); ++i) {
    Component* c = callers[i];
    // IsActiveAndEnabled spelled out: these loops ask it of every caller every frame.
    if (!(c->_started && c->_enabled && c->_gameObject->ActiveInHierarchy())) continue;
    call(*c);
    unused |= (c->_unusedFrameHooks & hook) != 0;
  }
  // The components whose type turned out to leave the hook at its default leave the list, in order.
  if (unused) std::erase_if(callers, [hook](const Component* c) { return (c->_unusedFrameHooks & hook) != 0; });
}

void Scene::RunFixedUpdate() {
  RunFrameHook(_fixedUpdaters, Component::kFixedUpdateHook, &ComponentCalls::FixedUpdate);
}
void Scene::RunUpdate() { RunFrameHook(_updaters, Component::kUpdateHook, &ComponentCalls::Update); }
void Scene::RunLateUpdate() { RunFrameHook(_lateUpdaters, Component::kLateUpdateHook, &ComponentCalls::LateUpdate); }

// Goes through _behaviours, not a frame list, so it also reaches components that use no frame hook
// or have not started yet. The focus and quit broadcasts do the same.
void Scene::BroadcastPause(bool paused) {
  for (std::size_t i = 0; i < _behaviours.size(); ++i)
    if (_behaviours[i]->IsActiveAndEnabled()) ComponentCalls::Pause(*_behaviours[i], paused);
}

void Scene::BroadcastFocus(bool focused) {
  for (std::size_t i = 0; i < _behaviours.size(); ++i)
    if (_behaviours[i]->IsActiveAndEnabled()) ComponentCalls::Focus(*_behaviours[i], focused);
}

void Scene::BroadcastQuit() {
  for (std::size_t i = 0; i < _behaviours.size(); ++i)
    if (_behaviours[i]->IsActiveAndEnabled()) ComponentCalls::Quit(*_behaviours[i]);
}

// ---- roots ----

void Scene::SetRoot(GameObject& object, bool isRoot) {
  // Repeating a call changes nothing: an existing root keeps its position and a new one goes to
  // the end.
  auto it = std::find(_roots.begin(), _roots.end(), &object);
  if (isRoot && it == _roots.end()) _roots.push_back(&object);
  if (!isRoot && it != _roots.end()) _roots.erase(it);
}

int Scene::RootIndexOf(const GameObject& object) const {
  auto it = std::find(_roots.begin(), _roots.end(), &object);
  return it == _roots.end() ? -1 : static_cast<int>(it - _roots.begin());
}

void Scene::MoveRoot(GameObject& object, int index) {
  auto it = std::find(_roots.begin(), _roots.end(), &object);
  if (it == _roots.end()) return;
  _roots.erase(it);
  // Clamped after the erase, so index counts positions among the other roots. Moving A to 5 in A,
  // B, C leaves two roots, clamps to 2 and gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(_roots.size()));
  _roots.insert(_roots.begin() + index, &object);
}

void Scene::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.GetTransform().Children()) CollectSubtree(child->GetGameObject(), out);
}

void Scene::TransferRoot(GameObject& root, Scene& destination) {
  // More than a shortcut: with both scenes the same, the loop below would append to the _objects
  // it is iterating over.
  if (&destination == this) return;
  if (root.GetTransform().Parent()) throw std::logic_error("TransferRoot: '" + root.Name() + "' is not a root object");
  std::vector<GameObject*> moving;
  CollectSubtree(root, moving);
  auto isMoving = [&](const GameObject* go) { return std::find(moving.begin(), moving.end(), go) != moving.end(); };
  // Appends in list order before erasing, so the moved components keep their waking order relative
  // to each other and follow those already in the destination.
  auto moveComponents = [&](std::vector<Component*>& from, std::vector<Component*>& to) {
    for (Component* c : from)
      if (isMoving(&c->GetGameObject())) to.push_back(c);
    std::erase_if(from, [&](Component* c) { return isMoving(&c->GetGameObject()); });
  };
  moveComponents(_behaviours, destination._behaviours);
  moveComponents(_fixedUpdaters, destination._fixedUpdaters);
  moveComponents(_updaters, destination._updaters);
  moveComponents(_lateUpdaters, destination._lateUpdaters);
  moveComponents(_startQueue, destination._startQueue);
  for (auto& owned : _objects)
    if (isMoving(owned.get())) {
      owned->_scene = &destination;
      // Ownership moves but the object's address does not, so pointers to it stay valid. The
      // emptied slots are removed after the loop.
      destination._objects.push_back(std::move(owned));
    }
  std::erase_if(_objects, [](const std::unique_ptr<GameObject>& p) { return p == nullptr; });
  std::erase(_roots, &root);
  destination._roots.push_back(&root);
}

// ---- lookups ----

GameObject* Scene::Find(std::string_view name) const {
  // The first match in _objects order wins; an object brought in by TransferRoot comes after those
  // already there.
  for (auto& go : _objects)
    if (go->ActiveInHierarchy() && !go->_destroyRequested && go->Name() == name) return go.get();
  return nullptr;
}

// Appends to out without clearing it, so the caller can gather from several scenes.
void Scene::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (auto& go : _objects)
    if (go->ActiveInHierarchy() && !go->_destroyRequested && go->Tag() == tag) out.push_back(go.get());
}

void Destroy(GameObject& object) { object.GetScene().Destroy(object); }
void Destroy(Component& component) { component.GetGameObject().GetScene().Destroy(component); }

// ---- static entry points ----

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  // Without a parent the copy goes to the active scene, which need not be the original's.
  Scene& scene = parent ? parent->GetGameObject().GetScene() : Context::Current().GetScenes().ActiveScene();
  return scene.Instantiate(original, parent);
}

void DontDestroyOnLoad(GameObject& object) {
  // Climbs to the root because TransferRoot throws for an object with a parent; the whole tree
  // therefore moves, siblings included.
  GameObject& root = object.GetTransform().Root().GetGameObject();
  root.GetScene().TransferRoot(root, Context::Current().GetScenes().PersistentScene());
}

}  // namespace engine
