/*
 * Builds small, repeatable content for the engine tests, from single banks up to an archive file
 * on disk. makeAllKindsBanks gathers six banks of different kinds, makeArchive turns each into an
 * archive entry, and writeFile stores the built bytes in a temporary folder and returns the path a
 * test loads. Tests rely on the exact bank numbers, item order, sample numbers and payload sizes,
 * so a change to them has to be matched there.
 */
#include "tests/engine/ContentFixture.h"

#include "engine/ContentItemKey.h"

#include <fstream>
#include <sstream>

namespace vantor::test
{
// The cast wraps at 256: seed 1 gives 1, 8, 15, and index 37 gives 260 - 256 = 4. As 7 is odd,
// values repeat only after 256 bytes, so shifted data shows up in a comparison.
Bytes patternBytes (std::size_t size, std::uint8_t seed)
{
    Bytes out (size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t> (seed + i * 7);
    return out;
}

BankWriter makeSampleBank()
{
    BankWriter bank (contentKindSample);
    bank.setSecondText ("Ensemble samples");
    const int s1 = bank.addSample (makeSampleInt16 (1, 44100, std::vector<std::int16_t> (100, 1000)));
    // Two channels share the 200 values, which leaves 100 frames, just enough for the zone that
    // ends at 100.
    const int s2 = bank.addSample (makeSampleInt16 (2, 48000, std::vector<std::int16_t> (200, -1000)));
    const int s3 = bank.addSample (makeSampleFloat (1, 44100, std::vector<float> (50, 0.25f)));

    // The first part uses samples 1 and 2 and the second only sample 3, so tests can tell which
    // part was loaded.
    bank.addItem ("Violin", "bowed", makeZoneList ({ { 59, 127, 48, 0, s1, 100, 20 }, { 127, 127, 72, 0, s2, 100, 0 } }),
                  makeZoneList ({ { 127, 127, 60, 0, s3, 50, 0 } }));
    bank.addItem ("Cello", "", makeZoneList ({ { 127, 127, 36, 0, s1, 90, 10 } }));
    return bank;
}

// Bank numbers need to differ only within a kind: patches and tunings both use 0.
std::vector<FixtureBank> makeAllKindsBanks()
{
    std::vector<FixtureBank> banks;

    BankWriter patches (contentKindPatch);
    patches.setSecondText ("Factory");
    patches.addItem ("Ensemble", "model one", patternBytes (300, 1));
    patches.addItem ("Solo", "model two", patternBytes (310, 2));
    banks.push_back ({ contentKindPatch, 0, "Patches", std::move (patches) });

    banks.push_back ({ contentKindSample, 3, "Strings", makeSampleBank() });

    BankWriter wavetables (contentKindWavetable);
    std::vector<std::vector<float>> waves (128, std::vector<float> (2048));
    // A 64-step ramp from -1 to 31/32, scaled by w / 127: wave 0 is silent and wave 127 has full
    // height.
    for (int w = 0; w < 128; ++w)
        for (int j = 0; j < 2048; ++j)
            waves[static_cast<std::size_t> (w)][static_cast<std::size_t> (j)] = static_cast<float> ((j % 64) - 32) / 32.0f
                                                                                * (static_cast<float> (w) / 127.0f);
    wavetables.addItem ("Saws", "", makeWavetable (waves));
    banks.push_back ({ contentKindWavetable, 1, "Waves", std::move (wavetables) });

    BankWriter tunings (contentKindTuning);
    std::vector<float> cents (12, 0.0f);
    cents[4] = -13.7f;
    tunings.addItem ("Just", "C major", makeTuningTable (cents));
    banks.push_back ({ contentKindTuning, 0, "Scales", std::move (tunings) });

    BankWriter drawbars (contentKindDrawbar);
    std::vector<std::vector<std::int16_t>> wheels (12, std::vector<std::int16_t> (64, 100));
    drawbars.addItem ("Wheels", "", makeToneWheelTable (0.01f, wheels));
    banks.push_back ({ contentKindDrawbar, 2, "Organ", std::move (drawbars) });

    BankWriter phrases (contentKindPhrase);
    phrases.addItem ("Arp Up", "", patternBytes (64, 9));
    banks.push_back ({ contentKindPhrase, 7, "Phrases", std::move (phrases) });
    return banks;
}

ArchiveWriter makeArchive (const std::vector<FixtureBank>& banks)
{
    ArchiveWriter archive;
    for (const auto& b : banks)
        archive.addEntry (BankWriter::entryName ("Banks", b.number, b.name), b.bank.build());
    return archive;
}

// Replaces an existing file. A folder named within name has to exist already, as the stream
// doesn't create it and a failed write isn't reported.
std::string writeFile (const TempFolder& folder, const std::string& name, const Bytes& bytes)
{
    const auto path = folder.file (name).getFullPathName().toStdString();
    std::ofstream out (path, std::ios::binary);
    out.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
    return path;
}

// Binary mode keeps line ends as stored. A file that can't be opened gives an empty string.
std::string readTextFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace vantor::test
