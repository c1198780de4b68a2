/*
 * Sends synthetic mouse and key events through the X server's XTEST extension and counts popup
 * windows, over one private display connection opened at first use and closed at exit. The other
 * calls use that connection without testing it, so available() has to be true first. Builds
 * without JUCE_LINUX get stubs that do nothing and report false or 0.
 */
#include "ScreenInput.h"

#if JUCE_LINUX
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#endif

namespace zuvhost::screen
{
#if JUCE_LINUX
namespace
{
// A connection of our own: JUCE's is busy with its event loop.
struct Connection
{
    Connection() : display (XOpenDisplay (nullptr)) { }
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
    Display* display;
};

Display* display()
{
    static Connection connection;
    return connection.display;
}
} // namespace

bool available()
{
    int event = 0, error = 0, major = 0, minor = 0;
    return display() != nullptr && XTestQueryExtension (display(), &event, &error, &major, &minor);
}

void rightClick (juce::Point<int> at)
{
    auto* d = display();
    XTestFakeMotionEvent (d, -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent (d, 3, True, CurrentTime);
    // The last argument is a delay in milliseconds before the event is sent, so the button stays
    // down for about 60 ms.
    XTestFakeButtonEvent (d, 3, False, 60);
    XFlush (d);
}

void pressKey (const char* keyName)
{
    auto* d = display();
    const auto code = XKeysymToKeycode (d, XStringToKeysym (keyName));
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, 30);
    XFlush (d);
}

int popupWindowCount()
{
    auto* d = display();
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) == 0)
        return 0;
    int popups = 0;
    // The query lists only the root's direct children; override_redirect marks windows the window
    // manager leaves alone, as menus and tooltips are.
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (d, children[i], &attributes) != 0 && attributes.map_state == IsViewable
            && attributes.override_redirect)
            ++popups;
    }
    if (children != nullptr)
        XFree (children);
    return popups;
}
#else
bool available()
{
    return false;
}
void rightClick (juce::Point<int>) { }
void pressKey (const char*) { }
int popupWindowCount()
{
    return 0;
}
#endif
} // namespace zuvhost::screen
