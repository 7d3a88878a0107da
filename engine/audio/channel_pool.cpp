#include "engine/audio/channel_pool.h"

namespace engine {

ChannelPool::Claim ChannelPool::Acquire(VoiceId voice, bool loop, std::uint64_t clip) {
  Channel* freeChannel = nullptr;
  Channel* freeWithClip = nullptr;
  Channel* oldestShort = nullptr;
  for (auto& c : _channels) {
    if (c.voice == 0) {
      if (!freeChannel || c.since < freeChannel->since) freeChannel = &c;
      if (clip != 0 && c.clip == clip && (!freeWithClip || c.since < freeWithClip->since)) freeWithClip = &c;
    } else if (!c.loop && (!oldestShort || c.since < oldestShort->since)) {
      oldestShort = &c;
    }
  }
  Channel* chosen = freeWithClip ? freeWithClip : freeChannel ? freeChannel : oldestShort;
  if (!chosen) return {};
  const Claim claim{static_cast<int>(chosen - _channels.data()), chosen->voice};
  *chosen = {voice, loop, ++_tick, clip};
  return claim;
}

void ChannelPool::Release(int channel) {
  Channel& c = _channels[static_cast<std::size_t>(channel)];
  c = {0, false, ++_tick, c.clip};
}

}  // namespace engine
