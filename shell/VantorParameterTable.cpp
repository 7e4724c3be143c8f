#include "shell/VantorParameterTable.h"

// clang-format off
const std::array<InstrumentParameterRow, kNumInstrumentParameters> kVantorParameters {{
    { -1,  -1, 1.0f,  "Ensemble" },
    { -3,   0, 1.0f,  "Viola" },
    { -2, 256, 1.0f,  "Viola Vol" },
    { -2, 257, 0.5f,  "Viola Pan" },
    { -2, 258, 0.5f,  "Viola Octave" },
    { -4,   0, 1.0f,  "Violin" },
    { -2, 259, 1.0f,  "Violin Vol" },
    { -2, 260, 0.5f,  "Violin Pan" },
    { -2, 261, 0.5f,  "Violin Octave" },
    { -5,   0, 1.0f,  "Trumpet" },
    { -2, 262, 1.0f,  "Trumpet Vol" },
    { -2, 263, 0.5f,  "Trumpet Pan" },
    { -2, 264, 0.5f,  "Trumpet Octave" },
    { -6,   0, 1.0f,  "Horn" },
    { -2, 265, 1.0f,  "Horn Vol" },
    { -2, 266, 0.5f,  "Horn Pan" },
    { -2, 267, 0.5f,  "Horn Octave" },
    { -7,   0, 1.0f,  "Contra Bass" },
    { -2, 268, 1.0f,  "Contra Bass Vol" },
    { -2, 269, 0.5f,  "Contra Bass Pan" },
    { -2, 270, 0.5f,  "Contra Bass Octave" },
    { -8,   0, 1.0f,  "Cello" },
    { -2, 271, 1.0f,  "Cello Vol" },
    { -2, 272, 0.5f,  "Cello Pan" },
    { -2, 273, 0.5f,  "Cello Octave" },
    { -2, 274, 0.0f,  "Split/Dual" },
    { -2, 276, 1.0f,  "Volume Bass" },
    { -2, 275, 1.0f,  "Volume Upper" },
    { -2, 277, 0.0f,  "Crescendo" },
    { -2, 278, 0.1f,  "Sustain Length" },
    { -2, 279, 0.5f,  "Formant" },
    { -2, 280, 1.0f,  "Filter" },
    { -2, 281, 0.0f,  "Age" },
    { -2, 282, 0.0f,  "Vel->Amp" },
    { -2, 283, 0.5f,  "MW Vibrato" },
    { -2, 284, 0.0f,  "AT Vibrato" },
    {  0,  87, 0.5f,  "Vibrato Speed" },
    {-13,   0, 0.0f,  "Chorus" },
    {-13,  27, 0.5f,  "Chorus Rate" },
    {-13,  28, 0.5f,  "Chorus Depth" },
    {-13,  30, 0.5f,  "Chorus Tone" },
    {-13,  25, 0.5f,  "Chorus Mix" },
    {-12,   0, 0.0f,  "Tinctor" },
    {-12,  27, 0.0f,  "Tinctor Timbre" },
    {-12,  28, 1.0f,  "Tinctor Timbre Depth" },
    {-12,  29, 0.0f,  "Tinctor Vinyl Dist" },
    {-12,  30, 0.0f,  "Tinctor Vinyl Noise" },
    {-12,  31, 0.0f,  "Tinctor Flutter" },
    {-12,  32, 0.0f,  "Tinctor Monofy" },
    {-11,   0, 0.0f,  "EQ" },
    {-11,  33, 0.5f,  "EQ Low" },
    {-11,  27, 0.5f,  "EQ Low Mid" },
    {-11,  30, 0.5f,  "EQ High Mid" },
    {-11,  34, 0.5f,  "EQ High" },
    {-10,   0, 0.0f,  "Delay" },
    {-10,  27, 0.5f,  "Del Time" },
    {-10,  28, 0.5f,  "Del L/R Ratio" },
    {-10,  30, 0.5f,  "Del Feedback" },
    {-10,  31, 0.9f,  "Del Reso LP Freq" },
    {-10,  32, 0.5f,  "Del Reso Bell Freq" },
    {-10,  33, 0.5f,  "Del Reso Bell Gain" },
    {-10,  25, 0.1f,  "Del Mix" },
    { -9,   0, 0.0f,  "Spring Reverb" },
    { -9,  25, 0.3f,  "Reverb Pre-Delay" },
    { -9,  26, 0.6f,  "Reverb Time" },
    { -9,  27, 0.25f, "Reverb Low Cut" },
    { -9,  28, 0.0f,  "Reverb Diffusion" },
    { -9,  29, 0.0f,  "Reverb Width" },
    { -9,  30, 0.3f,  "Reverb Mix" },
    {  0,  58, 0.5f,  "Sample Poly" },
    {  0,  59, 1.0f,  "Level" },
}};

const std::array<const char*, kNumDisplayGroups> kVantorDisplayGroupNames {
    "Model", "Chorus", "Tinctor", "EQ", "Delay", "Spring Reverb", "Global"
};

const std::array<const char*, 9> kOctaveNames { "-4", "-3", "-2", "-1", "+/-0", "+1", "+2", "+3", "+4" };

// Viola, Violin, Trumpet, Horn, Contra Bass, Cello.
const std::array<int, 6> kOctaveRows { 4, 8, 12, 16, 20, 24 };
const std::array<int, 6> kOctaveNameBase { 3, 4, 3, 3, 2, 3 };

const std::array<const char*, 25> kFormantNames {
    "Frmt -12", "Frmt -11", "Frmt -10", "Frmt -9", "Frmt -8", "Frmt -7", "Frmt -6", "Frmt -5", "Frmt -4",
    "Frmt -3", "Frmt -2", "Frmt -1", "Frmt +/-0", "Frmt +1", "Frmt +2", "Frmt +3", "Frmt +4", "Frmt +5",
    "Frmt +6", "Frmt +7", "Frmt +8", "Frmt +9", "Frmt +10", "Frmt +11", "Frmt +12"
};

const std::array<const char*, 32> kTimbreNames {
    "Neutral", "Amp Bass 1", "Amp Bass 2", "Amp Guitar 1", "Amp Guitar 2", "Dance Mix", "Earbuds New",
    "Earbuds Old", "Boom Box 1", "Boom Box 2", "Gramophone 1", "Gramophone 2", "Headphones 1", "Headphones 2",
    "Into The Pale", "Low & Soft", "Megaphone 1", "Megaphone 2", "Phone Handset", "Phone Mobile",
    "Radio Transistor 1", "Radio Transistor 2", "Radio Tube 1", "Radio Tube 2", "Speaker Old 1",
    "Speaker Old 2", "Speaker Old 3", "Studio Large", "Studio Medium", "Studio Old", "Studio Small",
    "Studio Tiny"
};

const std::array<const char*, 20> kDelayDivisionNames {
    "1/16", "1/8T", "1/16D", "1/8", "1/4T", "1/8D", "1/4", "1/2T", "1/4D", "1/2", "1/1T", "1/2D", "4/4",
    "5/4", "6/4", "7/4", "8/4", "10/4", "12/4", "16/4"
};
// clang-format on
