#pragma once
// The hardware address of the first network adapter, for scripts.

#include <string>

// "AA:BB:CC:DD:EE:FF" (uppercase hex byte pairs) of the first interface, in the system's
// order, that is not a loopback and has a non-zero hardware address; "" when there is none.
std::string YOXGetFirstMacAddress();
