#pragma once
// The keyboard's lock states for the status bar's indicators.

enum : int { kLockCaps = 1, kLockNum = 2, kLockScroll = 4 };

// The lock keys that are on (kLock* bits), or -1 when the display server does not tell.
int YOXLockKeyState();
