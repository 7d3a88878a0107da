// The error lines of the state machine, kept out of the template.
#include "framework/state_machine.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace GameSystem::detail {

namespace {
std::string ReadableName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so the pointer must release it with free,
  // never delete.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   &std::free);
  // The text is copied into the returned string before the buffer is freed. If demangling fails,
  // the raw type name still identifies the enumeration.
  return status == 0 && name ? name.get() : type.name();
}
}  // namespace

// The value arrives widened to 64 bits, so this one function serves every enumeration type.
void ThrowMissingState(const std::type_info& enumType, std::int64_t value) {
  throw std::out_of_range(fmt::format("StateMachine<{}>: missing key {}: no state was added for this value",
                                      ReadableName(enumType), value));
}

void ThrowDuplicateState(const std::type_info& enumType, std::int64_t value) {
  throw std::invalid_argument(fmt::format(
      "StateMachine<{}>: duplicate key {}: a state was already added for this value", ReadableName(enumType), value));
}

}  // namespace GameSystem::detail
