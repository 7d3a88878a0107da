#pragma once
// An engine module that takes part in the frame (tweens, physics, canvases,
// rendering, sound). The app calls every subsystem at each phase, in the
// order they were added.

namespace engine {

class Scene;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void FixedStep(float /*fixedDeltaTime*/) {}  // after the FixedUpdates of one step
  virtual void AfterUpdate() {}                        // after Updates and scheduled work: tweens
  virtual void AfterLateUpdate() {}                    // after LateUpdates: canvases, drawing
  virtual void EndOfFrame() {}                         // after destroyed objects are gone
  virtual void BeforeSceneUnload(Scene& /*scene*/) {}
};

}  // namespace engine
