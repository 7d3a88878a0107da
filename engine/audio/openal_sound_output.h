#pragma once
// The product sound output: OpenAL Soft on the system's default device (its
// null output when ALSOFT_DRIVERS=null, as headless runs set it).
#include <memory>

#include "engine/audio/sound_output.h"

namespace engine {

// Opens the default device with up to `channels` sources. Returns null, after
// one warning in the log, when no device or context can be had: the player
// then keeps time silently.
std::unique_ptr<SoundOutput> OpenOpenAlOutput(int channels);

}  // namespace engine
