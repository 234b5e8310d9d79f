/*
 * Reads Caps, Num and Scroll Lock from the X server's named Xkb indicators, as bits 1, 2 and 4 in
 * kNames order. Without an X11 display it returns -1.
 */
#include "YOXLockKeys.h"

#include <QGuiApplication>

// X11 last: its macros clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

int YOXLockKeyState() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return -1;
    static const char* const kNames[] = {"Caps Lock", "Num Lock", "Scroll Lock"};
    static Atom atoms[3] = {};
    static Display* atomsFor = nullptr;
    // The atoms are cached for one display and looked up again when the display changes.
    if (atomsFor != display) {
        for (int i = 0; i < 3; ++i)
            atoms[i] = XInternAtom(display, kNames[i], False);
        atomsFor = display;
    }
    int state = 0;
    for (int i = 0; i < 3; ++i) {
        Bool on = False;
        // An atom of 0 or an indicator the server cannot report leaves its bit clear.
        if (atoms[i] != 0 &&
            XkbGetNamedIndicator(display, atoms[i], nullptr, &on, nullptr, nullptr) && on)
            state |= 1 << i;
    }
    return state;
}
