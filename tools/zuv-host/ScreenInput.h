#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zuvhost
{
// What a user's mouse and keyboard do, sent through the X server (XTEST),
// so they reach a plug-in's own embedded window the way real input does.
// Linux only; elsewhere available() is false.
namespace screen
{
bool available();
void rightClick (juce::Point<int> screenPosition);
void pressKey (const char* keyName); // an X key name: "Down", "Return", "Escape"
// The top-level windows that pop up over others (menus, tooltips), mapped now.
int popupWindowCount();
} // namespace screen
} // namespace zuvhost
