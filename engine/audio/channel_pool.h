#pragma once
// Which output channel a new sound gets. A free channel is reused in the
// order channels became free (the longest-free first), one that holds the
// same clip before any other, since a device channel that already holds a
// clip starts it again without taking up anything new; when none is free the
// oldest non-looping sound gives up its channel. Loops are never cut: they
// stop only when asked to. A channel holds the clip it played last, or the
// one it was given by Share as a scene readied its clips.
#include <cstdint>
#include <vector>

namespace engine {

using VoiceId = std::uint32_t;  // 0: no voice

class ChannelPool {
 public:
  explicit ChannelPool(int count) : _channels(static_cast<std::size_t>(count)) {}

  struct Claim {
    int channel = -1;        // -1: every channel holds a loop
    VoiceId stolenFrom = 0;  // the voice that lost this channel, if any
  };
  // `clip` names what the voice plays (0: nothing to prefer).
  Claim Acquire(VoiceId voice, bool loop, std::uint64_t clip = 0);
  void Release(int channel);
  // Has `clip` hold `count` channels, so that as many of its sounds can start
  // at once without the device taking up anything new. It takes free ones:
  // those that hold no clip first, then those of the clip that holds the
  // most, as long as that clip holds more than `count`. Returns the channels
  // it took, which the output then readies.
  std::vector<int> Share(std::uint64_t clip, int count);

  int Count() const { return static_cast<int>(_channels.size()); }

 private:
  struct Channel {
    VoiceId voice = 0;
    bool loop = false;
    std::uint64_t since = 0;  // when it was last claimed (busy) or released (free), on the pool's own count
    std::uint64_t clip = 0;   // what it played last
  };

  std::vector<Channel> _channels;
  std::uint64_t _tick = 0;
};

}  // namespace engine
