/*
 * Holds the table of parameter names, defaults and step counts that the host tests compare a
 * plug-in against, and works out the value a row should hold after a load. The position of a row
 * is its parameter index, so the table's order is part of what is checked. freshInstanceValue
 * takes a row's default and passes it through valueAfterPatchLoad, except for the last row, which
 * has its own constant. Nothing here keeps changing state.
 */
#include "tests/host/ExpectedParameters.h"

#include <algorithm>
#include <string_view>

namespace vantor::test
{
// Rows are found by index and by exact name, so moving or renaming one changes what the tests
// expect. Too many rows fail to compile, but a missing one leaves a last entry with a null name,
// from which no string_view may be built.
const std::array<ExpectedParameter, instrumentParameterCount> expectedParameters { {
    { "Ensemble", 1.0f, 2 },
    { "Viola", 1.0f, 2 },
    { "Viola Vol", 1.0f, continuous },
    { "Viola Pan", 0.5f, continuous },
    { "Viola Octave", 0.5f, 3 },
    { "Violin", 1.0f, 2 },
    { "Violin Vol", 1.0f, continuous },
    { "Violin Pan", 0.5f, continuous },
    { "Violin Octave", 0.5f, 3 },
    { "Trumpet", 1.0f, 2 },
    { "Trumpet Vol", 1.0f, continuous },
    { "Trumpet Pan", 0.5f, continuous },
    { "Trumpet Octave", 0.5f, 3 },
    { "Horn", 1.0f, 2 },
    { "Horn Vol", 1.0f, continuous },
    { "Horn Pan", 0.5f, continuous },
    { "Horn Octave", 0.5f, 3 },
    { "Contra Bass", 1.0f, 2 },
    { "Contra Bass Vol", 1.0f, continuous },
    { "Contra Bass Pan", 0.5f, continuous },
    { "Contra Bass Octave", 0.5f, 3 },
    { "Cello", 1.0f, 2 },
    { "Cello Vol", 1.0f, continuous },
    { "Cello Pan", 0.5f, continuous },
    { "Cello Octave", 0.5f, 3 },
    { "Split/Dual", 0.0f, 2 },
    { "Volume Bass", 1.0f, continuous },
    { "Volume Upper", 1.0f, continuous },
    { "Crescendo", 0.0f, continuous },
    { "Sustain Length", 0.1f, continuous },
    { "Formant", 0.5f, 25 },
    { "Filter", 1.0f, continuous },
    { "Age", 0.0f, continuous },
    { "Vel->Amp", 0.0f, continuous },
    { "MW Vibrato", 0.5f, continuous },
    { "AT Vibrato", 0.0f, continuous },
    { "Vibrato Speed", 0.5f, continuous },
    { "Chorus", 0.0f, 2 },
    { "Chorus Rate", 0.5f, continuous },
    { "Chorus Depth", 0.5f, continuous },
    { "Chorus Tone", 0.5f, continuous },
    { "Chorus Mix", 0.5f, continuous },
    { "Tinctor", 0.0f, 2 },
    { "Tinctor Timbre", 0.0f, 32 },
    { "Tinctor Timbre Depth", 1.0f, continuous },
    { "Tinctor Vinyl Dist", 0.0f, continuous },
    { "Tinctor Vinyl Noise", 0.0f, continuous },
    { "Tinctor Flutter", 0.0f, continuous },
    { "Tinctor Monofy", 0.0f, continuous },
    { "EQ", 0.0f, 2 },
    { "EQ Low", 0.5f, continuous },
    { "EQ Low Mid", 0.5f, continuous },
    { "EQ High Mid", 0.5f, continuous },
    { "EQ High", 0.5f, continuous },
    { "Delay", 0.0f, 2 },
    { "Del Time", 9.0f / 19.0f, 20 }, // held on its steps: 0.5 shows step 9, "1/2"
    { "Del L/R Ratio", 0.5f, continuous },
    { "Del Feedback", 0.5f, continuous },
    { "Del Reso LP Freq", 0.9f, continuous },
    { "Del Reso Bell Freq", 0.5f, continuous },
    { "Del Reso Bell Gain", 0.5f, continuous },
    { "Del Mix", 0.1f, continuous },
    { "Spring Reverb", 0.0f, 2 },
    { "Reverb Pre-Delay", 0.3f, continuous },
    { "Reverb Time", 0.6f, continuous },
    { "Reverb Low Cut", 0.25f, continuous },
    { "Reverb Diffusion", 0.0f, continuous },
    { "Reverb Width", 0.0f, continuous },
    { "Reverb Mix", 0.3f, continuous },
    { "Sample Poly", 0.5f, 50 },
    { "Level", 1.0f, continuous },
} };

float valueAfterPatchLoad (int index, float value)
{
    // An index outside the table selects no row, so the value comes back unchanged and the table
    // read further down stays in range.
    const std::string_view name = index >= 0 && index < instrumentParameterCount ? expectedParameters[(size_t) index].name
                                                                                 : "";
    // The step count alone can't decide this: "Tinctor Timbre" has 32 steps and "Sample Poly" 50,
    // yet both keep their value.
    if (name != "Formant" && name != "Del Time")
        return value;
    const int n = expectedParameters[(size_t) index].numSteps - 1;
    // Truncation picks the step, and the 0.9 keeps a value already on a step where it is. With 20
    // steps n is 19: 0.5 gives 9.95, so step 9 and 9/19, and 9/19 gives about 9.43, step 9 again.
    // The min holds values above 1 to the last step.
    return (float) std::min (n, (int) (((float) n + 0.9f) * value)) / (float) n;
}

float freshInstanceValue (int index)
{
    // This relies on "Level" staying the last row; its table default of 1.0 is not used here.
    if (index == instrumentParameterCount - 1)
        return firstPresetLevel;
    // The index must be within the table, as the default is read before any range check.
    return valueAfterPatchLoad (index, expectedParameters[(size_t) index].defaultValue);
}
} // namespace vantor::test
