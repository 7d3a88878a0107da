/*
 * Judges the network from the interface list alone, sending nothing: the monitor checks game time
 * first and scans the interfaces only once the offline span is over.
 */
#include "engine/platform/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace engine {

bool HasConnectedInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool connected = false;
  for (const ifaddrs* entry = list; entry && !connected; entry = entry->ifa_next) {
    // An entry may come without an address, so the null test must precede the read of sa_family.
    if (!entry->ifa_addr || (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    const int family = entry->ifa_addr->sa_family;
    connected = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return connected;
}

DesktopNetworkMonitor::DesktopNetworkMonitor(const FrameClock& clock, float offlineForSeconds)
    : _clock(clock), _offlineForSeconds(offlineForSeconds) {}

NetworkReachability DesktopNetworkMonitor::Reachability() const {
  // With a span of 2, a clock at 1.5 gives NotReachable and one at 2.0 scans.
  if (_clock.time < static_cast<double>(_offlineForSeconds)) return NetworkReachability::NotReachable;
  // A desktop has no carrier network: any working interface counts as a local area network.
  return HasConnectedInterface() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                 : NetworkReachability::NotReachable;
}

}  // namespace engine
