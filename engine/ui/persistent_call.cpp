/*
 * Keeps the process-wide list of methods scene files may call by name, and describes
 * PersistentCall's fields to the type registry. Add replaces an entry only when name, argument
 * kind and type check all match.
 */
#include "engine/ui/persistent_call.h"

#include <vector>

#include "engine/content/type_registry.h"

namespace engine {

namespace {

std::vector<CallableMethods::Method>& Table() {
  // Built on first use, so registrations made during static initialization work in any order.
  static std::vector<CallableMethods::Method> table;
  return table;
}

}  // namespace

void CallableMethods::Add(Method method) {
  for (Method& m : Table())
    if (m.name == method.name && m.argument == method.argument && m.accepts == method.accepts) {
      m = std::move(method);
      return;
    }
  Table().push_back(std::move(method));
}

const CallableMethods::Method* CallableMethods::Find(const Component& target, std::string_view name) {
  // The earliest matching registration wins. The result points into the vector, so a later Add may
  // invalidate it.
  for (const Method& m : Table())
    if (m.name == name && m.accepts(target)) return &m;
  return nullptr;
}

void PersistentCall::Register(TypeRegistry& types) {
  types.Struct<PersistentCall>("PersistentCall")
      .Field("target", &PersistentCall::target)
      .Field("method", &PersistentCall::method)
      .Field("intArgument", &PersistentCall::intArgument)
      .Field("floatArgument", &PersistentCall::floatArgument)
      .Field("stringArgument", &PersistentCall::stringArgument)
      .Field("boolArgument", &PersistentCall::boolArgument)
      .Field("dynamic", &PersistentCall::dynamic);
}

}  // namespace engine
