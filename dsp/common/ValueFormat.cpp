/*
 * Formats normalised values as display text, choosing the wording or unit by range before writing
 * through the bounded text helpers.
 */
#include "dsp/common/ValueFormat.h"

#include "dsp/common/TextBuffer.h"

#include <cmath>

void formatPan (char* buffer, std::size_t capacity, float x)
{
    // NaN fails both comparisons and so shows the centre text.
    if (x > 0.505f || x <= 0.495f)
    {
        if (x > 0.5f)
            writeText (buffer, capacity, "R%.0f", static_cast<double> ((x - 0.5f) * 128.0f));
        else
            writeText (buffer, capacity, "L%.0f", static_cast<double> ((0.5f - x) * 128.0f));
    }
    else
    {
        copyText (buffer, capacity, "<C>");
    }
}

void formatTime (char* buffer, std::size_t capacity, float x)
{
    // The two curves meet at 0.5: 4000 x 0.25 is 1000 ms and 32 x 0.03125 is 1 s.
    if (x < 0.5f)
        writeText (buffer, capacity, "%.0f ms", static_cast<double> (4000.0f * x * x));
    else
        writeText (buffer, capacity, "%.2f s", static_cast<double> (32.0f * std::pow (x, 5.0f)));
}

void formatLevel (char* buffer, std::size_t capacity, float x)
{
    // Keeps zero away from log10; at the top, 1 gives +6.0 dB.
    if (x < 1e-4f)
        writeText (buffer, capacity, "-%s", "oo");
    else
        writeText (buffer, capacity, "%+.1f dB", static_cast<double> (20.0f * std::log10 (2.0f * x * x)));
}
