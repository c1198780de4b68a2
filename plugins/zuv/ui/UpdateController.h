#pragma once

#include <functional>
#include <memory>

#include "plugins/zuv/update/Check.h"

namespace zo::plugins::zuv::ui
{
// What the editor does with the update check: remembers a newer release
// (from this check or an earlier one), lights the settings button's dot
// unless the user asked never to be told, and, when the user asked for a
// check, shows its answer in the prompt. The editor draws; this decides.
class UpdateController
{
public:
    struct Hooks
    {
        std::function<void (bool)> setBadge;                         // the settings button's dot, on or off
        std::function<void (int, const update::Release&)> showPanel; // an UpdatePanel mode and its release
        std::function<bool()> isPanelVisible;
        std::function<void()> settingNotSaved; // "do not ask again" could not be stored
    };

    // Starts the check when it is due (at most once a day).
    UpdateController (const juce::File& productFolder, const juce::String& version, bool standalone, Hooks hooks);
    ~UpdateController();

    // A check's answer (the check calls this; tests too).
    void onResult (update::Outcome outcome, const update::Release& release);
    // "Check for updates": the prompt says it is looking, then what it found.
    void checkNow();
    // The prompt's "do not ask again".
    void setDontAsk (bool dontAsk);

    bool isAvailable() const noexcept { return available; }
    bool dontAsk() const;
    const update::Release& pending() const noexcept { return pendingRelease; }
    update::Check& getCheck() noexcept { return *check; }

private:
    juce::File folder;
    Hooks hooks;
    std::unique_ptr<update::Check> check;
    update::Release pendingRelease;
    bool available = false;
    bool panelRequested = false;

    void setBadge (bool on);
};
} // namespace zo::plugins::zuv::ui
