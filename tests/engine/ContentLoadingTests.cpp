// On-demand loading, use counts, external item files, deferred deletion and zone lookup.
#include "engine/ContentValidation.h"
#include "engine/MorrowContent.h"
#include "engine/MorrowFile_stdio.h"
#include "tests/engine/ContentFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace vantor::test;

namespace
{
// Gathers what one loadStep call returns and what it writes through its reference arguments.
// Everything starts at zero, so no value from an earlier pass can be mistaken for a new one.
struct LoadPass
{
    std::int64_t memory = 0;
    bool more = false;
    int loaded = 0;
    int pending = 0;
};

LoadPass loadPass (MorrowContent& content)
{
    LoadPass pass;
    pass.memory = content.loadStep (pass.more, pass.loaded, pass.pending);
    return pass;
}

// Counts the files the content manager opens through its factory.
class CountingFactory final : public MorrowFileFactory
{
public:
    // Counts before the file is created, so an attempt that finds nothing readable counts as well.
    // The tests keep a plain pointer to the factory after handing it over, which is valid only
    // while the content manager that owns it lives.
    std::unique_ptr<MorrowFile> open (const std::string& path, const char* mode) override
    {
        ++opens;
        lastPath = path;
        lastMode = mode;
        return std::make_unique<MorrowFile_stdio> (path, mode);
    }
    int opens = 0;
    std::string lastPath;
    std::string lastMode;
};

class ContentLoading : public testing::Test
{
protected:
    // A failed assertion in SetUp makes the framework skip the test body, so the tests can take
    // the loaded archive for granted.
    void SetUp() override
    {
        ArchiveWriter archive = makeArchive (makeAllKindsBanks());
        ASSERT_TRUE (content.loadArchive (writeFile (folder, "Vantor.big", archive.build()), false));
    }

    // Declared before content and so destroyed after it: the manager is gone before the folder
    // that holds its archive.
    TempFolder folder;
    MorrowContent content;
};
} // namespace

// Follows item 0 of the sample bank through its whole life. loadItem and unloadItem only record
// what is wanted, and loadStep does the work, so each change shows up one pass later.
TEST_F (ContentLoading, ASampleItemLoadsItsZoneListThenItsSamplesAndUnloadsThemAgain)
{
    ContentHandle* zones = content.loadItem (contentKindSample, 3, 0, false);
    ASSERT_NE (zones, nullptr);
    // The handle exists at once, but it has no data until a pass has run.
    EXPECT_EQ (zones->load(), nullptr);
    EXPECT_EQ (content.getSampleData (contentKindSample, 3, 1), nullptr);

    const auto first = loadPass (content);
    ASSERT_NE (zones->load(), nullptr);
    ContentBlock* sample1 = content.getSampleData (contentKindSample, 3, 1);
    ContentBlock* sample2 = content.getSampleData (contentKindSample, 3, 2);
    ASSERT_NE (sample1, nullptr);
    ASSERT_NE (sample2, nullptr);
    EXPECT_EQ (content.getSampleData (contentKindSample, 3, 3), nullptr); // only the second part uses it
    // 128 bytes are the two-record zone list of the first part. The rest is samples 1 and 2, which
    // that list names.
    const std::int64_t expectedMemory = 128 + static_cast<std::int64_t> (sample1->size() + sample2->size());
    EXPECT_EQ (first.memory, expectedMemory);
    EXPECT_EQ (content.loadedMemory(), expectedMemory);

    // The next pass finds nothing new: the loader is idle.
    const auto idle = loadPass (content);
    // Without this a loader that kept finding work would never come to rest.
    EXPECT_FALSE (idle.more);
    EXPECT_EQ (idle.pending, 0);
    EXPECT_EQ (content.loadingCount(), 0);

    content.unloadItem (contentKindSample, 3, 0, false);
    // The use count fell in unloadItem, but the data is withdrawn only by this pass.
    const auto released = loadPass (content);
    EXPECT_EQ (released.memory, 0);
    EXPECT_EQ (zones->load(), nullptr);
    EXPECT_EQ (content.getSampleData (contentKindSample, 3, 1), nullptr);
}

// Withdrawing data and freeing it are separate steps. After the pass the handle gives null, while
// the old pointers stay readable for four calls of disposePending, and the fifth frees the blocks.
TEST_F (ContentLoading, UnloadedDataStaysReadableUntilTheFifthTick)
{
    // A voice may have read a data pointer just before the loader withdrew it.
    ContentHandle* zones = content.loadItem (contentKindSample, 3, 0, false);
    ASSERT_NE (zones, nullptr);
    loadPass (content);
    ContentBlock* zoneList = zones->load();
    ContentBlock* sample1 = content.getSampleData (contentKindSample, 3, 1);
    ASSERT_NE (zoneList, nullptr);
    ASSERT_NE (sample1, nullptr);
    // A copy made while the data is surely alive, to compare with the original bytes after each
    // tick.
    const auto sampleBytes = std::vector<std::uint8_t> (sample1->data(), sample1->data() + sample1->size());

    content.unloadItem (contentKindSample, 3, 0, false);
    loadPass (content);
    ASSERT_EQ (zones->load(), nullptr);

    for (int tick = 0; tick < 4; ++tick)
    {
        content.disposePending();
        // Under AddressSanitizer a read of freed memory fails here.
        EXPECT_EQ (std::vector<std::uint8_t> (sample1->data(), sample1->data() + sample1->size()), sampleBytes);
        EXPECT_GT (zoneList->size(), 0u);
    }
    // The fifth tick frees both blocks, so zoneList and sample1 must not be used after this call.
    content.disposePending();
}

// The last argument chooses the item's second part, which has its own use count. Loading it brings
// in sample 3 alone and leaves sample 1 of the first part absent.
TEST_F (ContentLoading, SecondPartsAndSampleLookupsFollowTheirOwnUseCounts)
{
    ContentHandle* eco = content.loadItem (contentKindSample, 3, 0, true);
    ASSERT_NE (eco, nullptr);
    loadPass (content);
    ASSERT_NE (eco->load(), nullptr);
    EXPECT_NE (content.getSampleData (contentKindSample, 3, 3), nullptr);
    EXPECT_EQ (content.getSampleData (contentKindSample, 3, 1), nullptr);

    // Samples are numbered from 1 and the bank has three, so 0 and 4 are the nearest numbers on
    // either side that must give null.
    for (const int index : { -1, 0, 4, 1000 })
        EXPECT_EQ (content.getSampleData (contentKindSample, 3, index), nullptr) << index;
    EXPECT_EQ (content.getSampleData (contentKindSample, 9, 3), nullptr);
}

// For these two kinds, dropping the last use doesn't withdraw the data, unlike the sample items
// above. Code that keeps a table of either kind can go on using it after unloadItem.
TEST_F (ContentLoading, TuningAndDrawbarItemsStayLoaded)
{
    ContentHandle* tuning = content.loadItem (contentKindTuning, 0, 0, false);
    ContentHandle* wheels = content.loadItem (contentKindDrawbar, 2, 0, false);
    ASSERT_NE (tuning, nullptr);
    ASSERT_NE (wheels, nullptr);
    loadPass (content);
    ASSERT_NE (tuning->load(), nullptr);
    ASSERT_NE (wheels->load(), nullptr);

    content.unloadItem (contentKindTuning, 0, 0, false);
    content.unloadItem (contentKindDrawbar, 2, 0, false);
    loadPass (content);
    EXPECT_NE (tuning->load(), nullptr);
    EXPECT_NE (wheels->load(), nullptr);

    float entry = 0.0f;
    // Entry 4 lies behind the 4-byte count and four floats, at byte 4 + 4 * 4 = 20. The fixture
    // sets only that entry to something other than zero.
    ASSERT_TRUE (tuning->load()->readAt (4 + 4 * 4, entry));
    EXPECT_FLOAT_EQ (entry, -13.7f);
}

// An unknown item, bank or kind gives null at once, not a handle that would stay empty forever.
// Bank 3 has items 0 and 1, so item 2 is the first one past its end.
TEST_F (ContentLoading, AbsentItemsGiveNoHandle)
{
    EXPECT_EQ (content.loadItem (contentKindSample, 3, 2, false), nullptr); // only two items
    EXPECT_EQ (content.loadItem (contentKindSample, 4, 0, false), nullptr);
    EXPECT_EQ (content.loadItem (9, 3, 0, false), nullptr);
    content.unloadItem (contentKindSample, 3, 7, false); // ignored
}

// External items live in files beside the archive, named by a three-digit item number, a space and
// the item's name. The test covers the reading of a tuning file and the rule that a failed read is
// tried again only after a new request.
TEST (ContentExternalItems, ATuningFileGivesCentsAndAFailedReadIsNotRetriedUntilRequestedAgain)
{
    TempFolder folder;
    BankWriter tunings (contentKindTuning);
    tunings.addExternalItem ("Stretched", "", 3);
    tunings.addExternalItem ("Unreadable", "", 3); // an empty file: opened, found empty, given up on
    ArchiveWriter archive;
    archive.addEntry (BankWriter::entryName ("T", 0, "Scales"), tunings.build());
    const auto path = writeFile (folder, "Vantor.big", archive.build());
    {
        // The inner block closes the stream, so the text is on disk before the loader reads it.
        std::ofstream tun (folder.file ("000 Stretched.tun").getFullPathName().toStdString());
        // Values are cents counted from note 0 and the table keeps the difference from equal steps
        // of 100: 6050 - 60 * 100 = 50 and 6090.5 - 61 * 100 = -9.5. Note 200 is outside 0 to 127
        // and must not spoil the rest.
        tun << "; comment\nnote 60=6050\nnote 200=1\nnote 61=6090.5\n";
    }
    writeFile (folder, "001 Unreadable.tun", {});

    MorrowContent content;
    auto factory = std::make_unique<CountingFactory>();
    CountingFactory* opens = factory.get();
    content.setFileFactory (std::move (factory));
    ASSERT_TRUE (content.loadArchive (path, false));

    ContentHandle* table = content.loadItem (contentKindTuning, 0, 0, false);
    ContentHandle* missing = content.loadItem (contentKindTuning, 0, 1, false);
    loadPass (content);
    ASSERT_NE (table->load(), nullptr);
    // Either read mode will do, but a mode that could write to a content file won't.
    EXPECT_EQ (opens->lastMode == "r" || opens->lastMode == "rb", true);

    const ContentBlock& t = *table->load();
    std::int32_t count = 0;
    t.readAt (0, count);
    EXPECT_EQ (count, 128);
    // e0 starts at 1 because the expected value is 0: a read that did nothing would otherwise
    // pass.
    float e60 = 0.0f, e61 = 0.0f, e0 = 1.0f;
    t.readAt (4 + 4 * 60, e60);
    t.readAt (4 + 4 * 61, e61);
    t.readAt (4, e0);
    EXPECT_FLOAT_EQ (e60, 50.0f);
    EXPECT_FLOAT_EQ (e61, -9.5f);
    EXPECT_FLOAT_EQ (e0, 0.0f);

    // The unreadable file was tried once and given up on.
    EXPECT_EQ (missing->load(), nullptr);
    // Taken after the first pass, so that further opens can only come from a retry.
    const int opensAfterFirstPass = opens->opens;
    loadPass (content);
    loadPass (content);
    EXPECT_EQ (opens->opens, opensAfterFirstPass);

    // The new request allows one more attempt, hence exactly one more open.
    content.loadItem (contentKindTuning, 0, 1, false);
    loadPass (content);
    EXPECT_EQ (opens->opens, opensAfterFirstPass + 1);
}

// An item's name becomes part of a file path, so names with separators or "..", and empty ones,
// have to be refused before any file is opened.
TEST (ContentExternalItems, HostileItemNamesNeverLeaveTheContentFolder)
{
    TempFolder folder;
    folder.file ("inner").createDirectory();
    BankWriter phrases (contentKindPhrase);
    for (const char* name : { "../escape", "sub/dir", "/abs", "back\\slash", "", "ok" })
        phrases.addExternalItem (name, "", 4);
    ArchiveWriter archive;
    archive.addEntry (BankWriter::entryName ("P", 1, "Phrases"), phrases.build());
    const auto path = writeFile (folder, "inner/Vantor.big", archive.build());
    // Has the same name as the wanted file but lies one folder up, so a path built from the wrong
    // folder would be found and show up in lastPath.
    writeFile (folder, "005 ok.phr", patternBytes (10, 1)); // outside the content folder
    writeFile (folder, "inner/005 ok.phr", patternBytes (10, 1));
    writeFile (folder, "inner/005 ok.phr", patternBytes (10, 1));
    writeFile (folder, "inner/000 ../escape.phr", patternBytes (10, 1));

    MorrowContent content;
    auto factory = std::make_unique<CountingFactory>();
    CountingFactory* opens = factory.get();
    content.setFileFactory (std::move (factory));
    ASSERT_TRUE (content.loadArchive (path, false));

    for (int item = 0; item < 5; ++item)
        EXPECT_EQ (content.extractItem (contentKindPhrase, 1, item), nullptr) << item;
    // Zero opens proves that the names are refused before the file system is asked. It also shows
    // that loading the archive doesn't go through this factory.
    EXPECT_EQ (opens->opens, 0);

    auto ok = content.extractItem (contentKindPhrase, 1, 5);
    ASSERT_NE (ok, nullptr);
    EXPECT_EQ (opens->lastPath, folder.file ("inner/005 ok.phr").getFullPathName().toStdString());
    EXPECT_EQ (ok->size(), 10u);
}

// The age of a block counts from the tick at which it was queued, so two blocks queued at
// different times have to go at different ticks.
TEST (ContentDeferredDeletion, DataSurvivesFourTicksAndGoesOnTheFifth)
{
    MorrowContent content;
    content.deferDelete (ContentBlock::make (16));
    for (int tick = 1; tick <= 4; ++tick)
    {
        content.disposePending();
        EXPECT_EQ (content.pendingDeletes(), 1) << tick;
    }
    content.deferDelete (ContentBlock::make (16)); // queued at tick 4
    content.deferDelete (nullptr); // nothing to keep
    EXPECT_EQ (content.pendingDeletes(), 2);
    // The fifth tick for the first block but only the first for the second, so one remains. Four
    // more ticks bring the second to its fifth.
    content.disposePending();
    EXPECT_EQ (content.pendingDeletes(), 1);
    for (int tick = 0; tick < 4; ++tick)
        content.disposePending();
    EXPECT_EQ (content.pendingDeletes(), 0);

    // Blocks still waiting go with the manager (the leak checker of the sanitizer build watches this).
    content.deferDelete (ContentBlock::make (16));
    {
        MorrowContent other;
        // Leaving the block destroys a manager that has never ticked, with its block still queued.
        other.deferDelete (ContentBlock::make (16));
    }
}

// The search runs from the front and takes the first zone whose upper note and upper velocity both
// reach the request, so the order of the list decides. Each zone has its own root note, which
// tells the test which one was picked.
TEST (ContentZones, FindZoneTakesTheFirstZoneAtOrAboveTheNoteAndVelocity)
{
    // Zones: notes up to 59 (soft, loud), up to 72, then the end record covering the rest.
    const Bytes list = makeZoneList (
        { { 59, 63, 48, 0, 1, 10 }, { 59, 127, 49, 0, 1, 10 }, { 72, 127, 60, 0, 1, 10 }, { 127, 127, 90, 0, 1, 10 } });
    auto block = ContentBlock::make (list.size());
    std::memcpy (block->data(), list.data(), list.size());

    struct Case
    {
        int key, velocity, root;
    };
    // For 59/64 the first zone stops at velocity 63, so the second answers with root 49. 73/0 is
    // above both lower ranges and falls to the end record. 300/300 exceeds even that and still
    // gets it, and -5/-5 gets the first zone, so no input is left without a zone.
    const Case cases[] = {
        { 0, 0, 48 },    { 59, 63, 48 }, { 59, 64, 49 },   { 59, 127, 49 },  { 60, 1, 60 },
        { 72, 127, 60 }, { 73, 0, 90 },  { 127, 127, 90 }, { 300, 300, 90 }, { -5, -5, 48 },
    };
    MorrowContent content;
    for (const auto& c : cases)
    {
        const ZoneRecord* zone = content.findZone (0, 0, c.key, c.velocity, block.get());
        ASSERT_NE (zone, nullptr);
        EXPECT_EQ (zone->rootNote(), c.root) << c.key << "/" << c.velocity;
    }
    // Without a zone list there is nothing to search, and the result is null.
    EXPECT_EQ (content.findZone (0, 0, 60, 60, nullptr), nullptr);
}

TEST (ContentZones, BuffersAreSizedAndClearedForTheLargestBlock)
{
    MorrowContent content;
    content.prepareBuses (48000.0, 64);
    auto& buses = content.buses();
    // A block of 64 still gets buses of 128, and neighbouring buses lie exactly that far apart in
    // one run of memory.
    EXPECT_EQ (buses.busSize(), 128);
    EXPECT_EQ (buses.bus (1) - buses.bus (0), 128);
    // Marks the last sample of the last bus, which clearing too short a range would miss.
    buses.bus (9)[127] = 1.0f;
    buses.writtenFlags()[9] = 1;
    // Preparing again with the same sizes has to clear the buses too, and the reference taken
    // above has to stay valid.
    content.prepareBuses (48000.0, 64);
    EXPECT_EQ (buses.bus (9)[127], 0.0f);
    EXPECT_EQ (buses.writtenFlags()[9], 0);
    EXPECT_EQ (buses.bus (10), nullptr);
}
