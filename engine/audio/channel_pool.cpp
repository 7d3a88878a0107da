/*
 * Hands out channels by scanning the whole pool. Acquire and Release both stamp the channel from
 * one rising count, so the smallest stamp marks the longest free or the longest playing; Share
 * only relabels free channels and leaves their stamps alone.
 */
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
  // Taken before the overwrite below, which would lose the old voice's id; that id is 0 when the
  // channel was free.
  const Claim claim{static_cast<int>(chosen - _channels.data()), chosen->voice};
  *chosen = {voice, loop, ++_tick, clip};
  return claim;
}

void ChannelPool::Release(int channel) {
  Channel& c = _channels[static_cast<std::size_t>(channel)];
  c = {0, false, ++_tick, c.clip};
}

std::vector<int> ChannelPool::Share(std::uint64_t clip, int count) {
  auto held = [&](std::uint64_t c) {
    int n = 0;
    for (const auto& channel : _channels) n += channel.clip == c;
    return n;
  };
  std::vector<int> given;
  for (int left = count - held(clip); left > 0; --left) {
    Channel* taken = nullptr;
    int takenHolds = 0;
    for (auto& c : _channels) {
      if (c.voice != 0 || c.clip == clip) continue;
      // An empty channel counts as one more than any clip can hold, so it is taken first: 33 in a
      // pool of 32.
      const int holds = c.clip == 0 ? static_cast<int>(_channels.size()) + 1 : held(c.clip);
      if (holds > takenHolds) {
        taken = &c;
        takenHolds = holds;
      }
    }
    // A clip keeps what it holds once the shares are even.
    if (!taken || (taken->clip != 0 && takenHolds <= count)) break;
    taken->clip = clip;
    given.push_back(static_cast<int>(taken - _channels.data()));
  }
  return given;
}

}  // namespace engine
