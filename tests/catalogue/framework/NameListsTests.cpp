/*
 * Pins the exact text and order of the joined name lists and checks the lookups that turn an index
 * into one name. Each list is a single string with a bar between entries, so an entry's position
 * is its index, and inserting or reordering one shifts those after it. The note list is cut apart
 * and sampled at chosen positions, while the modulation lists are compared whole.
 */
#include "catalogue/framework/NameLists.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

namespace
{
using namespace Halden::T4M;

// Empty pieces between two bars are kept, but a bar at the very end adds no empty last part: "A|"
// gives one part.
std::vector<std::string> split (const std::string& text)
{
    std::vector<std::string> parts;
    std::istringstream in (text);

    for (std::string part; std::getline (in, part, '|');)
        parts.push_back (part);

    return parts;
}

TEST (NameLists, StepSequencerNotes)
{
    const auto notes = split (stepSeqNoteList());
    // Stops the test on a wrong size, so the indexes up to 129 below stay inside the vector.
    ASSERT_EQ (notes.size(), 130u);

    const struct
    {
        // Twelve notes make an octave, counted from 0: 61 = 5 * 12 + 1 is "C#5" and 127 = 10 * 12
        // + 7 is "G10".
        std::size_t index;
        const char* name;
    } cases[] = { { 0, "C0" },   { 1, "C#0" },   { 11, "B0" },   { 12, "C1" },   { 60, "C5" },
                  { 61, "C#5" }, { 127, "G10" }, { 128, "Tie" }, { 129, "None" } };

    for (const auto& c : cases)
        EXPECT_EQ (notes[c.index], c.name) << c.index;

    EXPECT_EQ (stepSeqNoteList(), stepSeqNoteList()) << "built once";
}

TEST (NameLists, JoinedModulationLists)
{
    EXPECT_STREQ (modPolarityList(), "Positive|Negative|Bipolar|Reversed");
    EXPECT_STREQ (modSourceList(),
                  "None|Mod Wheel|Pitch Wheel|Aftertouch|Expression|Env1|Env2|Env3|Lfo1|Lfo2|Note|Velocity1|"
                  "Random1|Random2|Random3|Random4");
    EXPECT_STREQ (modCurveList(),
                  "OFF|Square|Cubic|InvSquare|InvCubic|SquareRoot|CubeRoot|Sine|DoubleSine|Quantize0025|"
                  "Quantize0050|Quantize0075|Quantize2550|Quantize5075|Quantize75100");
    EXPECT_STREQ (modRangeList(), "Bipolar|Unipolar|Bipolar (scaled)|Unipolar (reverse)");
    EXPECT_STREQ (modControllerList(),
                  "None|Mod Wheel|Expression|Breath Control|CC4|CC68|CC65 (FS2)|CC66|Channel Pressure|"
                  "Poly Aftertouch|Pitch Bend|Env1|Env2|Env3|Env4|Env5|Env6|Ramp1|Ramp2|Macro1|Macro2|Macro3|"
                  "Macro4|Macro5|Macro6|Macro7|Macro8|Lfo1|Lfo2|Note|Velocity1|Velocity2|Random1|Random2|"
                  "NoteCount1|NoteCount2");
}

TEST (NameLists, IndexesOutsideAListGiveEmptyNames)
{
    const struct
    {
        std::function<std::string (int)> nameOf;
        int count;
    } lists[] = {
        { modPolarityName, 4 }, { modSourceName, 16 }, { modCurveName, 15 }, { modRangeName, 4 }, { modControllerName, 36 }
    };

    for (const auto& l : lists)
    {
        // Together with the l.count case below this fixes the size from both sides: for the
        // polarities, index 3 must have a name and index 4 must not.
        EXPECT_FALSE (l.nameOf (l.count - 1).empty()) << l.count;

        for (const int index : { -1, l.count, 1000, std::numeric_limits<int>::min() })
            EXPECT_EQ (l.nameOf (index), "") << l.count << " " << index;
    }
}
} // namespace
