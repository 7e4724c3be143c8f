#pragma once

#include <string>

// Name lists shown by the string parameter types of the step sequencer and the modulation matrix.
// Each joined list is built completely on first use and kept for the life of the module.
namespace Halden::T4M
{
// "C0|C#0|...|G10|Tie|None": the 128 note names (note i is the name of i mod 12 followed by i / 12,
// so 60 is "C5"), then "Tie" and "None".
const char* stepSeqNoteList();

// index -> name; an index outside the list gives an empty name.
std::string modPolarityName (int index); // 4 names
std::string modSourceName (int index); // 16 names
std::string modCurveName (int index); // 15 names
std::string modRangeName (int index); // 4 names
std::string modControllerName (int index); // 36 names

// The names of each list joined with "|".
const char* modPolarityList();
const char* modSourceList();
const char* modCurveList();
const char* modRangeList();
const char* modControllerList();
} // namespace Halden::T4M
