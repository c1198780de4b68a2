/*
 * Keeps the newer release, if one is known, and decides when the badge and the prompt show it.
 * Results from the check arrive in onResult, whether the check was started by the constructor or
 * by checkNow. Only checkNow sets panelRequested, so a result from the automatic check changes the
 * badge but opens no prompt.
 */
#include "plugins/zuv/ui/UpdateController.h"

#include "core/DiagnosticLog.h"
#include "plugins/zuv/ui/UpdatePanel.h"

namespace zo::plugins::zuv::ui
{
UpdateController::UpdateController (const juce::File& productFolder, const juce::String& version, bool standalone,
                                    Hooks editorHooks)
    : folder (productFolder), hooks (std::move (editorHooks))
{
    check = std::make_unique<update::Check> (productFolder, version, standalone);
    // Set before startIfDue, so a result cannot arrive while there is no callback.
    check->onResult = [this] (update::Outcome outcome, const update::Release& release) { onResult (outcome, release); };
    // A newer release seen by an earlier check is still news.
    if (update::isNewer (check->getLastSeen(), version))
    {
        // Only the version is known here; the other fields keep their defaults until onResult
        // stores a full release.
        pendingRelease.version = check->getLastSeen();
        available = true;
        setBadge (! check->getDontAsk());
    }
    check->startIfDue (update::Check::nowSeconds());
}

UpdateController::~UpdateController() = default;

bool UpdateController::dontAsk() const
{
    return check->getDontAsk();
}

void UpdateController::setBadge (bool on)
{
    if (hooks.setBadge)
        hooks.setBadge (on);
}

// An outcome other than newerAvailable or upToDate leaves the pending release and badge as they
// were, so a failed check does not withdraw an earlier offer.
void UpdateController::onResult (update::Outcome outcome, const update::Release& release)
{
    if (outcome == update::Outcome::newerAvailable)
    {
        // The address passed the feed's checks (the maker's site, plain characters).
        core::DiagnosticLog::instance().log ("update: ZUV %s offered, %s %s (%lld bytes, SHA-256 %s)",
                                             release.version.toRawUTF8(),
                                             release.download.address.isNotEmpty() ? "download" : "page",
                                             release.addressToOpen().toRawUTF8(), (long long) release.download.size,
                                             release.download.sha256.isEmpty() ? "unknown" : release.download.sha256.toRawUTF8());
        pendingRelease = release;
        available = true;
        setBadge (! check->getDontAsk());
    }
    else if (outcome == update::Outcome::upToDate)
    {
        pendingRelease = {};
        available = false;
        setBadge (false);
    }

    if (panelRequested)
    {
        // One request gets one answer. If the user closed the prompt meanwhile, the request is
        // spent and the prompt stays closed.
        panelRequested = false;
        if (hooks.isPanelVisible && hooks.isPanelVisible() && hooks.showPanel)
            hooks.showPanel (outcome == update::Outcome::newerAvailable ? UpdatePanel::available
                                 : outcome == update::Outcome::upToDate ? UpdatePanel::upToDate
                                                                        : UpdatePanel::noConnection,
                             release);
    }
}

void UpdateController::checkNow()
{
    // Set before start, so that the answer finds the request.
    panelRequested = true;
    if (hooks.showPanel)
        hooks.showPanel (UpdatePanel::looking, {});
    check->start();
}

void UpdateController::setDontAsk (bool dontAsk)
{
    // Without a per-user folder nothing can be stored, and nothing is said.
    if (! check->setDontAsk (dontAsk) && folder != juce::File() && hooks.settingNotSaved)
        hooks.settingNotSaved();
    // The badge follows the new choice even when storing it failed.
    setBadge (available && ! dontAsk);
}
} // namespace zo::plugins::zuv::ui
