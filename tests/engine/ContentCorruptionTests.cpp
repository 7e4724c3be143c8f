// Archives made by our writer and then damaged: each gives a clear failure (no archive, no bank or no
// item), never a read outside the data.
#include "engine/ContentValidation.h"
#include "engine/MorrowContent.h"
#include "tests/engine/ContentFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace vantor::test;

namespace
{
// Takes 64 bits so that callers can pass hex and negative constants alike, then narrows. Each
// value used here, from -100 to 0x7FFFFFF0, fits in 32 bits, so nothing is lost.
void poke32 (Bytes& bytes, std::size_t offset, std::int64_t value)
{
    setI32 (bytes, offset, static_cast<std::int32_t> (value));
}

// Offsets within a bank built by BankWriter.
constexpr std::size_t dataBlock = 88;
// 88 + 16 = 104. The cases below damage the four 32-bit values in front of it at +0, +4, +8 and
// +12, then the item's name offset at +0, data offset at +16 and size at +20.
constexpr std::size_t firstItem = dataBlock + 16;

// open() compares against this bank's only item, its name "Ensemble" and its size of 100 bytes, so
// a change here needs the same change there.
Bytes patchBank()
{
    BankWriter bank (contentKindPatch);
    bank.setSecondText ("Factory");
    bank.addItem ("Ensemble", "", patternBytes (100, 1));
    return bank.build();
}

// With a single entry, the local header starts at byte 0 of the archive. The fixed offsets in the
// tests rely on that.
Bytes archiveWith (const Bytes& bank)
{
    ArchiveWriter archive;
    archive.addEntry (BankWriter::entryName ("P", 5, "Bank"), bank);
    return archive.build();
}

// Must be built from the same name arguments as archiveWith, otherwise the offsets into the bank
// miss their fields. The 30 is the fixed part of a ZIP local header, and the sum holds only while
// the entry has no extra field.
const std::size_t entryData = 30 + BankWriter::entryName ("P", 5, "Bank").size(); // after the local header and name

// Ordered by how far opening gets: each value before intact names the first stage that failed, so
// a case also proves that the earlier stages still worked.
enum class Outcome
{
    noArchive,
    noBank,
    noItem,
    intact,
};

// Walks the stages in order with a new content manager and returns at the first that fails. The
// file name is the same for each call, so every archive replaces the one before it.
Outcome open (const TempFolder& folder, const Bytes& archive)
{
    MorrowContent content;
    if (! content.loadArchive (writeFile (folder, "damaged.big", archive), false))
        return Outcome::noArchive;
    if (content.getBank (5, contentKindPatch) == nullptr)
        return Outcome::noBank;
    char name[32];
    content.getItemName (contentKindPatch, 5, 0, name);
    auto item = content.extractItem (contentKindPatch, 5, 0);
    if (item == nullptr)
        return Outcome::noItem;
    // A wrong name counts as a missing item too. A damaged name offset therefore ends in noItem
    // whether extractItem refuses the item or still returns its 100 bytes under another name.
    return item->size() == 100 && std::string (name) == "Ensemble" ? Outcome::intact : Outcome::noItem;
}
} // namespace

// Each case damages one thing in an otherwise good archive and states the stage at which opening
// has to stop. The undamaged case is the control: without it, a fixture that never opened would
// pass the failure cases for the wrong reason.
TEST (ContentCorruption, DamagedArchivesFailClearly)
{
    const Bytes good = archiveWith (patchBank());
    // A ZIP end record without a comment is 22 bytes long and closes the file.
    const std::size_t end = good.size() - 22;
    // The directory holds one header of 46 fixed bytes plus the name. The name's length is
    // entryData - 30, so the directory starts that many bytes before the end record.
    const std::size_t directory = end - (entryData - 30 + 46);

    struct Case
    {
        const char* what;
        std::function<void (Bytes&)> damage;
        Outcome expected;
    };
    // Offsets relative to directory reach the ZIP directory header, those relative to end reach
    // the end record, small plain ones reach the local header at byte 0, and those from entryData
    // reach the bank itself.
    const std::vector<Case> cases = {
        { "undamaged", [] (Bytes&) {}, Outcome::intact },
        { "truncated to nothing", [] (Bytes& b) { b.clear(); }, Outcome::noArchive },
        { "truncated inside the end record", [] (Bytes& b) { b.resize (b.size() - 1); }, Outcome::noArchive },
        { "truncated before the directory", [directory] (Bytes& b) { b.resize (directory); }, Outcome::noArchive },
        { "truncated to 21 bytes", [] (Bytes& b) { b.resize (21); }, Outcome::noArchive },
        { "archive comment", [] (Bytes& b) { b.push_back ('x'); }, Outcome::noArchive },
        { "directory offset past the end", [end] (Bytes& b) { poke32 (b, end + 16, 0x7FFFFFF0); }, Outcome::noArchive },
        { "directory size past the end", [end] (Bytes& b) { poke32 (b, end + 12, 0x7FFFFFF0); }, Outcome::noArchive },
        { "more entries than the directory holds", [end] (Bytes& b) { b[end + 8] = 2; }, Outcome::noArchive },
        { "directory name length past the directory",
          [directory] (Bytes& b)
          {
              // Low byte first, the two bytes make a name length of 0x7FFF = 32767, far more than
              // the one-entry directory holds.
              b[directory + 28] = 0xFF;
              b[directory + 29] = 0x7F;
          },
          Outcome::noArchive },
        { "compressed entry", [directory] (Bytes& b) { b[directory + 10] = 8; }, Outcome::noBank },
        { "compressed local header", [] (Bytes& b) { b[8] = 8; }, Outcome::noBank },
        { "entry size larger than stored",
          [directory] (Bytes& b)
          {
              // Compressed and plain size are changed together, so the entry still looks stored
              // without compression and its size is the only thing wrong.
              poke32 (b, directory + 20, 100000);
              poke32 (b, directory + 24, 100000);
          },
          Outcome::noBank },
        { "entry size smaller than the bank",
          [directory] (Bytes& b)
          {
              // 100 bytes end 12 bytes into the data block, which starts at 88, so the entry stops
              // before its first item record at 104.
              poke32 (b, directory + 20, 100);
              poke32 (b, directory + 24, 100);
          },
          Outcome::noBank },
        { "local header offset past the directory", [directory] (Bytes& b) { poke32 (b, directory + 42, 0x7FFFFFF0); },
          Outcome::noBank },
        { "local header signature", [] (Bytes& b) { b[0] = 'X'; }, Outcome::noBank },
        { "local extra length pushes data past the directory",
          [] (Bytes& b)
          {
              // An extra length of 0xFFFF = 65535 moves the computed start of the data that far
              // past the name, beyond the end of this small archive.
              b[28] = 0xFF;
              b[29] = 0xFF;
          },
          Outcome::noBank },
        { "bank tag", [] (Bytes& b) { b[entryData] = 'Q'; }, Outcome::noBank },
        { "bank mark", [] (Bytes& b) { b[entryData + 41] = 'V'; }, Outcome::noBank },
        { "bank kind 0", [] (Bytes& b) { b[entryData + 48] = 0; }, Outcome::noBank },
        { "bank format 21", [] (Bytes& b) { b[entryData + 50] = 21; }, Outcome::noBank },
        { "data block larger than the entry", [] (Bytes& b) { poke32 (b, entryData + 84, 0x7FFFFFF0); }, Outcome::noBank },
        { "negative data block", [] (Bytes& b) { poke32 (b, entryData + 84, -5); }, Outcome::noBank },
        { "item count past the data block", [] (Bytes& b) { poke32 (b, entryData + dataBlock, 1000000); },
          Outcome::noBank },
        { "negative item count", [] (Bytes& b) { poke32 (b, entryData + dataBlock, -1); }, Outcome::noBank },
        { "sample table past the data block", [] (Bytes& b) { poke32 (b, entryData + dataBlock + 12, 1000000); },
          Outcome::noBank },
        { "sample table offset negative", [] (Bytes& b) { poke32 (b, entryData + dataBlock + 8, -64); }, Outcome::noBank },
        { "names block past the data", [] (Bytes& b) { poke32 (b, entryData + dataBlock + 4, 0x7FFFFFF0); },
          Outcome::noItem },
        { "name offset past the data", [] (Bytes& b) { poke32 (b, entryData + firstItem, 0x7FFFFF00); }, Outcome::noItem },
        { "negative name offset", [] (Bytes& b) { poke32 (b, entryData + firstItem, -100); }, Outcome::noItem },
        { "item offset past the entry", [] (Bytes& b) { poke32 (b, entryData + firstItem + 16, 0x7FFFFFF0); },
          Outcome::noItem },
        { "negative item offset", [] (Bytes& b) { poke32 (b, entryData + firstItem + 16, -8); }, Outcome::noItem },
        { "item size past the entry", [] (Bytes& b) { poke32 (b, entryData + firstItem + 20, 0x7FFFFFF0); },
          Outcome::noItem },
        { "negative item size", [] (Bytes& b) { poke32 (b, entryData + firstItem + 20, -100); }, Outcome::noItem },
    };

    TempFolder folder;
    for (const auto& c : cases)
    {
        // Starts again from the good bytes, so that damage from one case can't carry over into the
        // next.
        Bytes damaged = good;
        c.damage (damaged);
        EXPECT_EQ (open (folder, damaged), c.expected) << c.what;
    }
}

// The reader has to find an entry's data through the lengths in its local header. Using the
// directory's extra length of 0 would start the bank four bytes too early, on the inserted field.
TEST (ContentCorruption, LocalExtraFieldsThatDifferFromTheDirectoryAreHonoured)
{
    Bytes archive = archiveWith (patchBank());
    const Bytes extra = { 0xCA, 0xFE, 0x00, 0x00 };
    // Placed between the name and the bank, so the bank and everything after it move up by four
    // bytes while the local header stays at byte 0.
    archive.insert (archive.begin() + static_cast<std::ptrdiff_t> (entryData), extra.begin(), extra.end());
    archive[28] = 4; // local extra length; the directory still says 0
    // Taken after the insertion, because the end record has moved as well.
    const std::size_t end = archive.size() - 22;
    std::int32_t directoryOffset = 0;
    // Copied with memcpy because the field need not be aligned for a 32-bit read.
    std::memcpy (&directoryOffset, archive.data() + end + 16, 4);
    // The directory moved by the four inserted bytes, so its recorded offset has to follow. Its
    // size and the entry's local header offset are still right.
    setI32 (archive, end + 16, directoryOffset + 4);

    TempFolder folder;
    EXPECT_EQ (open (folder, archive), Outcome::intact);
}

// Here the archive and the bank are sound and only the item's own bytes are wrong. Both ways to
// reach an item have to refuse it: extractItem at once, and the loader when loadStep gets to it,
// without leaving a use count or counted memory behind.
TEST (ContentCorruption, ItemsThatWouldMisleadPlaybackAreTreatedAsMissing)
{
    auto zoneList = [] (std::vector<ZoneListEntry> zones) { return makeZoneList (zones); };
    Bytes noEnd = zoneList ({ { 60, 127, 60, 0, 1, 10 } });
    // 60 << 24 is 0x3C000000: the top byte becomes 60 and the three below it 0, so the only record
    // no longer reaches up to note 127 and the list has no end.
    setI32 (noEnd, 0, 60 << 24);

    struct Case
    {
        const char* what;
        int kind;
        Bytes item;
    };
    // The zone cases are measured against the one sample added below, number 1 with 16 frames.
    // Sample 2 is therefore past the table, an end of 17 is one frame too far, and a loop of 11
    // doesn't fit in a zone of 10.
    const std::vector<Case> cases = {
        { "tuning count 0", contentKindTuning,
          []
          {
              Bytes t = makeTuningTable (std::vector<float> (3, 0.0f));
              setI32 (t, 0, 0);
              return t;
          }() },
        { "tuning count 129", contentKindTuning, makeTuningTable (std::vector<float> (129, 0.0f)) },
        { "tuning shorter than its count", contentKindTuning,
          []
          {
              // Twelve entries follow the count, while a count of 100 would need 4 + 4 * 100 = 404
              // bytes.
              Bytes t = makeTuningTable (std::vector<float> (12, 0.0f));
              setI32 (t, 0, 100);
              return t;
          }() },
        { "negative tuning count", contentKindTuning,
          []
          {
              // Read as unsigned, -3 would be a huge count, so the sign has to be checked as well
              // as the upper limit.
              Bytes t = makeTuningTable (std::vector<float> (12, 0.0f));
              setI32 (t, 0, -3);
              return t;
          }() },
        { "zone list without end record", contentKindSample, noEnd },
        { "zone naming a sample past the table", contentKindSample, zoneList ({ { 127, 127, 60, 0, 2, 10 } }) },
        { "zone naming a negative sample", contentKindSample, zoneList ({ { 127, 127, 60, 0, -1, 10 } }) },
        { "loop longer than its zone", contentKindSample, zoneList ({ { 127, 127, 60, 0, 1, 10, 11 } }) },
        { "negative zone end", contentKindSample, zoneList ({ { 127, 127, 60, 0, 1, -10 } }) },
        { "zone ending past its sample", contentKindSample, zoneList ({ { 127, 127, 60, 0, 1, 17 } }) },
        { "short wavetable", contentKindWavetable, patternBytes (1000, 1) },
        { "tone wheel wave past the table", contentKindDrawbar,
          []
          {
              Bytes w = makeToneWheelTable (0.0f, {});
              setI32 (w, 4 * 15, 100000);
              return w;
          }() },
        { "tone wheel without guard frames", contentKindDrawbar,
          []
          {
              Bytes w = makeToneWheelTable (0.0f, {});
              // Only the length changes. The values in the table stay as written, so the check has
              // to compare them with the size of the item.
              w.resize (w.size() - 32);
              return w;
          }() },
    };

    TempFolder folder;
    for (const auto& c : cases)
    {
        BankWriter bank (c.kind);
        bank.addItem ("Bad", "", c.item);
        bank.addSample (makeSampleInt16 (1, 44100, std::vector<std::int16_t> (16, 0))); // sample 1
        ArchiveWriter archive;
        archive.addEntry (BankWriter::entryName ("B", 2, "Bad"), bank.build());

        MorrowContent content;
        // Must succeed: the damage lies inside the item, and a refused archive would make the
        // checks after it meaningless.
        ASSERT_TRUE (content.loadArchive (writeFile (folder, "bad.big", archive.build()), false)) << c.what;
        EXPECT_EQ (content.extractItem (c.kind, 2, 0), nullptr) << c.what;

        ContentHandle* handle = content.loadItem (c.kind, 2, 0, false);
        // A handle is given because the item is listed in its bank. That its bytes are unusable
        // shows only once loadStep has read them.
        ASSERT_NE (handle, nullptr) << c.what;
        bool more = false;
        int loaded = 0, pending = 0;
        content.loadStep (more, loaded, pending);
        EXPECT_EQ (handle->load(), nullptr) << c.what;
        // No unloadItem was called, so the loader itself has to give back the use that loadItem
        // took when it drops the bad item.
        EXPECT_EQ (content.getBank (2, c.kind)->item (0)->a.useCount.load(), 0) << c.what;
        EXPECT_EQ (content.loadedMemory(), 0) << c.what;
    }
}

// First checks the validation alone on four damaged samples, then shows that the loader applies
// it: a good zone list still loads, but the bad sample it names stays absent.
TEST (ContentCorruption, SampleItemsWhoseLengthsLieAreNotLoaded)
{
    Bytes longer = makeSampleInt16 (1, 44100, std::vector<std::int16_t> (16, 0));
    // The length field now claims 1000 frames, though only 16 are stored.
    setI32 (longer, 4, 1000);
    Bytes noRate = makeSampleInt16 (1, 0, std::vector<std::int16_t> (16, 0));
    Bytes threeChannels = makeSampleInt16 (1, 44100, std::vector<std::int16_t> (16, 0));
    threeChannels[12] = 3;
    Bytes compressedShort = makeSampleInt16 (1, 44100, std::vector<std::int16_t> (16, 0));
    compressedShort[13] = 0; // compressed: needs 256 bytes of decoder states per channel

    // The braces copy the four samples into a temporary list that lives until the loop ends.
    for (const auto& sample : { longer, noRate, threeChannels, compressedShort })
    {
        auto block = ContentBlock::make (sample.size());
        std::memcpy (block->data(), sample.data(), sample.size());
        EXPECT_FALSE (isValidSampleData (*block));
    }

    TempFolder folder;
    BankWriter bank (contentKindSample);
    const int bad = bank.addSample (longer);
    // The zone ends at frame 10, inside both the 16 frames stored and the 1000 claimed, so the
    // list itself gives no reason for refusal.
    bank.addItem ("Zones", "", makeZoneList ({ { 127, 127, 60, 0, bad, 10 } }));
    ArchiveWriter archive;
    archive.addEntry (BankWriter::entryName ("S", 1, "Samples"), bank.build());
    MorrowContent content;
    ASSERT_TRUE (content.loadArchive (writeFile (folder, "s.big", archive.build()), false));
    ContentHandle* zones = content.loadItem (contentKindSample, 1, 0, false);
    bool more = false;
    int loaded = 0, pending = 0;
    content.loadStep (more, loaded, pending);
    // One pass is enough to load the list and to try the sample it names, so the null below means
    // refused, not still waiting.
    EXPECT_NE (zones->load(), nullptr);
    EXPECT_EQ (content.getSampleData (contentKindSample, 1, bad), nullptr);
}
