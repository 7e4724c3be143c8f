/*
 * Builds the names of modulation and step-sequencer choices and joins them into "|"-separated
 * lists, the form that qdParameterTypeString splits. An index function returns one name, or an
 * empty text outside its range; the matching list function calls it for 0, 1, 2 and so on, so an
 * entry's place in the list equals its index. Each list is built on the first call and kept in a
 * static string, so callers may hold the returned pointer without freeing it.
 */
#include "catalogue/framework/NameLists.h"

#include <array>
#include <string_view>

namespace Halden::T4M
{
namespace
{
// name of index within [first, first + count): prefix followed by 1 + (index - first)
bool numberedName (int index, int first, int count, std::string_view prefix, std::string& name)
{
    // Leaves name untouched when index is outside the block, so calls can be chained with ||.
    // Index 6 in a block of 3 starting at 5 with prefix "Env" gives "Env2".
    if (index < first || index >= first + count)
        return false;

    name = std::string (prefix) + std::to_string (index - first + 1);
    return true;
}

template <std::size_t N>
std::string nameFrom (const std::array<const char*, N>& names, int index)
{
    return index >= 0 && index < (int) N ? names[(std::size_t) index] : "";
}

template <typename NameOf>
std::string joinNames (int count, NameOf nameOf)
{
    std::string joined;

    // The bar goes before every name but the first, since a trailing one would be split into an
    // extra empty entry.
    for (int i = 0; i < count; ++i)
        joined += (i > 0 ? "|" : "") + nameOf (i);

    return joined;
}
} // namespace

const char* stepSeqNoteList()
{
    static const std::string list = []
    {
        static constexpr std::array<const char*, 12> noteNames { "C",  "C#", "D",  "D#", "E",  "F",
                                                                 "F#", "G",  "G#", "A",  "A#", "B" };
        // Octaves count from 0 here, so index 60 is "C5" and 127 is "G10". "Tie" and "None" follow
        // as 128 and 129.
        return joinNames (128, [] (int i) { return noteNames[(std::size_t) (i % 12)] + std::to_string (i / 12); })
               + "|Tie|None";
    }();

    return list.c_str();
}

std::string modPolarityName (int index)
{
    static constexpr std::array<const char*, 4> names { "Positive", "Negative", "Bipolar", "Reversed" };
    return nameFrom (names, index);
}

std::string modSourceName (int index)
{
    static constexpr std::array<const char*, 5> fixed { "None", "Mod Wheel", "Pitch Wheel", "Aftertouch", "Expression" };
    static constexpr std::array<const char*, 2> noteAndVelocity { "Note", "Velocity1" };
    std::string name;

    // The blocks cover 5..7, 8..9 and 12..15; the gap at 10 and 11 is filled by the pair below,
    // and 0..4 fall through to the fixed names.
    if (numberedName (index, 5, 3, "Env", name) || numberedName (index, 8, 2, "Lfo", name)
        || numberedName (index, 12, 4, "Random", name))
        return name;

    if (index == 10 || index == 11)
        return noteAndVelocity[(std::size_t) (index - 10)];

    return nameFrom (fixed, index);
}

std::string modCurveName (int index)
{
    static constexpr std::array<const char*, 15> names { "OFF",          "Square",       "Cubic",        "InvSquare",
                                                         "InvCubic",     "SquareRoot",   "CubeRoot",     "Sine",
                                                         "DoubleSine",   "Quantize0025", "Quantize0050", "Quantize0075",
                                                         "Quantize2550", "Quantize5075", "Quantize75100" };
    return nameFrom (names, index);
}

std::string modRangeName (int index)
{
    static constexpr std::array<const char*, 4> names { "Bipolar", "Unipolar", "Bipolar (scaled)", "Unipolar (reverse)" };
    return nameFrom (names, index);
}

std::string modControllerName (int index)
{
    static constexpr std::array<const char*, 11> fixed {
        "None",       "Mod Wheel", "Expression",       "Breath Control",  "CC4",       "CC68",
        "CC65 (FS2)", "CC66",      "Channel Pressure", "Poly Aftertouch", "Pitch Bend"
    };
    static constexpr std::array<const char*, 7> last { "Note",    "Velocity1",  "Velocity2", "Random1",
                                                       "Random2", "NoteCount1", "NoteCount2" };
    std::string name;

    // Env takes 11..16, Ramp 17..18, Macro 19..26 and Lfo 27..28, so index 20 is "Macro2". Moving
    // one block means shifting the ones after it and the 29 below.
    if (numberedName (index, 11, 6, "Env", name) || numberedName (index, 17, 2, "Ramp", name)
        || numberedName (index, 19, 8, "Macro", name) || numberedName (index, 27, 2, "Lfo", name))
        return name;

    if (index >= 29)
        return nameFrom (last, index - 29);

    return nameFrom (fixed, index);
}

const char* modPolarityList()
{
    // The count has to match the name table: a larger one would append empty entries, a smaller
    // one would drop names.
    static const std::string list = joinNames (4, modPolarityName);
    return list.c_str();
}

const char* modSourceList()
{
    static const std::string list = joinNames (16, modSourceName);
    return list.c_str();
}

const char* modCurveList()
{
    static const std::string list = joinNames (15, modCurveName);
    return list.c_str();
}

const char* modRangeList()
{
    static const std::string list = joinNames (4, modRangeName);
    return list.c_str();
}

const char* modControllerList()
{
    // 36 is the 29 indices before the last table plus its 7 names.
    static const std::string list = joinNames (36, modControllerName);
    return list.c_str();
}
} // namespace Halden::T4M
