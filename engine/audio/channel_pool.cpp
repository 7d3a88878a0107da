#include "engine/audio/channel_pool.h"

namespace engine {

ChannelPool::Claim ChannelPool::Acquire(VoiceId voice, bool loop) {
  Channel* freeChannel = nullptr;
  Channel* oldestShort = nullptr;
  for (auto& c : _channels) {
    if (c.voice == 0) {
      if (!freeChannel || c.since < freeChannel->since) freeChannel = &c;
    } else if (!c.loop && (!oldestShort || c.since < oldestShort->since)) {
      oldestShort = &c;
    }
  }
  Channel* chosen = freeChannel ? freeChannel : oldestShort;
  if (!chosen) return {};
  const Claim claim{static_cast<int>(chosen - _channels.data()), chosen->voice};
  *chosen = {voice, loop, ++_tick};
  return claim;
}

void ChannelPool::Release(int channel) { _channels[static_cast<std::size_t>(channel)] = {0, false, ++_tick}; }

}  // namespace engine
