#pragma once
// An engine module that takes part in the frame (tweens, physics, canvases,
// rendering, sound). The app calls every subsystem at each phase in the
// order their types declare, whichever of them game code happened to use
// first.

namespace engine {

class Scene;

// Where a subsystem runs in every phase of the frame, first to last. Subsystems of one place run in the order
// they were added.
enum class FrameOrder {
  Content,
  Platform,
  Physics2D,
  Physics3D,
  Tweens,  // before sound: a tween's callback may start a sound, which then begins in the same frame
  Sound,
  CameraRig,
  Events,
  Canvases,
  Fonts,
  RenderAssets,
  Rendering,
  AboveTheEngine,  // the subsystems of the layers above the engine, which take no part in the frame's phases
};

class Subsystem {
 public:
  // Each subsystem type declares its place, e.g. `static constexpr FrameOrder kFrameOrder = FrameOrder::Tweens;`.
  static constexpr FrameOrder kFrameOrder = FrameOrder::AboveTheEngine;

  virtual ~Subsystem() = default;
  virtual void FixedStep(float /*fixedDeltaTime*/) {}  // after the FixedUpdates of one step
  virtual void AfterUpdate() {}                        // after Updates and scheduled work: tweens
  virtual void AfterLateUpdate() {}                    // after LateUpdates: canvases, drawing
  virtual void EndOfFrame() {}                         // after destroyed objects are gone
  virtual void BeforeSceneUnload(Scene& /*scene*/) {}
};

}  // namespace engine
