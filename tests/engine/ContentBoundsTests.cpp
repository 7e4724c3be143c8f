// Archives made to make the reader work without end: shared or repeated bank data, huge tables, zone lists
// of very many samples, and things that are not files where item files are expected. Work is counted
// (banks parsed, loader steps), never timed.
#include "engine/MorrowContent.h"
#include "engine/MorrowFile_stdio.h"
#include "engine/ZipDirectory.h"
#include "tests/engine/ContentFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vantor::test;

namespace
{
// Size of a ZIP end record without an archive comment. The helpers find the record by counting
// back from the end of the file, which works only while the writer adds no comment.
constexpr int endRecordSize = 22;

// Little-endian, as ZIP stores its fields. Each byte is widened before the shift, since a byte of
// 0x80 or more shifted by 24 as a signed int would not fit. The caller must make sure that at + 3
// lies inside the buffer.
std::uint32_t readU32 (const Bytes& b, std::size_t at)
{
    return static_cast<std::uint32_t> (b[at]) | (static_cast<std::uint32_t> (b[at + 1]) << 8)
           | (static_cast<std::uint32_t> (b[at + 2]) << 16) | (static_cast<std::uint32_t> (b[at + 3]) << 24);
}

// Overwrites two bytes in place, while putU16 appends. Higher bits are dropped, so 65535 is the
// largest count it can store.
void writeU16 (Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t> (v);
    b[at + 1] = static_cast<std::uint8_t> (v >> 8);
}

// An archive of one entry whose directory record is repeated: every copy points at the same bank data.
Bytes withRepeatedDirectoryEntry (const Bytes& oneEntryArchive, int copies)
{
    // In the end record, offset 16 holds where the directory starts and offset 12 its size. With a
    // single entry the whole directory is that one record, so copying this range copies exactly
    // one record.
    const std::size_t end = oneEntryArchive.size() - endRecordSize;
    const std::size_t directoryOffset = readU32 (oneEntryArchive, end + 16);
    const std::size_t directorySize = readU32 (oneEntryArchive, end + 12);
    const Bytes record (oneEntryArchive.begin() + static_cast<std::ptrdiff_t> (directoryOffset),
                        oneEntryArchive.begin() + static_cast<std::ptrdiff_t> (directoryOffset + directorySize));

    Bytes out (oneEntryArchive.begin(), oneEntryArchive.begin() + static_cast<std::ptrdiff_t> (directoryOffset));
    for (int i = 0; i < copies; ++i)
        out.insert (out.end(), record.begin(), record.end());
    Bytes endRecord (oneEntryArchive.begin() + static_cast<std::ptrdiff_t> (end), oneEntryArchive.end());
    // The directory still starts at the same offset, so that field stays as it is. The two entry
    // counts, at 8 and 10, and the directory size at 12 have to match the copies, or the archive
    // would be refused for a reason other than the one under test.
    writeU16 (endRecord, 8, static_cast<std::uint32_t> (copies));
    writeU16 (endRecord, 10, static_cast<std::uint32_t> (copies));
    setI32 (endRecord, 12, static_cast<std::int32_t> (record.size() * static_cast<std::size_t> (copies)));
    out.insert (out.end(), endRecord.begin(), endRecord.end());
    return out;
}

// Looks for a part of the text in any note, so tests can check the telling words without fixing
// the whole message.
bool hasNoteContaining (const MorrowContent& content, const std::string& text)
{
    const auto& notes = content.archiveNotes();
    return std::any_of (notes.begin(), notes.end(),
                        [&] (const std::string& n) { return n.find (text) != std::string::npos; });
}

// What one call of loadStep did: the steps it took, the memory figure it returned and the number
// it reported as pending.
struct LoaderPass
{
    std::int64_t steps = 0;
    std::int64_t memory = 0;
    int pending = 0;
};

// The step counter keeps running over the life of the content object, so the cost of one pass is
// the difference around a single loadStep call. Tests request or release items first, run this,
// and then look at the handles.
LoaderPass onePass (MorrowContent& content)
{
    const auto before = content.loaderStepCount();
    bool more = false;
    int loaded = 0, pending = 0;
    const auto memory = content.loadStep (more, loaded, pending);
    return { content.loaderStepCount() - before, memory, pending };
}
} // namespace

TEST (ContentBounds, EntriesSharingOneBanksDataAreRefusedWithoutParsingIt)
{
    TempFolder folder;
    ArchiveWriter one;
    one.addEntry (BankWriter::entryName ("S", 5, "Strings"), makeSampleBank().build());
    const Bytes single = one.build();

    struct Case
    {
        int copies;
        bool opens;
        const char* note;
    };
    // The two counts end differently. With 2000 copies the archive opens and the entries are
    // dropped one and all; 65535 is refused as a count, so loadArchive itself fails.
    for (const Case c : { Case { 2000, true, "overlaps another entry's" }, Case { 65535, false, "65535 entries" } })
    {
        MorrowContent content;
        const auto path = writeFile (folder, "Shared" + std::to_string (c.copies) + ".big",
                                     withRepeatedDirectoryEntry (single, c.copies));
        EXPECT_EQ (content.loadArchive (path, false), c.opens) << c.copies;
        EXPECT_EQ (content.parsedBankCount(), 0) << c.copies;
        // Not even the first copy is kept, unlike separate banks with the same kind and number,
        // where the first one wins.
        EXPECT_EQ (content.getBank (5, contentKindSample), nullptr) << c.copies;
        EXPECT_TRUE (hasNoteContaining (content, c.note)) << c.copies;
    }
}

TEST (ContentBounds, EntriesWhoseDataPartlyOverlapAreRefusedAndTheirNeighboursStay)
{
    // Adjacent entries of a writer's archive never share a byte: all of them are read.
    TempFolder folder;
    {
        MorrowContent content;
        ASSERT_TRUE (
            content.loadArchive (writeFile (folder, "Vantor.big", makeArchive (makeAllKindsBanks()).build()), false));
        // The counterpart to the refusal below: entries that merely touch must not be taken for
        // overlapping ones, so no note may appear and each bank must be parsed.
        EXPECT_TRUE (content.archiveNotes().empty());
        EXPECT_EQ (content.parsedBankCount(), static_cast<int> (makeAllKindsBanks().size()));
    }

    // An outer entry whose data holds a whole local header and bank, and a directory record that points
    // at that inner bank: the two overlap, a third entry does not.
    const std::string innerName = BankWriter::entryName ("S", 5, "Inner");
    const Bytes innerBank = makeSampleBank().build();
    // Ten filler bytes come before the inner local header. The directory record made further down
    // counts on this same 10.
    Bytes outerData (10, 0);
    putU32 (outerData, 0x04034b50);
    putU16 (outerData, 10);
    putU16 (outerData, 0);
    putU16 (outerData, 0); // stored
    putU32 (outerData, 0);
    putU32 (outerData, crc32Of (innerBank));
    putU32 (outerData, static_cast<std::uint32_t> (innerBank.size()));
    putU32 (outerData, static_cast<std::uint32_t> (innerBank.size()));
    putU16 (outerData, static_cast<std::uint16_t> (innerName.size()));
    putU16 (outerData, 0);
    outerData.insert (outerData.end(), innerName.begin(), innerName.end());
    outerData.insert (outerData.end(), innerBank.begin(), innerBank.end());
    // Filler after the inner bank too, so that its data ends inside the outer entry's data and not
    // on the same byte.
    outerData.resize (outerData.size() + 10, 0);

    const std::string outerName = "X/Outer.bin";
    ArchiveWriter writer;
    // This must be the first entry added: the offset in the crafted record assumes that its local
    // header is at the start of the file.
    writer.addEntry (outerName, outerData);
    writer.addEntry (BankWriter::entryName ("S", 6, "Others"), makeSampleBank().build());
    const Bytes plain = writer.build();

    // A directory record for the inner bank, added after the two the writer made.
    Bytes record;
    // Laid out as a ZIP central directory record, 46 bytes before the name. Checksum, sizes and
    // name are the true ones of the inner bank, which leaves the overlap as the reason to refuse
    // it.
    putU32 (record, 0x02014b50);
    putU16 (record, 10);
    putU16 (record, 10);
    putU16 (record, 0);
    putU16 (record, 0);
    putU32 (record, 0);
    putU32 (record, crc32Of (innerBank));
    putU32 (record, static_cast<std::uint32_t> (innerBank.size()));
    putU32 (record, static_cast<std::uint32_t> (innerBank.size()));
    putU16 (record, static_cast<std::uint16_t> (innerName.size()));
    putU16 (record, 0);
    putU16 (record, 0);
    putU16 (record, 0);
    putU16 (record, 0);
    putU32 (record, 0);
    // Local header of 30 bytes, the 11 characters of "X/Outer.bin" and 10 filler bytes: the inner
    // header is at offset 51.
    putU32 (record, static_cast<std::uint32_t> (30 + outerName.size() + 10)); // the inner local header
    record.insert (record.end(), innerName.begin(), innerName.end());

    const std::size_t end = plain.size() - endRecordSize;
    // Cutting off the end record leaves the directory last, so the new record simply extends it.
    // Its start does not move; the counts go from 2 to 3 and the size grows by the new record.
    Bytes crafted (plain.begin(), plain.begin() + static_cast<std::ptrdiff_t> (end));
    crafted.insert (crafted.end(), record.begin(), record.end());
    Bytes endRecord (plain.begin() + static_cast<std::ptrdiff_t> (end), plain.end());
    writeU16 (endRecord, 8, 3);
    writeU16 (endRecord, 10, 3);
    setI32 (endRecord, 12, static_cast<std::int32_t> (readU32 (endRecord, 12) + record.size()));
    crafted.insert (crafted.end(), endRecord.begin(), endRecord.end());
    const auto path = writeFile (folder, "Overlap.big", crafted);

    MorrowFile_stdio file (path, "rb");
    std::vector<ZipEntry> entries;
    std::vector<std::string> notes;
    // Reads the directory without the bank layer first, which shows that the refusal happens here.
    // Both sides of the overlap are dropped and share one note, while the third entry stays.
    ASSERT_TRUE (readZipDirectory (file, entries, &notes));
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].name, BankWriter::entryName ("S", 6, "Others"));
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0], "skipped 2 archive entries whose data overlaps another entry's (the first: \"X/Outer.bin\")");

    MorrowContent content;
    ASSERT_TRUE (content.loadArchive (path, false));
    EXPECT_EQ (content.getBank (5, contentKindSample), nullptr);
    EXPECT_NE (content.getBank (6, contentKindSample), nullptr);
}

TEST (ContentBounds, RepeatedKindAndNumberIsDecidedOnTheHeaderAlone)
{
    TempFolder folder;
    BankWriter bank (contentKindSample);
    for (int i = 0; i < 100; ++i)
        bank.addItem ("Item", "", makeZoneList ({ { 127, 127, 60, 0, 0, 0, 0 } }));
    const Bytes built = bank.build();

    ArchiveWriter archive;
    constexpr int copies = 500;
    // Each copy has its own entry name and its own data, so the overlap rule does not apply and
    // the clash of kind and number alone decides. Parsing all of them would count 500 banks
    // instead of 1.
    for (int i = 0; i < copies; ++i)
        archive.addEntry (BankWriter::entryName ("S", 5, "Copy" + std::to_string (i)), built);

    MorrowContent content;
    ASSERT_TRUE (content.loadArchive (writeFile (folder, "Copies.big", archive.build()), false));
    EXPECT_EQ (content.parsedBankCount(), 1);
    ASSERT_NE (content.getBank (5, contentKindSample), nullptr);
    EXPECT_EQ (content.getBank (5, contentKindSample)->name(), "005Copy0"); // the first one wins
}

TEST (ContentBounds, BanksBeyondTheItemOrSampleLimitAreRefusedWithAMessage)
{
    TempFolder folder;
    BankWriter items (contentKindPatch);
    for (int i = 0; i < 100000; ++i)
        items.addItem ("", "", {});
    BankWriter samples (contentKindSample);
    for (int i = 0; i < MorrowBank::sampleLimit; ++i) // with entry 0, one more than the limit
        samples.addSample ({});
    BankWriter fits (contentKindPatch);
    // Exactly at the limit, which must still load: the limit is the largest count allowed, not the
    // first one refused.
    for (int i = 0; i < MorrowBank::itemLimit; ++i)
        fits.addItem ("", "", {});

    ArchiveWriter archive;
    archive.addEntry (BankWriter::entryName ("P", 1, "Huge"), items.build());
    archive.addEntry (BankWriter::entryName ("S", 2, "Grains"), samples.build());
    archive.addEntry (BankWriter::entryName ("P", 3, "Large"), fits.build());

    MorrowContent content;
    ASSERT_TRUE (content.loadArchive (writeFile (folder, "Big.big", archive.build()), false));
    EXPECT_EQ (content.getBank (1, contentKindPatch), nullptr);
    EXPECT_EQ (content.getBank (2, contentKindSample), nullptr);
    ASSERT_NE (content.getBank (3, contentKindPatch), nullptr);
    EXPECT_EQ (content.getBank (3, contentKindPatch)->itemCount(), MorrowBank::itemLimit);
    EXPECT_TRUE (hasNoteContaining (content, "\"001Huge\" holds 100000 items"));
    // The figure is written out: sampleLimit added samples plus entry 0 make 65537. A change of
    // the limit needs a change of this text.
    EXPECT_TRUE (hasNoteContaining (content, "\"002Grains\" holds 0 items and 65537 sample entries"));
    EXPECT_EQ (content.archiveNotes().size(), 2u);
}

TEST (ContentBounds, AZoneListOfManySamplesLoadsAndUnloadsInAFewSteps)
{
    constexpr int sampleCount = 20000;
    BankWriter bank (contentKindSample);
    std::vector<ZoneListEntry> zones;
    for (int s = 0; s < sampleCount; ++s)
    {
        // Each zone refers to a different sample through the index that addSample returns. These
        // begin at 1, since entry 0 is already there, so the last one equals sampleCount.
        const int index = bank.addSample (makeSampleInt16 (1, 44100, { 100 })); // one frame each
        zones.push_back ({ 0, 0, 60, 0, index, 1, 0 });
    }
    bank.addItem ("Grains", "", makeZoneList (zones));
    ArchiveWriter archive;
    archive.addEntry (BankWriter::entryName ("S", 4, "Grains"), bank.build());

    TempFolder folder;
    MorrowContent content;
    ASSERT_TRUE (content.loadArchive (writeFile (folder, "Grains.big", archive.build()), false));
    ContentHandle* list = content.loadItem (contentKindSample, 4, 0, false);
    ASSERT_NE (list, nullptr);

    const auto loading = onePass (content);
    // One step per sample would take 20000, so this small bound shows that the step count does not
    // grow with the zone list.
    EXPECT_LE (loading.steps, 4);
    ASSERT_NE (list->load(), nullptr);
    for (const int s : { 1, sampleCount / 2, sampleCount })
        EXPECT_NE (content.getSampleData (contentKindSample, 4, s), nullptr) << s;
    EXPECT_GT (loading.memory, 0);

    content.unloadItem (contentKindSample, 4, 0, false);
    const auto unloading = onePass (content);
    EXPECT_LE (unloading.steps, 4);
    // The figure is what is still held after the pass, not what the pass released, so it has to
    // come back to zero.
    EXPECT_EQ (unloading.memory, 0);
    // The handle itself may still be read after the item is unloaded; it then holds null.
    EXPECT_EQ (list->load(), nullptr);
    for (const int s : { 1, sampleCount / 2, sampleCount })
        EXPECT_EQ (content.getSampleData (contentKindSample, 4, s), nullptr) << s;

    EXPECT_EQ (onePass (content).steps, 0); // nothing requested since: the pass is idle
}

TEST (ContentBounds, ManyItemsRequestedAndReleasedTakeAFewStepsPerPass)
{
    // Many small items requested and released between passes: each pass is a few sweeps, whatever the
    // bank holds, and nothing is left loaded in the end.
    BankWriter bank (contentKindSample);
    const int sample = bank.addSample (makeSampleInt16 (1, 44100, { 1, 2, 3, 4 }));
    // All 128 zone lists use the same sample, so it has to stay until the last of them is
    // released. The final check on the sample shows that no use of it is left over.
    for (int i = 0; i < 128; ++i)
        bank.addItem ("Zone", "", makeZoneList ({ { 127, 127, 60, 0, sample, 4, 0 } }));
    ArchiveWriter archive;
    archive.addEntry (BankWriter::entryName ("S", 9, "Busy"), bank.build());

    TempFolder folder;
    MorrowContent content;
    ASSERT_TRUE (content.loadArchive (writeFile (folder, "Busy.big", archive.build()), false));
    for (int i = 0; i < 128; ++i)
        content.loadItem (contentKindSample, 9, i, false);
    EXPECT_LE (onePass (content).steps, 4);
    for (int i = 0; i < 128; ++i)
        content.unloadItem (contentKindSample, 9, i, false);
    // Kept in a variable because both checks are about the same pass; a second call would measure
    // one with nothing left to do.
    const auto pass = onePass (content);
    EXPECT_LE (pass.steps, 4);
    EXPECT_EQ (pass.memory, 0);
    EXPECT_EQ (content.getSampleData (contentKindSample, 9, sample), nullptr);
}

// Counts what the content manager opens through its factory.
class OpenCounter final : public MorrowFileFactory
{
public:
    // Counts attempts, whether or not the file opens, and returns the object either way. The
    // counter is a plain int raised on the reader thread, so the test reads it after the join.
    std::unique_ptr<MorrowFile> open (const std::string& path, const char* mode) override
    {
        ++opens;
        return std::make_unique<MorrowFile_stdio> (path, mode);
    }
    int opens = 0;
};

TEST (ContentBounds, OnlyRegularFilesOfBoundedSizeAreReadAsExternalItems)
{
    TempFolder folder;
    BankWriter phrases (contentKindPhrase);
    // The bank holds the entries, while their data is read from files beside the archive. The file
    // name is made from the item's index and name, as in "000 Folder.phr", so the order of these
    // calls has to match the files created below.
    phrases.addExternalItem ("Folder", "", 4);
    phrases.addExternalItem ("Pipe", "", 4);
    phrases.addExternalItem ("Huge", "", 4);
    phrases.addExternalItem ("Fine", "", 4);
    ArchiveWriter archive;
    archive.addEntry (BankWriter::entryName ("P", 2, "Phrases"), phrases.build());
    const auto path = writeFile (folder, "Vantor.big", archive.build());

    ASSERT_TRUE (folder.file ("000 Folder.phr").createDirectory());
    const std::string pipe = folder.file ("001 Pipe.phr").getFullPathName().toStdString();
    ASSERT_EQ (::mkfifo (pipe.c_str(), 0600), 0);
    const std::string huge = writeFile (folder, "002 Huge.phr", patternBytes (16, 3));
    // 64u << 20 is 67108864 bytes. The directory entry is a regular file, so it passes the file
    // type check and is refused for its size.
    std::filesystem::resize_file (huge, 64u << 20); // sparse: takes no room on disk
    writeFile (folder, "003 Fine.phr", patternBytes (40, 4));

    MorrowContent content;
    auto factory = std::make_unique<OpenCounter>();
    // Taken before the move, since the unique_ptr is empty afterwards. The content object owns the
    // counter from then on, so this pointer must not be used after it is gone.
    OpenCounter* counter = factory.get();
    content.setFileFactory (std::move (factory));
    ASSERT_TRUE (content.loadArchive (path, false));

    // Opening the pipe would wait for a writer for ever: run where a stuck read can be freed.
    std::promise<bool> result;
    auto done = result.get_future();
    std::thread reader (
        [&]
        {
            bool allMissing = true;
            // The && stops calling extractItem once an item has been found, so a wrong result
            // early on also changes the number of opens checked below.
            for (int item = 0; item < 3; ++item)
                allMissing = allMissing && content.extractItem (contentKindPhrase, 2, item) == nullptr;
            result.set_value (allMissing);
        });
    const bool finished = done.wait_for (std::chrono::seconds (5)) == std::future_status::ready;
    if (! finished)
    {
        // Opened without blocking: if the reader waits in open, this succeeds and frees it, and
        // the close then gives it an end of file. If nobody has the pipe open for reading, it
        // fails at once instead of hanging the test as well.
        const int writer = ::open (pipe.c_str(), O_WRONLY | O_NONBLOCK); // lets a blocked open return
        if (writer >= 0)
            ::close (writer);
    }
    // The thread uses locals of this test by reference, so it must end before they do. No ASSERT
    // may stand between its start and this line: an early return would destroy a joinable thread,
    // which ends the process.
    reader.join();
    EXPECT_TRUE (finished) << "reading an item named like a pipe waited";
    EXPECT_TRUE (done.get());
    EXPECT_EQ (counter->opens, 1); // only the oversized regular file was opened (and refused)

    auto fine = content.extractItem (contentKindPhrase, 2, 3);
    ASSERT_NE (fine, nullptr);
    // An ordinary file next to the refused ones is still read in full, all 40 bytes.
    EXPECT_EQ (fine->size(), 40u);

    // The stdio file itself takes regular files only.
    EXPECT_FALSE (MorrowFile_stdio (folder.file ("000 Folder.phr").getFullPathName().toStdString(), "rb").isOpen());
    // This runs on the test's own thread, without the timeout used above, so the constructor has
    // to turn the pipe down without waiting for a writer.
    EXPECT_FALSE (MorrowFile_stdio (pipe, "rb").isOpen());
}
