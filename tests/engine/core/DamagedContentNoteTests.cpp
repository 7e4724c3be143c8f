// Notes on damaged sample content: data shorter than its zone says, loops that lie outside the data. The
// note may sound wrong or not at all, but it ends on its note-off, and the item it used is released once
// the part has moved on.
#include "content/writer/BankWriter.h"
#include "content/writer/ItemPayloads.h"
#include "engine/ContentItemKey.h"
#include "engine/MidiMessageNames.h"
#include "engine/MorrowBank.h"
#include "tests/engine/core/EngineTestSupport.h"
#include "tests/engine/harness/EngineHarness.h"
#include "tests/engine/harness/PatchImageBuilder.h"
#include "engine/core/MorrowProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine_test;
using vantor::harness::EngineHarness;

namespace
{
struct ZoneDamage
{
    const char* what;
    int dataFrames; // frames the sample really holds
    std::int32_t endFrame, loopLength; // what its zone claims
    std::size_t keptBytes = 0; // when set, the sample item is cut to this many bytes
};

// The engine archive with sample bank 10 holding one zone over a sine of `damage.dataFrames` frames.
ArchiveWriter archiveWithDamagedSample (const ZoneDamage& damage)
{
    auto archive = vantor::harness::makeEngineArchive ({});
    BankWriter samples (contentKindSample);
    std::vector<std::int16_t> sine ((std::size_t) damage.dataFrames);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = (std::int16_t) std::lround (16000.0 * std::sin (2.0 * 3.14159265358979 * 440.0 * (double) i / 44100.0));
    ZoneListEntry zone;
    zone.rootNote = 69;
    auto item = makeSampleInt16 (1, 44100, sine);
    if (damage.keptBytes != 0)
        item.resize (std::min (item.size(), damage.keptBytes));
    zone.sampleIndex = samples.addSample (item);
    zone.endFrame = damage.endFrame;
    zone.loopLength = damage.loopLength;
    samples.addItem ("Sine", "", makeZoneList ({ zone }));
    archive.addEntry (BankWriter::entryName ("Banks", 10, "Samples"), samples.build());
    return archive;
}
} // namespace

TEST (DamagedContentNotes, ANoteOnDamagedContentEndsAndReleasesItsContent)
{
    const ZoneDamage cases[] = {
        { "loop longer than the data", 4410, 4410, 44100 },
        { "data shorter than the zone, looped", 1000, 44100, 44100 },
        { "data shorter than the zone, one shot", 1000, 1000000, 0 },
        { "loop start past the zone end", 4410, 4410, -2000 },
        { "zone end and loop far past the data", 100, 2000000000, 1999999000 },
        { "a single frame of data", 1, 44100, 44100 },
        { "sample item cut inside its data", 44100, 44100, 44100, 20000 },
        { "sample item cut inside its header", 44100, 44100, 44100, 6 },
    };
    for (const auto& c : cases)
    {
        EngineHarness harness (archiveWithDamagedSample (c), { rate, block, nullptr });
        harness.loadPatch (vantor::harness::sinePatch().build());
        harness.loadContent();
        harness.prepare (rate, block);
        Morrow& engine = harness.engine();
        ASSERT_EQ (sampleUses (harness.content()), 1) << c.what;

        harness.midi ({ midi_status::noteOn, 69, 100 });
        for (int b = 0; b < 40; ++b)
            harness.render (block);
        engine.setParameter (1, PartParameterId::kindItem, valueFor (5, 128.9f)); // the part moves on while the note sounds
        harness.tick();

        harness.midi ({ midi_status::noteOff, 69, 0 });
        float last = 0.0f;
        for (int b = 0; b < 400; ++b)
        {
            const auto rendered = harness.render (block);
            last = 0.0f;
            for (float x : rendered.left)
                last = std::max (last, std::fabs (x));
        }
        EXPECT_EQ (MorrowProbe (engine).activeVoiceCount(), 0) << c.what << ": the note ended";
        EXPECT_LT (last, 1.0e-5f) << c.what << ": silent after the release";

        harness.tick();
        EXPECT_EQ (sampleUses (harness.content()), 0) << c.what << ": its content released";
    }
}
