#pragma once
// The seven on/off switches of "~О~пции" / "~П~ереключатели": five of them are
// fields of the editor, two (animation and pointer warnings) live here. Choosing
// a switch in the menu flips it at once, repaints what it changes and sets the
// item's right-hand text. Nothing is stored: every start begins with the
// initial states.

#include <cstdint>
#include <string_view>

#include "platform/text_codec.h"

namespace vetlan {

class EditorWindow;
struct MenuItem;

// The right-hand texts of a switch item, four characters each.
inline constexpr std::string_view kSwitchOnText = " ВКЛ"_cp;
inline constexpr std::string_view kSwitchOffText = "ВЫКЛ"_cp;

// The commands the dispatcher hands to the switches (the palette pulse among
// them), recognised by the low byte of the command number.
bool isOptionCommand(std::uint16_t command);

class OptionSwitches {
public:
    bool animation = true;          // the editor follows a run's execution line on the screen
    bool warnings = true;           // the engine reports the pointer warnings 91 and 92
    bool restoreAnimation = false;  // a fast run has turned animation off until it ends

    // Flips the switch of `command`, repaints the editor as that switch needs and
    // sets the switch's item in the menu tree `menuItems` to its new state.
    // False, with nothing changed, when the command is no switch.
    bool toggleSwitch(std::uint16_t command, EditorWindow& editor, MenuItem* menuItems);

    // The state of a switch; false when the command is no switch.
    bool isOn(std::uint16_t command, const EditorWindow& editor) const;

    // A fast run turns animation off for its duration.
    void beginFastRun();
    // Called by the dispatcher whenever no run is active: after a fast run,
    // animation is on again, whatever the menu's text says.
    void restoreAfterFastRun();
};

}  // namespace vetlan
