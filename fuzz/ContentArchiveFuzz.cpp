// The content archive: any file opens or is refused without a crash or a read outside the data; every bank
// it lists answers for its items' names and data.

#include "fuzz/FuzzEntry.h"
#include "content/writer/ArchiveWriter.h"
#include "content/writer/BankWriter.h"
#include "content/writer/ItemPayloads.h"
#include "engine/ContentItemKey.h"
#include "engine/MorrowBank.h"
#include "engine/MorrowContent.h"

#include <unistd.h>

#include <fstream>

namespace
{
// The process id keeps fuzzers running side by side from overwriting each other's file; within one
// process every input reuses the same path.
const std::string& scratchPath()
{
    static const std::string path = "/tmp/vantor-archive-fuzz-" + std::to_string ((int) getpid()) + ".big";
    return path;
}

FuzzInput archiveOf (const std::vector<std::pair<std::string, Bytes>>& entries)
{
    ArchiveWriter archive;
    for (const auto& [name, bank] : entries)
        archive.addEntry (name, bank);
    const auto bytes = archive.build();
    return FuzzInput (bytes.begin(), bytes.end());
}

// The sum is cut to a byte, so values wrap at 256: seed 1 gives 1, 32, 63 and, at index 9, 280 -
// 256 = 24.
Bytes pattern (std::size_t size, std::uint8_t seed)
{
    Bytes bytes (size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = (std::uint8_t) (seed + i * 31);
    return bytes;
}
} // namespace

std::vector<FuzzInput> fuzzSeeds()
{
    BankWriter patches (contentKindPatch);
    patches.setSecondText ("Factory");
    patches.addItem ("Ensemble", "model one", pattern (300, 1));
    patches.addItem ("Solo", "model two", pattern (120, 2));

    BankWriter samples (contentKindSample);
    samples.setSecondText ("Strings");
    // The index addSample returns is what a zone's sampleIndex refers to, so the samples go in
    // before the zone list is made.
    const int a = samples.addSample (makeSampleInt16 (1, 44100, std::vector<std::int16_t> (100, 1000)));
    const int b = samples.addSample (makeSampleInt16 (2, 48000, std::vector<std::int16_t> (200, -1000)));
    ZoneListEntry low;
    low.note = 59;
    low.rootNote = 48;
    low.sampleIndex = a;
    low.endFrame = 100;
    low.loopLength = 20;
    ZoneListEntry high;
    high.rootNote = 72;
    high.sampleIndex = b;
    high.endFrame = 100;
    samples.addItem ("Violin", "bowed", makeZoneList ({ low, high }));

    BankWriter tunings (contentKindTuning);
    std::vector<float> cents (12, 0.0f);
    cents[4] = -13.7f;
    tunings.addItem ("Just", "C major", makeTuningTable (cents));

    const auto patchEntry = std::pair { BankWriter::entryName ("Banks", 0, "Patches"), patches.build() };
    const auto sampleEntry = std::pair { BankWriter::entryName ("Banks", 3, "Strings"), samples.build() };
    const auto tuningEntry = std::pair { BankWriter::entryName ("Banks", 0, "Scales"), tunings.build() };
    // One archive per kind for patches and samples, then one holding all three kinds, so mutations
    // also start from a file with several entries.
    return { archiveOf ({ patchEntry }), archiveOf ({ sampleEntry }),
             archiveOf ({ patchEntry, sampleEntry, tuningEntry }) };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    {
        // Truncating leaves no tail of a longer earlier input, and the enclosing block closes the
        // stream, flushing it to disk before loadArchive reads the file.
        std::ofstream out (scratchPath(), std::ios::binary | std::ios::trunc);
        out.write (reinterpret_cast<const char*> (data), (std::streamsize) size);
        if (! out)
            fuzzFailure ("cannot write the scratch file");
    }

    // A new object for each input, so banks of an earlier archive cannot answer for this one.
    // Refusing the file is a valid result, not a failure.
    MorrowContent content;
    if (! content.loadArchive (scratchPath(), false))
        return 0;

    // Kinds count from 1 and include contentKindCount, while bank numbers count from 0.
    for (int kind = 1; kind <= contentKindCount; ++kind)
        for (int number = 0; number < contentBankCount; ++number)
        {
            const auto* bank = content.getBank (number, kind);
            if (bank == nullptr)
                continue;
            char name[64];
            // Asked outside the item loop, so a bank without items is queried for a name too.
            content.getItemName (kind, number, -1, name);
            // The count comes from a bank in the fuzzed file; the cap of 8 bounds the time spent
            // on one input.
            const int items = std::min (bank->itemCount(), 8);
            for (int item = 0; item < items; ++item)
            {
                content.getItemName (kind, number, item, name);
                // The result is dropped: the reading done to produce it is what is being
                // exercised.
                content.extractItem (kind, number, item);
            }
        }
    return 0;
}
