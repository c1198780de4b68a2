// The plate art and the controls are placed from one geometry
// (plugins/zuv/ui/PlateGeometry.toml): every control of the window sits on
// the well or socket painted for it, and a knob or key moved in the geometry
// takes its socket along.
#include <gtest/gtest.h>

#include "RoundSocket.h"
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/ui/Editor.h"

namespace plate = zo::plugins::zuv::ui::plate;
using zo::plugins::zuv::ui::Backdrop;

namespace
{
// The plate as it lies under the controls, one pixel per unit.
juce::Image picture (Backdrop& backdrop)
{
    return backdrop.createComponentSnapshot (backdrop.getLocalBounds(), true, 1.0f);
}

// A folder of its own for one test's pictures, removed afterwards.
struct ScratchFolder
{
    juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zuv-art", "");
    ScratchFolder() { file.createDirectory(); }
    ~ScratchFolder() { file.deleteRecursively(); }
};

// The advanced panel's strip as tools/zuv-art paints it with some values of
// the geometry changed ("panel.rowY = 600.0").
juce::Image paintStrip (const juce::StringArray& changes)
{
    const ScratchFolder folder;
    juce::StringArray command { ZUV_PYTHON, "-B", ZUV_PAINTER, folder.file.getFullPathName(), "--only", "zuv2erweiterung.jpg" };
    for (const auto& change : changes)
        command.addArray ({ "--set", change });
    juce::ChildProcess painter;
    if (! painter.start (command))
    {
        ADD_FAILURE() << "cannot start " << command.joinIntoString (" ");
        return {};
    }
    const auto said = painter.readAllProcessOutput();
    if (painter.getExitCode() != 0)
    {
        ADD_FAILURE() << "the painter failed: " << said;
        return {};
    }
    return juce::ImageFileFormat::loadFrom (folder.file.getChildFile ("zuv2erweiterung.jpg"));
}

juce::String numbers (const float* values, std::size_t count, std::size_t moved, float by)
{
    juce::StringArray parts;
    for (std::size_t i = 0; i < count; ++i)
        parts.add (juce::String (values[i] + (i == moved ? by : 0.0f), 3));
    return "[" + parts.joinIntoString (", ") + "]";
}
} // namespace

TEST (ZuvPlateArt, EveryControlSitsOnTheSocketPaintedForIt)
{
    zo::plugins::zuv::Processor processor;
    processor.getStateManager().setEditorScale (1.0f);
    zo::plugins::zuv::ui::Editor editor (processor);
    if (! editor.isAdvancedOpen())
        editor.toggleAdvanced();
    auto& backdrop = editor.getBackdrop();
    const zuvtest::RoundSocket sockets (picture (backdrop));

    // Every row of the control table on the plate or the panel (the header's
    // key belongs to the kit's header).
    using zo::plugins::zuv::ui::ControlKind;
    const auto& table = zo::plugins::zuv::ui::controls::table;
    for (std::size_t row = 0; row < table.size(); ++row)
    {
        if (table[row].kind == ControlKind::headerKey)
            continue;
        auto& control = editor.controlAt (row);
        const bool knob = table[row].kind == ControlKind::largeKnob || table[row].kind == ControlKind::panelKnob;
        const auto centreInControl = knob ? dynamic_cast<zo::gui::Knob&> (control).getPlateFace().centre
                                          : dynamic_cast<zo::plugins::zuv::ui::RoundButton&> (control).getPlateKey().centre;
        const auto centre = backdrop.getLocalPoint (&control, centreInControl);
        const auto socket = sockets.find (centre);
        EXPECT_LT (socket.centre.getDistanceFrom (centre), 1.5f)
            << table[row].name << " sits at " << centre.toString() << ", its socket at " << socket.centre.toString();
    }
}

TEST (ZuvPlateArt, AKnobOrKeyMovedInTheGeometryTakesItsSocketAlong)
{
    using namespace plate::panel;
    constexpr float shift = 40.0f;
    auto pictures = Backdrop::Pictures::embedded();
    pictures.extension = paintStrip ({ "panel.knobXs = " + numbers (knobXs, std::size (knobXs), 1, shift),
                                       "panel.modeKeyX = " + juce::String (modeKeyX - shift, 3) });
    ASSERT_TRUE (pictures.extension.isValid());
    Backdrop backdrop (pictures);
    backdrop.setBounds (0, 0, plate::width, plate::openHeight - (int) plate::headerHeight);
    backdrop.setAdvancedOpen (true);
    const zuvtest::RoundSocket sockets (picture (backdrop));

    struct Move
    {
        const char* what;
        float from, to;
    };
    for (const auto& move :
         { Move { "the second knob", knobXs[1], knobXs[1] + shift }, Move { "the mode key", modeKeyX, modeKeyX - shift },
           Move { "the third knob, left in its place", knobXs[2], knobXs[2] } })
    {
        const juce::Point<float> now (move.to, rowY), before (move.from, rowY);
        const auto socket = sockets.find (now);
        EXPECT_LT (socket.centre.getDistanceFrom (now), 1.5f)
            << move.what << " sits at " << now.toString() << ", its socket at " << socket.centre.toString();
        if (move.from != move.to)
        {
            EXPECT_LT (sockets.find (before).edge, 0.5f * socket.edge) << move.what << " left a socket behind";
        }
    }
}
