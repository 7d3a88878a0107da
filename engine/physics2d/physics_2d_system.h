#pragma once
// Runs 2D physics: one Box2D world per scene, stepped in the fixed step.
// Before every step and query it brings bodies and fixtures up to date with
// the transforms game code changed; after every step it writes the bodies'
// poses back into their transforms.
#include <box2d/b2_world.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector2.h"
#include "engine/core/subsystem.h"
#include "engine/core/world_raycaster.h"
#include "engine/physics2d/detail/node_sync.h"

namespace engine {

class GameObject;
class Scene;
class Rigidbody2D;
class Collider2D;

class Physics2DSystem : public Subsystem, public WorldRaycaster {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::Physics2D;

  // The current app's system, added on first use.
  static Physics2DSystem& Current();

  void FixedStep(float fixedDeltaTime) override;
  // Brings Box2D up to date with the scene; queries call it first.
  void Sync();

  Vector2 Gravity() const { return _gravity; }
  void SetGravity(Vector2 gravity);
  // While every body sleeps the worlds are not stepped, until a body wakes or
  // a world changes outside a step. Changes that wake no body (a body set to
  // a new place) are told here; the system tells its own.
  void NoteWorldChanged() { _worldChanged = true; }
  // Code that changes a world through this without waking a body calls NoteWorldChanged.
  template <class F>
  void ForEachWorld(F&& f) {
    for (auto& w : _worlds) f(*w.world);
  }

  b2Body* CreateBody(Scene& scene, const b2BodyDef& def);
  void DestroyBody(b2Body* body);
  // Makes room for `bodies` bodies and `colliders` colliders beyond those
  // registered now, so that enabling that many more at once (a game's
  // pieces dropping in) grows none of the system's own lists.
  void Reserve(std::size_t bodies, std::size_t colliders);
  void Register(Rigidbody2D& body);
  void Unregister(Rigidbody2D& body);
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  // Takes the fixtures off a body that is going away, from every collider on
  // it wherever its node now sits: a collider moved out from under its body
  // still rides on it, and must not keep a fixture Box2D freed with the body.
  void DetachColliders(const Rigidbody2D& body);

  // For an object that waits inactive until it is needed (a piece of the next
  // drop): makes now, switched off, the Box2D bodies of its Rigidbody2Ds and
  // the fixtures of the colliders riding on them, which its activation would
  // otherwise make. Switched off, they are in no step, no query and no
  // broad-phase; activating the object switches them on where its nodes then
  // stand. A collider with no body above it builds when it wakes, as always.
  // Nothing happens to an object that is active.
  void Prepare(GameObject& object);
  // Lets go of a body made ahead that will not wake as it is; its colliders build anew when they wake.
  void DestroyPrepared(Rigidbody2D& body);

  // The collider under the point where the ray crosses the 2D world's plane, z = 0.
  bool RaycastWorld(const Ray& ray, WorldRaycastHit& hit) override;

 private:
  struct World {
    Scene* scene;
    std::unique_ptr<b2World> world;
    int bodies = 0;
  };
  World& WorldFor(Scene& scene);
  // What a body was last matched with, kept beside it in registration order.
  struct BodyRecord {
    detail::NodeSync synced;  // the node as the last sync or write-back left it
    b2Body* body;             // the body's for as long as it is registered
    bool awakeBeforeStep = false;
  };
  // What a collider was last matched with, kept beside it in registration order.
  struct ColliderRecord {
    detail::NodeSync synced;  // the node as the last sync left it
    // The body it rides on when that body sits on the collider's own object:
    // the collider's node then moves with each of the body's write-backs.
    const Rigidbody2D* ownBody = nullptr;
  };
  void SyncBody(Rigidbody2D& rb, BodyRecord& record);
  void SyncCollider(Collider2D& collider, ColliderRecord& record);
  void SyncColliderNode(Collider2D& collider, detail::NodeSync& synced);
  void Rebuild(Collider2D& collider, Rigidbody2D* rigidbody, Vector2 scale);
  // Builds the collider's fixture on `body`, which belongs to `rigidbody` or is the collider's own.
  void BuildFixture(Collider2D& collider, Rigidbody2D* rigidbody, b2Body& body, Vector2 scale);
  // A prepared body woken by its Rigidbody2D joins the step and the broad-phase.
  void SwitchOn(b2Body& body);
  // Puts the body where the node is, game code having moved the node.
  void Teleport(b2Body& body, const Transform& node);
  // Sets the node's local pose from the body's after a step.
  void WriteBack(Rigidbody2D& rb, Transform& node, const b2Body& body);

  Vector2 _gravity{0, -9.81f};
  std::vector<World> _worlds;
  std::vector<Rigidbody2D*> _rigidbodies;
  std::vector<Collider2D*> _colliders;
  // Beside each item above, at the same index: a sync over a pile where nothing
  // moved reads these in a row and each node's version cell, and reaches no
  // component, game object or node. A collider whose shape was refused keeps
  // a null node here until it is marked dirty.
  std::vector<BodyRecord> _bodyRecords;
  std::vector<ColliderRecord> _colliderRecords;
  // The hierarchy version and the colliders' change count when a full sync
  // last left every record on its own item's node; while both hold and
  // nothing registered since, a record's node is still its item's node and
  // every collider not refused has a fixture that needs no rebuild.
  bool _recordsCurrent = false;
  std::uint64_t _recordsHierarchyVersion = 0;
  std::uint64_t _recordsColliderChanges = 0;
  // Whether a world changed outside a step since the last step, and the
  // colliders' change count then (a fixture destroyed counts as a change).
  bool _worldChanged = true;
  std::uint64_t _colliderChangesAtStep = 0;
  // The inverse of the last parent matrix a write-back needed one for.
  struct ParentInverse {
    bool valid = false;
    Matrix4x4 toWorld;
    Matrix4x4 inverse;
    Quaternion rotation;
  } _parentInverse;
  // Scratch of Prepare, kept so that preparing allocates only what Box2D does.
  std::vector<Rigidbody2D*> _preparing;
  std::vector<Collider2D*> _preparingColliders;
};

}  // namespace engine
