#pragma once
// Runs 3D physics: one Bullet dynamics world per scene, stepped once per
// fixed step. Before each step (and each query) it brings Bullet up to date
// with the scene: new and changed colliders, bodies moved by game code,
// kinematic bodies and triggers following their transforms, layer changes,
// joints whose bodies now exist. After the step it writes dynamic bodies'
// poses into their transforms and updates the triggers' contents, emitting
// their enter and exit streams. Colliders without a body (a level's ground,
// walls and triggers) are built at the end of the frame that made them, so
// a scene's world stands before its first fixed step. There, too, a world
// that has not yet stepped runs its first collision pass (its pairs, their
// collision algorithms and contact manifolds made) without stepping, so that
// the first frame of play does not pay for it.
//
// Other modules (the rope solver) may read a scene's Bullet world directly:
// DynamicsWorld(scene) lives as long as the scene holds anything of it, and
// ColliderOf maps any of its collision objects back to the collider.
//
// It is also the UI event system's world raycaster for 3D colliders: a finger
// that no graphic takes reaches the nearest collider under it (triggers too,
// as 2D sensors do; the "Ignore Raycast" layer is left out).
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/core/subsystem.h"
#include "engine/core/world_raycaster.h"
#include "engine/physics3d/physics_3d_settings.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btGhostPairCallback;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Context;

class Scene;
class Collider;
class Rigidbody;
class Joint;

class Physics3DSystem : public Subsystem, public WorldRaycaster {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::Physics3D;

  explicit Physics3DSystem(Physics3DSettings settings = {});
  ~Physics3DSystem() override;

  // The current app's system, added on first use with the project settings
  // (an unreadable settings file is logged once and the defaults hold).
  static Physics3DSystem& Current();
  static std::unique_ptr<Physics3DSystem> Create(Context& app);
  static Physics3DSystem* Find();

  void FixedStep(float fixedDeltaTime) override;
  void EndOfFrame() override;
  void BeforeSceneUnload(Scene& scene) override;
  // Brings Bullet up to date with the scene; queries call it first.
  void Sync();
  bool RaycastWorld(const Ray& ray, WorldRaycastHit& hit) override;

  // The scene's Bullet world, made on first use.
  btDiscreteDynamicsWorld& DynamicsWorld(Scene& scene);
  btDiscreteDynamicsWorld* FindWorld(const Scene& scene) const;
  // The collider of a collision object of these worlds; `childIndex` picks
  // the child of a body's compound (from a contact or ray hit), -1 the body's first collider.
  static Collider* ColliderOf(const btCollisionObject& object, int childIndex = -1);

  Vector3 Gravity() const { return _settings.gravity; }
  void SetGravity(Vector3 gravity);
  const LayerCollisionMatrix& Layers() const { return _settings.layers; }
  // Takes effect for every object at the next step or query.
  void SetLayerCollision(int a, int b, bool collide);

  // Bookkeeping of the components.
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Joint& joint) { _joints.push_back(&joint); }
  void Unregister(Joint& joint);
  // Takes down every joint on or connected to `body`; they are built again when it returns.
  void ReleaseJoints(const Rigidbody& body);
  // Applies a body's kinematic flag, mass and gravity to Bullet at once.
  void ApplyKind(Rigidbody& body);
  // Removes a collider's shape and collision object (it is rebuilt at the next sync).
  void DestroyShape(Collider& collider);

 private:
  struct World;
  World& WorldFor(Scene& scene);
  void AddObject(World& world);
  void RemoveObject(World& world);
  void Rebuild(Collider& c, Rigidbody* body);
  void SyncBody(Rigidbody& body);
  void SyncCollider(Collider& c);
  void BuildJoint(Joint& joint);
  void TakeDown(Joint& joint);
  // The first collision pass of every world that has had none.
  void WarmUp();
  void WriteBack();
  void UpdateTriggers();
  void UpdateTrigger(Collider& trigger);
  // Into _found, in creation order: the colliders that truly touch `trigger` now.
  void FindTouching(Collider& trigger);
  void LeaveAll(Collider& collider);
  void ReAdd(Rigidbody& body);

  Physics3DSettings _settings;
  bool _layersChanged = false;
  std::vector<std::unique_ptr<World>> _worlds;
  std::vector<Rigidbody*> _rigidbodies;  // parents before children
  std::vector<Collider*> _colliders;
  std::vector<Collider*> _triggers;
  std::vector<Joint*> _joints;
  // Scratch lists of the trigger update, kept to spare the heap.
  std::vector<Collider*> _found;
  std::vector<Collider*> _before;
};

}  // namespace engine
