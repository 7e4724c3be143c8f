#pragma once

// Tempo divisions of the NuDelay's synced time: the text shown and the length in beats.
struct NuDelayDivision
{
    const char* text;
    float beats;
};

inline constexpr NuDelayDivision nuDelayDivisions[] = {
    { "1/16", 0.25f },       { "1/8T", 1.0f / 3.0f }, { "1/16D", 0.375f },     { "1/8", 0.5f },
    { "1/4T", 2.0f / 3.0f }, { "1/8D", 0.75f },       { "1/4", 1.0f },         { "1/2T", 4.0f / 3.0f },
    { "1/4D", 1.5f },        { "1/2", 2.0f },         { "1/1T", 8.0f / 3.0f }, { "1/2D", 3.0f },
    { "4/4", 4.0f },         { "5/4", 5.0f },         { "6/4", 6.0f },         { "7/4", 7.0f },
    { "8/4", 8.0f },         { "10/4", 10.0f },       { "12/4", 12.0f },       { "16/4", 16.0f },
};

inline constexpr int nuDelayDivisionCount = static_cast<int> (sizeof (nuDelayDivisions) / sizeof (nuDelayDivisions[0]));
