#pragma once
// A scene: the game objects it owns, their components' lifecycle, deferred
// destruction, and lookups by name, tag and component type.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

// What Instantiate copied: every original object and component with its copy.
using CopyPairs = std::vector<std::pair<const Object*, Object*>>;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  int BuildIndex() const { return _buildIndex; }

  // Creates an object under `parent` (a root when null). While the scene is
  // being built nothing runs; afterwards its components wake as they are added.
  template <class NodeT = Transform>
  GameObject& CreateObject(std::string name, Transform* parent = nullptr) {
    GameObject& go = CreateObjectWithTransform(std::move(name), parent);
    if constexpr (!std::is_same_v<NodeT, Transform>) go.ReplaceNode(std::make_unique<NodeT>(go));
    return go;
  }

  // Copies `original` with its components and children under `parent`.
  GameObject& Instantiate(const GameObject& original, Transform* parent);
  // Runs after Instantiate has copied a hierarchy and before any of it wakes,
  // so references held inside the copy can be pointed at the copy's own
  // objects. One for the process; the content module installs it.
  using CopyFixup = void (*)(const CopyPairs& copies);
  static void SetCopyFixup(CopyFixup fixup);

  // Both take effect at the end of the frame; until then the object works.
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  const std::vector<GameObject*>& RootObjects() const { return _roots; }
  std::size_t ObjectCount() const { return _objects.size(); }

  // Lookups see active objects only.
  GameObject* Find(std::string_view name) const;
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  template <class T>
  T* FindObjectOfType() const {
    for (auto& go : _objects)
      if (go->ActiveInHierarchy() && !go->_destroyRequested)
        if (auto* t = go->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out) const {
    for (auto& go : _objects)
      if (go->ActiveInHierarchy() && !go->_destroyRequested) go->GetComponents(out);
  }

  // Frame phases, run by the app in this order.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroyed();
  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);
  void BroadcastQuit();

  // Wakes the scene after building: every Awake (and OnEnable) in creation
  // order, then every Start.
  void FinishLoading();
  // The first half of FinishLoading: wakes everything but runs no Start yet.
  void FinishLoadingWithoutStarts();
  // Destroys everything at once, as a scene unload does.
  void Unload();
  // Moves a root object and its subtree into another scene (used to survive loads).
  void TransferRoot(GameObject& root, Scene& destination);

 private:
  friend class GameObject;
  friend class Transform;

  GameObject& CreateObjectWithTransform(std::string name, Transform* parent);
  void OnComponentAttached(Component& component);
  void OnObjectActivated(GameObject& object);
  void OnObjectDeactivated(GameObject& object);
  void Wake(Component& component);
  void SetRoot(GameObject& object, bool isRoot);
  int RootIndexOf(const GameObject& object) const;
  void MoveRoot(GameObject& object, int index);
  GameObject& CopySubtree(const GameObject& original, Transform* parent, CopyPairs& copies);
  // Calls one frame hook on each of its callers that has started and is active and enabled.
  static void RunFrameHook(std::vector<Component*>& callers, std::uint8_t hook, void (*call)(Component&));
  void RetireComponent(Component& component);
  void RetireSubtree(GameObject& object);
  static void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);

  std::string _name;
  int _buildIndex;
  bool _loading = true;
  int _deferDepth = 0;                                // > 0 while Instantiate copies a hierarchy
  std::vector<std::unique_ptr<GameObject>> _objects;  // creation order
  std::vector<GameObject*> _roots;
  std::vector<Component*> _behaviours;  // woken components, in waking order
  // The woken components each frame hook is called on, in waking order; a
  // component leaves a list when its type turns out not to have the hook.
  std::vector<Component*> _fixedUpdaters;
  std::vector<Component*> _updaters;
  std::vector<Component*> _lateUpdaters;
  std::vector<Component*> _startQueue;
  std::vector<Component*> _deferredWake;
  static constexpr std::size_t kUsualDestroysPerFrame = 64;
  std::vector<GameObject*> _objectsToDestroy;
  std::vector<Component*> _componentsToDestroy;
};

// Free functions in the style game code expects; they act on the object's own scene.
void Destroy(GameObject& object);
void Destroy(Component& component);
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
// Marks an object (its root, really) to survive scene loads.
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
