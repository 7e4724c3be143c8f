#pragma once

#include <cstddef>

// What the value text of a part parameter depends on besides the value itself.
struct PartTextContext
{
    int kind = 0;
    int programType = 0;
    int ecoFlag = 0; // the effective ECO flag
    float storedDelayMode = 0.0f; // the stored value of id 63
    float storedLfoMode = 0.0f; // the stored value of id 86
    int waveToFormant = 0; // the cooked "Wave -> Formant" switch of a Sample part
    int analogWave = 0; // the cooked osc 1 wave of an Analog part (an AnalogWave)
};

// Writes the value text of dispatch id `dispatchId` for value v (0..1) into buffer (always terminated, cut
// at capacity). Returns false, leaving the buffer alone, for the texts that need the part's collaborators:
// the knob destinations (6, 8, 10, 12), the modulation slots (172-221), the insert effect (275, 281-292)
// and the content names (306, 307, 338, 339, 370, 371, 450).
bool formatPartValueText (int dispatchId, float v, const PartTextContext& context, char* buffer, std::size_t capacity);

// Value text of a modulation-slot id (172-221): `modifier` and `destination` are the slot's cooked ids.
void formatPartModSlotText (int id, float v, int modifier, int destination, int kind, char* buffer, std::size_t capacity);
