#pragma once

// The MIDI status kinds and controller numbers the engine acts on, by name. Channel messages are compared by
// their status kind (the status byte with its channel masked off).
namespace midi_status
{
constexpr int kindMask = 0xF0;

constexpr int noteOff = 0x80;
constexpr int noteOn = 0x90;
constexpr int polyPressure = 0xA0;
constexpr int controlChange = 0xB0;
constexpr int programChange = 0xC0;
constexpr int channelPressure = 0xD0;
constexpr int pitchBend = 0xE0;
constexpr int system = 0xF0; // system messages are not channel messages
} // namespace midi_status

namespace midi_controller
{
constexpr int modWheel = 1;
constexpr int breath = 2;
constexpr int expression = 11;
constexpr int sustain = 64;
constexpr int portamentoSwitch = 65;
constexpr int softPedal = 67;
constexpr int portamentoControl = 84; // the note the next glide starts from
constexpr int allSoundOff = 120;
constexpr int resetAllControllers = 121;
constexpr int allNotesOff = 123;

// Controllers above the MIDI range that only the arpeggiator sends for each step: its two step values and
// its step number.
constexpr int stepValueA = 128;
constexpr int stepValueB = 129;
constexpr int stepNumber = 130;

// A pedal controller reads as down from this value on.
constexpr int pedalDownFrom = 64;
} // namespace midi_controller
