#pragma once

// What the engine tells a part about a new note (the flags of MorrowElement::prepareTrigger), and the
// conditions a part's "Trigger Condition" setting puts on them. The condition values are stored in presets.
namespace note_trigger_flag
{
constexpr int oddNoteCount = 1; // the patch-wide note count before this note is odd
constexpr int modWheelUp = 2;
constexpr int sustainDown = 4;
} // namespace note_trigger_flag

namespace trigger_condition
{
constexpr int always = 0; // as is any value without a name below
constexpr int modWheelUp = 1;
constexpr int modWheelDown = 2;
constexpr int sustainUp = 3;
constexpr int sustainDown = 4;
constexpr int oddNoteCount = 5;
constexpr int evenNoteCount = 6;
constexpr int oddPartTrigger = 7; // the part's own trigger counter, counted before the test
constexpr int evenPartTrigger = 8;
} // namespace trigger_condition
