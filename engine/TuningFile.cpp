/*
 * Turns the note lines of a tuning text into a block holding a count and one float offset per
 * note. "note 69=6890" stores 6890 - 6900 = -10, and a later line for the same note replaces it.
 */
#include "engine/TuningFile.h"

#include "engine/ContentValidation.h"
#include "engine/MorrowFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

std::unique_ptr<ContentBlock> readTuningFile (MorrowFile& file)
{
    auto table = ContentBlock::make (4 + 4 * tuningTableLimit);
    if (table == nullptr)
        return nullptr;

    const std::int32_t count = tuningTableLimit;
    std::memcpy (table->data(), &count, sizeof (count));

    char line[256];
    while (file.readLine (line, sizeof (line)))
    {
        int note = 0;
        float cents = 0.0f;
        // The note range keeps the write below inside the table.
        if (std::sscanf (line, "note %d=%f", &note, &cents) != 2 || note < 0 || note > 127 || ! std::isfinite (cents))
            continue;
        const float entry = cents - 100.0f * static_cast<float> (note);
        std::memcpy (table->data() + 4 + 4 * note, &entry, sizeof (entry));
    }
    return table;
}
