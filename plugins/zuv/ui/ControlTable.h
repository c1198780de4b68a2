#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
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
    engine, // the running engine's text in `helpByEngine`
    lit,    // `help` while off, `helpOther` while lit
};

using TextField = const char8_t* i18n::Table::*;

// A text for each engine, for a control that means something else with each.
struct EngineTexts
{
    TextField shape = nullptr, level = nullptr, focus = nullptr;

    constexpr TextField with (engine::Engine engine) const
    {
        switch (engine)
        {
            case engine::Engine::shape: return shape;
            case engine::Engine::level: return level;
            case engine::Engine::focus: return focus;
        }
        return shape;
    }
    constexpr bool complete() const
    {
        return std::all_of (std::begin (engine::allEngines), std::end (engine::allEngines),
                            [this] (engine::Engine e) { return with (e) != nullptr; });
    }
};

// Some of the engines, written as a list: { Engine::level, Engine::focus }.
class EngineSet
{
public:
    constexpr EngineSet() = default;
    constexpr EngineSet (std::initializer_list<engine::Engine> engines)
    {
        for (const auto e : engines)
            bits |= bitOf (e);
    }
    constexpr bool contains (engine::Engine e) const { return (bits & bitOf (e)) != 0; }
    constexpr bool empty() const { return bits == 0; }

private:
    static constexpr unsigned bitOf (engine::Engine e) { return 1u << engine::storedIndex (e); }
    unsigned bits = 0;
};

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
    // Shown with one engine only, or shown but inactive with some (under a cover).
    std::optional<engine::Engine> onlyWith {};
    EngineSet inactiveWith {};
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
    EngineTexts helpByEngine {};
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
                 .helpByEngine = { .shape = &T::amountHelpShape, .level = &T::amountHelpLevel, .focus = &T::amountHelpFocus },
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
    ControlRow { .name = "attack",
                 .paramId = id::focusAttack,
                 .kind = ControlKind::panelKnob,
                 .panelX = plate::panel::knobXs[1],
                 .onlyWith = engine::Engine::focus,
                 .printsCaption = false,
                 .title = &T::attack,
                 .tip = &T::attackTip,
                 .help = &T::attackHelpFocus },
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
    ControlRow { .name = "release",
                 .paramId = id::focusRelease,
                 .kind = ControlKind::panelKnob,
                 .panelX = plate::panel::knobXs[2],
                 .onlyWith = engine::Engine::focus,
                 .printsCaption = false,
                 .title = &T::release,
                 .tip = &T::releaseTip,
                 .help = &T::releaseHelpFocus },
    ControlRow { .name = "smooth",
                 .paramId = id::smooth,
                 .kind = ControlKind::panelKnob,
                 .panelX = plate::panel::knobXs[3],
                 // Only the shape engine spreads its cut.
                 .inactiveWith = { engine::Engine::level, engine::Engine::focus },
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
static_assert (std::count_if (table.begin(), table.end(), [] (const ControlRow& row) { return ! row.inactiveWith.empty(); })
               <= 1);
// A control whose help follows the engine has one for each.
static_assert (std::all_of (table.begin(), table.end(),
                            [] (const ControlRow& row) { return row.helpBy != HelpBy::engine || row.helpByEngine.complete(); }));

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
