#pragma once

#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// Every settings menu of ours, built in one place: the title line, a note,
// undo/redo and the A/B slots, choices (languages, window sizes and whatever
// a product adds), a place for the product's own items, and the info section
// with the latency and the maker's addresses. The kit fills in a default
// Content; a product changes or adds to it through its header's hook.
namespace zo::gui::settingsMenu
{
// The window sizes offered, in per cent.
inline constexpr int windowSizes[] = { 100, 125, 150, 200 };

// True when the editor's scale is this size (within 0.04, so a size
// dragged near it still counts).
bool isCurrentSize (float scale, int percent) noexcept;

// "<latency>: 0 <samples>", with "  (0.00 ms)" when the rate is known.
juce::String latencyText (const juce::String& latencyWord, const juce::String& samplesWord, int latencySamples,
                          double sampleRate);

// The web site (shown without its scheme, a globe beside it) and the
// support address ("<label>: address", an envelope beside it); choosing one
// opens it in the browser or the mail program.
juce::PopupMenu::Item webSiteItem (const juce::String& address, juce::Colour iconColour);
juce::PopupMenu::Item supportItem (const juce::String& label, const juce::String& email, juce::Colour iconColour);

// One choice among named items (a language, a window size, an engine).
struct Choice
{
    juce::String title;
    juce::StringArray items;
    int current = -1; // the ticked item, -1 for none
    // Shown beside a submenu; empty shows the current item's name.
    juce::String value;
    std::function<void (int index)> choose;
    // Item ids, index for index; empty leaves the items without ids.
    std::vector<int> itemIds;
};

struct History
{
    juce::String undo { "undo" }, redo { "redo" }, slotA { "slot a" }, slotB { "slot b" };
    bool canUndo = false, canRedo = false;
    int activeSlot = 0;
    std::function<void (bool redo)> undoOrRedo;
    std::function<void (int slot)> chooseSlot;
};

struct Content
{
    juce::String title;
    juce::String note; // a greyed line under the title (empty: none)
    int noteItemId = 0;
    bool showHistory = false;
    History history;
    std::vector<Choice> choices;
    // Choices as sections of items under a header, or as submenus that show
    // the current item's name beside them.
    bool choicesAsSubmenus = false;
    juce::LookAndFeel* submenuLookAndFeel = nullptr;
    // The product's own items, in a group of their own before the info section.
    std::function<void (juce::PopupMenu&)> addProductItems;
    juce::String infoTitle { "info" };
    juce::String latencyLine;
    juce::String webSite, supportLabel { "support" }, supportEmail;
    juce::Colour iconColour;
    int latencyItemId = 0, webSiteItemId = 0, supportItemId = 0;
};

// Fills menu from content (the menu keeps its own look and feel).
void build (juce::PopupMenu& menu, const Content& content);
} // namespace zo::gui::settingsMenu
