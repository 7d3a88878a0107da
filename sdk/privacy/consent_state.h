#pragma once
// The player's answer to a consent dialog, as the privacy store reads it back.
#include <cstdint>

namespace Tavrin::SDKManagement::Runtime {

enum class ConsentState : std::int32_t {
  Unknown = 0,   // no answer stored
  Refused = 1,   // the player refused
  Accepted = 2,  // the player accepted
};

}  // namespace Tavrin::SDKManagement::Runtime
