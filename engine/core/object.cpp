/*
 * Gives each new or copied object the next id, counting from 1, and its own life token.
 */
#include "engine/core/object.h"

namespace engine {

namespace {
std::uint64_t NextInstanceId() {
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace

Object::Object() : _instanceId(NextInstanceId()), _life(new LifeToken) {}
Object::Object(std::string name) : _name(std::move(name)), _instanceId(NextInstanceId()), _life(new LifeToken) {}
Object::Object(const Object& other) : _name(other._name), _instanceId(NextInstanceId()), _life(new LifeToken) {}

// The flag is cleared before the object's reference is released, because that release may delete
// the token.
Object::~Object() {
  _life->alive = false;
  _life->Release();
}

}  // namespace engine
