#pragma once
// Network reachability: whether the device can reach a network right now,
// and through what. The desktop form looks at the machine's interfaces; it
// can also be told to report offline for the first seconds of game time, so
// the start-up scene's wait for the network can be tried on a connected
// machine (--offline-for).
#include "engine/core/frame_clock.h"

namespace engine {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

class NetworkMonitor {
 public:
  virtual ~NetworkMonitor() = default;
  // Asked afresh on every call: nothing is cached.
  virtual NetworkReachability Reachability() const = 0;
};

// True when some interface other than loopback is up and holds an IPv4 or IPv6 address.
bool HasConnectedInterface();

class DesktopNetworkMonitor : public NetworkMonitor {
 public:
  // `clock` is the app's game clock; before `offlineForSeconds` of game
  // time have passed the device reports NotReachable whatever its interfaces say.
  explicit DesktopNetworkMonitor(const FrameClock& clock, float offlineForSeconds = 0);

  NetworkReachability Reachability() const override;

 private:
  const FrameClock& _clock;
  float _offlineForSeconds;
};

}  // namespace engine
