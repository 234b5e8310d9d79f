/*
 * Scans the link-layer (AF_PACKET) entries from getifaddrs and formats the first usable hardware
 * address as colon-separated hex.
 */
#include "services/YOXMacAddress.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdio>

std::string YOXGetFirstMacAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    std::string mac;
    // The loop stops as soon as mac holds text, so later interfaces are skipped. The list is freed
    // on every path past getifaddrs.
    for (const ifaddrs* it = list; it && mac.empty(); it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET) continue;
        if (it->ifa_flags & IFF_LOOPBACK) continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
        // Lengths beyond the size of sll_addr are skipped, so the byte loops stay inside it.
        if (ll->sll_halen == 0 || ll->sll_halen > sizeof ll->sll_addr) continue;
        bool zero = true;
        for (int i = 0; i < ll->sll_halen; ++i)
            zero = zero && ll->sll_addr[i] == 0;
        if (zero) continue;
        for (int i = 0; i < ll->sll_halen; ++i) {
            char pair[8];
            std::snprintf(pair, sizeof pair, i ? ":%02X" : "%02X", ll->sll_addr[i]);
            mac += pair;
        }
    }
    freeifaddrs(list);
    return mac;
}
