// The modulation sources and destinations by id, with their names.
#include "engine/ModulationTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
template <typename Format>
std::string textOf (Format format)
{
    char buffer[32];
    // The fill holds no terminator, so the formatter has to write one itself, even for an empty
    // name.
    std::memset (buffer, 'x', sizeof (buffer));
    format (buffer);
    return buffer;
}
} // namespace

TEST (EngineModulationTables, SourcesAndDestinations)
{
    struct SourceCase
    {
        int id;
        ModSourceKind kind;
        int index;
        const char* name;
    };
    // Slot outputs start at id 29: the index is id - 29 and the name counts from 1, so 43 gives
    // index 14 and "Row 15". The names run on past the last slot output, by id - 28: 44 is still
    // "Row 16" though its kind is zero, and 99 is "Row 71".
    const SourceCase sources[] = {
        { 0, ModSourceKind::zero, 0, "" },
        { 2, ModSourceKind::random, 0, "Random" },
        { 11, ModSourceKind::foot, 0, "Foot Ctl" },
        { 19, ModSourceKind::knob, 5, "Knob 6" },
        { 20, ModSourceKind::tuningOffset, 0, "Scale2" },
        { 28, ModSourceKind::ampEnvelope, 0, "Amp Env" },
        { 29, ModSourceKind::slotOutput, 0, "Row 1" },
        { 31, ModSourceKind::slotOutput, 2, "Row 3" },
        { 43, ModSourceKind::slotOutput, 14, "Row 15" },
        { 44, ModSourceKind::zero, 0, "Row 16" },
        { 99, ModSourceKind::lastSample, 0, "Row 71" },
        { -3, ModSourceKind::zero, 0, "" },
    };
    for (const auto& s : sources)
    {
        const auto source = modSourceFor (s.id);
        EXPECT_EQ (source.kind, s.kind) << s.id;
        EXPECT_EQ (source.index, s.index) << s.id;
        // Taking the array by reference keeps sizeof (b) at 32; a pointer parameter would give the
        // size of a pointer.
        EXPECT_EQ (textOf ([&] (char (&b)[32]) { formatModSourceName (b, sizeof (b), s.id); }), s.name) << s.id;
    }

    EXPECT_EQ (modDestinationFor (1), ModDestination::pitch);
    EXPECT_EQ (modDestinationFor (15), ModDestination::eq2Frequency);
    EXPECT_EQ (modDestinationFor (0), ModDestination::scratch);
    EXPECT_EQ (modDestinationFor (16), ModDestination::scratch);
    EXPECT_STREQ (modDestinationName (4), "Reso");
    EXPECT_STREQ (modDestinationName (13), "Voice Clip");
    // An id without a name gives an empty string and not null: EXPECT_STREQ would fail on null.
    EXPECT_STREQ (modDestinationName (9), "");
    EXPECT_STREQ (modDestinationName (99), "");
}
