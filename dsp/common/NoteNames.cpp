/*
 * Turns a note number into text by splitting it into a pitch class and an octave.
 */
#include "dsp/common/NoteNames.h"

#include "dsp/common/TextBuffer.h"

namespace
{
constexpr const char* noteNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
} // namespace

void formatNoteName (char* buffer, std::size_t capacity, int note, bool namesOnly)
{
    // The second modulo keeps the index in 0..11 for negative notes: -1 leaves -1, then 11.
    const int pitchClass = ((note % 12) + 12) % 12;
    const char* name = noteNames[pitchClass];

    if (namesOnly)
        copyText (buffer, capacity, name);
    else if (note > 127)
        copyText (buffer, capacity, "OFF");
    else
        writeText (buffer, capacity, "%s%i", name, note / 12 - 2);
}
