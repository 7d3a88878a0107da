#pragma once
// The base of everything that lives in a scene (game objects and components):
// a name and a life token that handles watch, so a reference kept across
// frames can tell that its object is gone.
#include <cstdint>
#include <string>

namespace engine {

// Shared between an object and every handle to it. Non-atomic on purpose:
// everything in a scene runs on the main thread.
struct LifeToken {
  bool alive = true;
  int refs = 1;
  void Retain() { ++refs; }
  void Release() {
    if (--refs == 0) delete this;
  }
};

class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  std::uint64_t InstanceId() const { return _instanceId; }
  LifeToken* Life() const { return _life; }
  // False once the object has been destroyed (at the end of the frame that asked for it).
  bool IsAlive() const { return _life->alive; }

 protected:
  Object();
  explicit Object(std::string name);
  // A copy is a new object: a new identity and token, the same name.
  Object(const Object& other);

 private:
  friend class Scene;
  void MarkDead() { _life->alive = false; }

  std::string _name;
  std::uint64_t _instanceId;
  LifeToken* _life;
};

}  // namespace engine
