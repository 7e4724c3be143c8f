/*
 * Maps a normalised value to a table row, and the row to a name or a factor. Every lookup goes
 * through syncDivisionIndex, and parsing compares against the formatter's own output, so both
 * directions agree.
 */
#include "dsp/common/SyncDivisions.h"

#include "dsp/common/SyncDivisionTable.h"
#include "dsp/common/TextBuffer.h"

#include <cstring>

int syncDivisionIndex (float value)
{
    const float scaled = value * 20.9f;
    // The negated range test also rejects NaN before the cast. The cast truncates toward zero, so
    // a scaled -0.5 still gives row 0.
    if (! (scaled > -1.0f && scaled < static_cast<float> (syncDivisionCount)))
        return -1;
    return static_cast<int> (scaled);
}

int formatSyncDivision (char* buffer, std::size_t capacity, float value)
{
    const int index = syncDivisionIndex (value);
    if (index < 0)
        return static_cast<int> (copyText (buffer, capacity, ""));

    const char* name = syncDivisionTable[index].name;
    int length = 0;
    while (length < 6 && static_cast<unsigned char> (name[length]) > ' ')
        ++length;

    char text[7] = {};
    for (int i = 0; i < length; ++i)
        text[i] = name[i];
    return static_cast<int> (copyText (buffer, capacity, text));
}

float parseSyncDivision (const char* text)
{
    if (text == nullptr)
        return -1.0f;
    for (int i = 0; i < syncDivisionCount; ++i)
    {
        // The half step keeps rounding away from the neighbouring rows: row 10 gives 10.5 / 20.9,
        // which scales back to about 10.5.
        const float division = (static_cast<float> (i) + 0.5f) / 20.9f;
        char name[16] = {};
        formatSyncDivision (name, division);
        if (std::strcmp (text, name) == 0)
            return division;
    }
    return -1.0f;
}

float syncDivisionFactor (float value)
{
    const int index = syncDivisionIndex (value);
    if (index < 0 || index >= syncDivisionCount - 1)
        return 16.0f;
    return syncDivisionTable[index].factor;
}
