/*
 * Shows factory and user presets in one list, with a bottom row for saving, deleting, questions
 * and failure notices. The rows live in names, factory presets first, and factoryCount marks where
 * the user's begin; refresh rebuilds both from the preset manager. Saving over a user preset or
 * deleting one first goes through ask, which parks the action in pending and pendingName until
 * confirm or cancel. Outcomes end in tell or clearMessage, and showBottomRow derives what is
 * visible from the pending question and the message text, so it has to run after either changes.
 * Clicking a row loads it and, on success, closes the panel.
 */
#include "gui/PresetPanel.h"

#include "gui/Typography.h"

#include <utility>

namespace zo::gui
{
PresetPanel::PresetPanel (core::PresetManager& manager, Theme t) : presets (manager), theme (std::move (t))
{
    list.setModel (this);
    list.setRowHeight (24);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setOutlineThickness (0);
    nameField.setMultiLine (false);
    nameField.setJustification (juce::Justification::centredLeft);
    nameField.setFont (textFont (13.0f));
    nameField.setTextToShowWhenEmpty ("Preset-Name...", theme.textDim);
    nameField.onReturnKey = [this] { saveTypedName(); };
    saveButton.onClick = [this] { saveTypedName(); };
    deleteButton.onClick = [this] { deleteSelected(); };
    confirmButton.onClick = [this] { confirm(); };
    cancelButton.onClick = [this] { cancel(); };
    message.setJustificationType (juce::Justification::centredLeft);
    message.setMinimumHorizontalScale (0.7f);
    message.setColour (juce::Label::textColourId, theme.text);
    message.setInterceptsMouseClicks (false, false);
    // Lets the panel itself take the focus in ask, so that keyPressed receives the answer.
    setWantsKeyboardFocus (true);
    addAndMakeVisible (list);
    addAndMakeVisible (nameField);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (deleteButton);
    addChildComponent (message);
    addChildComponent (confirmButton);
    addChildComponent (cancelButton);
}

PresetPanel::~PresetPanel()
{
    // The list holds a plain pointer to this panel as its model; clearing it keeps the list from
    // calling a panel that is being destroyed.
    list.setModel (nullptr);
}

void PresetPanel::setSkin (std::unique_ptr<PresetListSkin> newSkin)
{
    // A null skin is allowed and brings back the built-in look. The texts and fonts are applied
    // before the layout and the repaint.
    skin = std::move (newSkin);
    applyTexts();
    resized();
    repaint();
}

void PresetPanel::applyTexts()
{
    if (skin != nullptr)
    {
        list.setRowHeight (juce::jmax (1, skin->rowHeight));
        nameField.setFont (skin->font);
        // setFont affects only text entered later, so what is already in the field has to be
        // restyled separately.
        nameField.applyFontToAllText (skin->font);
        nameField.setTextToShowWhenEmpty (skin->placeholderText, skin->placeholderColour);
        saveButton.setButtonText (skin->saveText);
        deleteButton.setButtonText (skin->deleteText);
        message.setFont (skin->font);
    }
    else
    {
        list.setRowHeight (24);
        nameField.setFont (textFont (13.0f));
        nameField.applyFontToAllText (textFont (13.0f));
        nameField.setTextToShowWhenEmpty ("Preset-Name...", theme.textDim);
        saveButton.setButtonText ("Save");
        deleteButton.setButtonText ("Delete");
        message.setFont (textFont (13.0f));
    }
    confirmButton.setButtonText (texts().confirm);
    cancelButton.setButtonText (texts().cancel);
}

void PresetPanel::refresh()
{
    names = presets.factoryPresetNames();
    // Taken before the user's names are appended. With 3 factory and 2 user presets, rows 0 to 2
    // are factory and 3 to 4 are the user's.
    factoryCount = names.size();
    names.addArray (presets.userPresetNames());
    list.updateContent();
    // Covers names that changed while the number of rows did not.
    list.repaint();
}

void PresetPanel::visibilityChanged()
{
    // Presets may have changed while the panel was hidden, so showing it reads them again. Hiding
    // it drops an open question, which therefore cannot be answered later.
    if (isVisible())
        refresh();
    else
        clearMessage();
}

void PresetPanel::saveTypedName()
{
    const auto typed = nameField.getText().trim();
    // An open question blocks a second save, which would overwrite the pending action.
    if (typed.isEmpty() || isAsking())
        return;
    // The checks below use the name as it would be stored, not as typed. An empty result means
    // nothing usable was left, so the message quotes the typed text instead. Factory names are
    // refused outright, and only an existing user preset leads to the replace question.
    const auto stored = core::PresetManager::storedName (typed);
    if (stored.isEmpty())
        tell (texts().unusableName, typed);
    else if (presets.isTakenByFactory (stored))
        tell (texts().factoryName, stored);
    else if (presets.userPresetExists (stored))
        ask (Question::replace, stored);
    else
        save (stored);
}

void PresetPanel::deleteSelected()
{
    const int row = list.getSelectedRow();
    // No selection is row -1, which this range check rejects.
    if (! juce::isPositiveAndBelow (row, names.size()) || isAsking())
        return;
    // A copy, because remove ends in refresh, which replaces names.
    const auto name = names[row];
    if (! isUserRow (row))
        return;
    if (presets.userPresetExists (name))
        ask (Question::remove, name);
    else
        remove (name); // gone already: nothing to ask about
}

void PresetPanel::save (const juce::String& name)
{
    const bool saved = presets.savePreset (name);
    if (saved)
        clearMessage();
    else
    {
        // Read straight after the failed save, before another call on the manager can change it.
        const auto failure = presets.getLastFailure();
        tell (failure == core::PresetManager::Failure::unusableName      ? texts().unusableName
                  : failure == core::PresetManager::Failure::factoryName ? texts().factoryName
                                                                         : texts().saveFailed,
              name);
    }
    // Runs after a failure too, and before the selection below, which needs the new row numbers.
    // That search starts at factoryCount, so it can only land on a user preset.
    refresh();
    // The preset just saved is the selected row, so Delete means it.
    if (saved)
        for (int row = factoryCount; row < names.size(); ++row)
            if (names[row] == name)
                list.selectRow (row);
}

void PresetPanel::remove (const juce::String& name)
{
    if (presets.deleteUserPreset (name))
        clearMessage();
    else
        tell (texts().deleteFailed, name);
    refresh();
}

void PresetPanel::ask (Question question, const juce::String& name)
{
    // Stops the countdown of an earlier notice, whose place the question now takes.
    stopTimer();
    pending = question;
    pendingName = name;
    message.setText ((question == Question::replace ? texts().replaceQuestion : texts().deleteQuestion).replace ("%s", name),
                     juce::dontSendNotification);
    showBottomRow();
    // Return and Escape answer the question.
    if (isShowing())
        grabKeyboardFocus();
}

void PresetPanel::confirm()
{
    if (! isAsking())
        return;
    // Moves the question out before acting on it. save and remove call clearMessage or tell, which
    // both empty pendingName, so passing the member itself would lose the name halfway through.
    const auto question = std::exchange (pending, Question::none);
    const auto name = std::exchange (pendingName, {});
    message.setVisible (false);
    if (question == Question::replace)
        save (name);
    else
        remove (name);
    showBottomRow();
}

void PresetPanel::cancel()
{
    // Does nothing without a question, so a failure notice stays up until its timer ends or
    // something else clears it.
    if (! isAsking())
        return;
    clearMessage();
    if (nameField.isShowing())
        nameField.grabKeyboardFocus();
}

void PresetPanel::tell (const juce::String& text, const juce::String& name)
{
    // A notice replaces an open question, dropping its action. The text is set before
    // showBottomRow, which shows the message only if it is not empty.
    pending = Question::none;
    pendingName.clear();
    message.setText (text.replace ("%s", name), juce::dontSendNotification);
    showBottomRow();
    // Six seconds; a new notice restarts the countdown.
    startTimer (6000);
}

void PresetPanel::clearMessage()
{
    // Returns the bottom row to its idle state, whether a question or a notice was showing. The
    // name field keeps what was typed.
    stopTimer();
    pending = Question::none;
    pendingName.clear();
    message.setText ({}, juce::dontSendNotification);
    showBottomRow();
}

void PresetPanel::timerCallback()
{
    // A question waits for its answer however long that takes; only notices expire. The timer is
    // stopped either way, so it fires once per notice.
    if (! isAsking())
        clearMessage();
    stopTimer();
}

void PresetPanel::showBottomRow()
{
    // There are three states. Idle shows the name field with Save and Delete; a notice hides the
    // name field but leaves both buttons; a question shows the message with confirm and cancel
    // instead.
    const bool asking = isAsking();
    const bool showing = asking || message.getText().isNotEmpty();
    message.setVisible (showing);
    nameField.setVisible (! showing);
    saveButton.setVisible (! asking);
    deleteButton.setVisible (! asking);
    confirmButton.setVisible (asking);
    cancelButton.setVisible (asking);
}

bool PresetPanel::keyPressed (const juce::KeyPress& key)
{
    // Without a question keys pass on to the parent. During one they are all consumed, so a stray
    // key triggers nothing elsewhere.
    if (! isAsking())
        return false;
    if (key == juce::KeyPress::returnKey)
        confirm();
    else if (key == juce::KeyPress::escapeKey)
        cancel();
    return true;
}

void PresetPanel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    // Choosing a row counts as declining an open question.
    cancel();
    if (juce::isPositiveAndBelow (row, names.size()))
    {
        const auto& name = names[row];
        // A preset that cannot be loaded says why, and the list stays open.
        if (! (isUserRow (row) ? presets.loadUserPreset (name) : presets.loadPreset (name)))
        {
            // tell comes before refresh because name refers into names, which refresh rebuilds.
            tell (loadFailureText(), name);
            refresh();
            return;
        }
    }
    if (onClose)
        onClose();
}

const juce::String& PresetPanel::loadFailureText() const
{
    // Valid only right after a failed load. Failures other than a missing or too large file are
    // reported as damaged.
    const auto failure = presets.getLastFailure();
    if (failure == core::PresetManager::Failure::missingFile)
        return texts().loadMissing;
    if (failure == core::PresetManager::Failure::tooLarge)
        return texts().loadTooLarge;
    return texts().loadDamaged;
}

void PresetPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A list can ask for a row that has just gone, so the index is checked before use.
    if (! juce::isPositiveAndBelow (row, names.size()))
        return;
    const auto& name = names[row];
    const bool factory = ! isUserRow (row);
    // A skin without paintRow falls through to the built-in drawing. The factory flag passed to
    // isCurrentPreset tells apart a factory and a user preset of the same name.
    if (skin != nullptr && skin->paintRow)
    {
        // Before any preset is loaded the values are the defaults: the "Default" row.
        const bool current =
            presets.getCurrentPresetName().isEmpty() ? factory && name == "Default" : presets.isCurrentPreset (name, factory);
        skin->paintRow (g, name, factory, selected, current, width, height);
        return;
    }
    if (selected)
    {
        g.setColour (theme.accentSoft);
        g.fillRoundedRectangle (0.0f, 1.0f, (float) width, (float) height - 2.0f, theme.radiusSmall);
    }
    g.setFont (textFont (13.0f));
    g.setColour (factory ? theme.textSoft : theme.text);
    g.drawText (name, 10, 0, width - 20, height, juce::Justification::centredLeft, true);
    if (factory)
    {
        g.setFont (labelFont (9.0f).withExtraKerningFactor (0.02f));
        g.setColour (theme.textDim);
        g.drawText ("FACTORY", 0, 0, width - 10, height, juce::Justification::centredRight, false);
    }
}

void PresetPanel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    if (skin != nullptr && skin->paintBackground)
    {
        skin->paintBackground (g, bounds);
        return;
    }
    // Painted back to front: a shadow 2 px lower, the panel over it, then the outline. The alpha
    // 0x59 is 89 of 255, about 35 %, and replaces whatever alpha the theme colour has.
    g.setColour (theme.shadowColour.withAlpha ((juce::uint8) 0x59));
    g.fillRoundedRectangle (bounds.translated (0.0f, 2.0f), theme.radiusPreset);
    g.setColour (theme.panelFill);
    g.fillRoundedRectangle (bounds, theme.radiusPreset);
    g.setColour (theme.hairline);
    g.drawRoundedRectangle (bounds.reduced (0.5f), theme.radiusPreset, 1.0f);
}

void PresetPanel::resized()
{
    // The bottom row is filled from the right, and each width is capped by what remains, so no
    // size goes negative. With W 224, b 60 and m 8, Delete starts at 172, Save at 106 and the name
    // field gets 92 px, ending 6 px before Save. In a narrow panel the name field shrinks first,
    // then Save, then Delete; in a low one the list gives way before the bottom row.
    const int m = margin(), h = bottomRowHeight(), b = buttonWidth();
    const int W = juce::jmax (0, getWidth() - 2 * m);
    const int H = juce::jmax (0, getHeight() - 2 * m);
    const int r = juce::jmin (H, h);
    const int L = H - r;
    list.setBounds (m, m, W, L - juce::jmin (L, 6));

    int remaining = W;
    const int w1 = juce::jmin (remaining, b);
    deleteButton.setBounds (m + W - w1, m + L, w1, r);
    remaining -= w1;
    const int gap1 = juce::jmin (remaining, 6);
    remaining -= gap1;
    const int w2 = juce::jmin (remaining, b);
    saveButton.setBounds (m + remaining - w2, m + L, w2, r);
    remaining -= w2;
    const int gap2 = juce::jmin (remaining, 6);
    remaining -= gap2;
    nameField.setBounds (m, m + L, remaining, r);
    // The question or a failure takes the name field's place; its answers the buttons'.
    message.setBounds (nameField.getBounds());
    confirmButton.setBounds (saveButton.getBounds());
    cancelButton.setBounds (deleteButton.getBounds());
}
} // namespace zo::gui
