#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "gui/Knob.h"
#include "plugins/zuv/engine/Engine.h"
#include "plugins/zuv/params/ParamTable.h"
#include "plugins/zuv/ui/PlateGeometry.h"
#include "plugins/zuv/ui/ProductTexts.h"

// Every control of ZUV's window, described once: what it is, the parameter
// it drives, where it sits and what it says. The editor builds, lays out,
// labels, orders for the keyboard and explains its controls from this table.
namespace zo::plugins::zuv::ui
{
enum class ControlKind
{
    largeKnob, // the main row's knobs, drawn on the plate
    panelKnob, // the advanced panel's small knobs, with a printed value window
    glassKey,  // the main row's lit glass keys
    panelKey,  // the advanced panel's small keys
    headerKey, // a key in the header's plate slot
};

// How a control's long help is chosen.
enum class HelpBy
{
    fixed,  // always `help`
    engine, // `help` for the shape engine, `helpOther` for the level engine
    lit,    // `help` while off, `helpOther` while lit
};

using TextField = const char8_t* i18n::Table::*;

struct ControlRow
{
    const char* name = nullptr;    // the component's name
    const char* paramId = nullptr; // none: a key the editor handles itself
    ControlKind kind = ControlKind::largeKnob;
    // Where it sits: one of these, after its kind.
    const plate::LargeKnob* largeKnob = nullptr;
    const plate::GlassKey* glassKey = nullptr;
    float panelX = 0;                                   // panel knobs and keys: the centre's x
    gui::Knob::Size knobSize = gui::Knob::Size::medium; // the main row's knobs
    // Shown with one engine only, or shown but inactive with one (under a cover).
    std::optional<engine::Engine> onlyWith {};
    std::optional<engine::Engine> inactiveWith {};
    bool litWhenOff = false;       // keys: lit while the parameter is off
    bool captionAsWritten = false; // knobs: the label keeps the text's case
    bool printsCaption = true;     // panel rows: prints the caption of its place
    float captionWidth = plate::panel::captionWidth;
    // What it says, in the editor's language.
    TextField title = nullptr;   // the screen reader's name
    TextField caption = nullptr; // the label or printed caption; none: the title
    TextField tip = nullptr;
    TextField help = nullptr;
    TextField helpOther = nullptr;
    HelpBy helpBy = HelpBy::fixed;
    TextField coverTip = nullptr; // on the cover while inactive
    TextField coverHelp = nullptr;
};

namespace controls
{
using T = i18n::Table;
namespace id = params::id;

// In the keyboard's order (the spectrum's cut lines come before them, the
// header key with the header's buttons).
inline constexpr std::array table {
    ControlRow { .name = "bypass",
                 .paramId = id::bypass,
                 .kind = ControlKind::headerKey,
                 .litWhenOff = true,
                 .title = &T::bypass,
                 .tip = &T::bypassTip,
                 .help = &T::bypassHelp },
    ControlRow { .name = "freeze",
                 .paramId = id::freeze,
                 .kind = ControlKind::glassKey,
                 .glassKey = &plate::freezeKey,
                 .title = &T::freeze,
                 .tip = &T::freezeTip,
                 .help = &T::freezeHelp },
    ControlRow { .name = "low cut",
                 .paramId = id::lowCut,
                 .largeKnob = &plate::lowCutKnob,
                 .captionAsWritten = true,
                 .title = &T::lowCut,
                 .tip = &T::lowCutTip,
                 .help = &T::lowCutHelp },
    ControlRow { .name = "amount",
                 .paramId = id::amount,
                 .largeKnob = &plate::amountKnob,
                 .knobSize = gui::Knob::Size::large,
                 .title = &T::amount,
                 .tip = &T::amountTip,
                 .help = &T::amountHelpShape,
                 .helpOther = &T::amountHelpLevel,
                 .helpBy = HelpBy::engine },
    ControlRow { .name = "high cut",
                 .paramId = id::highCut,
                 .largeKnob = &plate::highCutKnob,
                 .captionAsWritten = true,
                 .title = &T::highCut,
                 .tip = &T::highCutTip,
                 .help = &T::highCutHelp },
    ControlRow { .name = "advanced",
                 .kind = ControlKind::glassKey,
                 .glassKey = &plate::advancedKey,
                 .title = &T::advanced,
                 .tip = &T::advancedTip,
                 .help = &T::advancedHelp },
    ControlRow { .name = "pan",
                 .paramId = id::pan,
                 .kind = ControlKind::panelKnob,
                 .panelX = plate::panel::knobXs[0],
                 .title = &T::pan,
                 .tip = &T::panTip,
                 .help = &T::panHelp },
    ControlRow { .name = "mode",
                 .paramId = id::mode,
                 .kind = ControlKind::panelKey,
                 .panelX = plate::panel::modeKeyX,
                 .title = &T::mode,
                 .caption = &T::midSide,
                 .tip = &T::modeTip,
                 .help = &T::modeHelpLeftRight,
                 .helpOther = &T::modeHelpMidSide,
                 .helpBy = HelpBy::lit },
    ControlRow { .name = "attack",
                 .paramId = id::attack,
                 .kind = ControlKind::panelKnob,
                 .panelX = plate::panel::knobXs[1],
                 .onlyWith = engine::Engine::shape,
                 .title = &T::attack,
                 .tip = &T::attackTip,
                 .help = &T::attackHelpShape },
    ControlRow { .name = "attack",
                 .paramId = id::levelAttack,
                 .kind = ControlKind::panelKnob,
                 .panelX = plate::panel::knobXs[1],
                 .onlyWith = engine::Engine::level,
                 .printsCaption = false,
                 .title = &T::attack,
                 .tip = &T::attackTip,
                 .help = &T::attackHelpLevel },
    ControlRow { .name = "release",
                 .paramId = id::release,
                 .kind = ControlKind::panelKnob,
                 .panelX = plate::panel::knobXs[2],
                 .onlyWith = engine::Engine::shape,
                 .title = &T::release,
                 .tip = &T::releaseTip,
                 .help = &T::releaseHelp },
    ControlRow { .name = "release",
                 .paramId = id::levelRelease,
                 .kind = ControlKind::panelKnob,
                 .panelX = plate::panel::knobXs[2],
                 .onlyWith = engine::Engine::level,
                 .printsCaption = false,
                 .title = &T::release,
                 .tip = &T::releaseTip,
                 .help = &T::releaseHelp },
    ControlRow { .name = "smooth",
                 .paramId = id::smooth,
                 .kind = ControlKind::panelKnob,
                 .panelX = plate::panel::knobXs[3],
                 .inactiveWith = engine::Engine::level,
                 .title = &T::smooth,
                 .tip = &T::smoothTip,
                 .help = &T::smoothHelp,
                 .coverTip = &T::smoothCoverTip,
                 .coverHelp = &T::smoothCoverHelp },
    ControlRow { .name = "sc audition",
                 .paramId = id::scAudition,
                 .kind = ControlKind::panelKey,
                 .panelX = plate::panel::auditionKeyX,
                 .captionWidth = 80.0f,
                 .title = &T::scAudition,
                 .tip = &T::scAuditionTip,
                 .help = &T::scAuditionHelp },
    ControlRow { .name = "delta",
                 .paramId = id::delta,
                 .kind = ControlKind::panelKey,
                 .panelX = plate::panel::deltaKeyX,
                 .captionWidth = 58.0f,
                 .title = &T::delta,
                 .tip = &T::deltaTip,
                 .help = &T::deltaHelp },
};

constexpr bool isKnob (const ControlRow& row)
{
    return row.kind == ControlKind::largeKnob || row.kind == ControlKind::panelKnob;
}

// The editor has one cover for a control inactive with the running engine.
static_assert (std::count_if (table.begin(), table.end(), [] (const ControlRow& row) { return row.inactiveWith.has_value(); })
               <= 1);

// What the control's label or printed caption says.
constexpr TextField captionOf (const ControlRow& row)
{
    return row.caption != nullptr ? row.caption : row.title;
}

constexpr bool onPanel (const ControlRow& row)
{
    return row.kind == ControlKind::panelKnob || row.kind == ControlKind::panelKey;
}

// A row by its parameter, or by its name for a row without one; found while compiling.
consteval std::size_t positionOf (std::string_view key)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].paramId != nullptr ? key == table[i].paramId : key == table[i].name)
            return i;
    throw "no control with this parameter or name";
}
} // namespace controls
} // namespace zo::plugins::zuv::ui
