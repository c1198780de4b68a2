#include "gui/PresetPanel.h"

#include "gui/Typography.h"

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
    addAndMakeVisible (list);
    addAndMakeVisible (nameField);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (deleteButton);
}

PresetPanel::~PresetPanel()
{
    list.setModel (nullptr);
}

void PresetPanel::setSkin (std::unique_ptr<PresetListSkin> newSkin)
{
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
        nameField.applyFontToAllText (skin->font);
        nameField.setTextToShowWhenEmpty (skin->placeholderText, skin->placeholderColour);
        saveButton.setButtonText (skin->saveText);
        deleteButton.setButtonText (skin->deleteText);
    }
    else
    {
        list.setRowHeight (24);
        nameField.setFont (textFont (13.0f));
        nameField.applyFontToAllText (textFont (13.0f));
        nameField.setTextToShowWhenEmpty ("Preset-Name...", theme.textDim);
        saveButton.setButtonText ("Save");
        deleteButton.setButtonText ("Delete");
    }
}

void PresetPanel::refresh()
{
    names = presets.factoryPresetNames();
    names.addArray (presets.userPresetNames());
    list.updateContent();
    list.repaint();
}

void PresetPanel::visibilityChanged()
{
    if (isVisible())
        refresh();
}

void PresetPanel::saveTypedName()
{
    const auto name = nameField.getText().trim();
    if (name.isEmpty())
        return;
    presets.savePreset (name);
    refresh();
}

void PresetPanel::deleteSelected()
{
    const int row = list.getSelectedRow();
    if (! juce::isPositiveAndBelow (row, names.size()))
        return;
    presets.deletePreset (names[row]);
    refresh();
}

void PresetPanel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (juce::isPositiveAndBelow (row, names.size()))
        presets.loadPreset (names[row]);
    if (onClose)
        onClose();
}

void PresetPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (! juce::isPositiveAndBelow (row, names.size()))
        return;
    const auto& name = names[row];
    const bool factory = presets.isFactoryPreset (name);
    if (skin != nullptr && skin->paintRow)
    {
        auto current = presets.getCurrentPresetName();
        if (current.isEmpty())
            current = "Default";
        skin->paintRow (g, name, factory, selected, name == current, width, height);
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
    g.setColour (theme.shadowColour.withAlpha ((juce::uint8) 0x59));
    g.fillRoundedRectangle (bounds.translated (0.0f, 2.0f), theme.radiusPreset);
    g.setColour (theme.panelFill);
    g.fillRoundedRectangle (bounds, theme.radiusPreset);
    g.setColour (theme.hairline);
    g.drawRoundedRectangle (bounds.reduced (0.5f), theme.radiusPreset, 1.0f);
}

void PresetPanel::resized()
{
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
}
} // namespace zo::gui
