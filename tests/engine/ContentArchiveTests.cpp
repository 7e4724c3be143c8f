// Reading archives made by our own writer: every bank kind, names, the listing and the skip rules.
#include "engine/MorrowContent.h"
#include "tests/engine/ContentFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using namespace vantor::test;

namespace
{
// Copies the range from data() to data() + size(), so a comparison with an expected payload checks
// the length as well as the content.
Bytes bytesOf (const ContentBlock& block)
{
    return Bytes (block.data(), block.data() + block.size());
}

// An item of -1 asks for the bank's own name. The buffer starts uninitialised, so this relies on
// getItemName writing a terminated string even when the bank or item does not exist; the skip test
// expects "" in both cases.
std::string itemName (const MorrowContent& content, int kind, int bank, int item)
{
    char name[64];
    content.getItemName (kind, bank, item, name);
    return name;
}
} // namespace

TEST (ContentArchive, EveryBankKindRoundTripsThroughWriterAndReader)
{
    TempFolder folder;
    const auto banks = makeAllKindsBanks();
    const auto path = writeFile (folder, "Vantor.big", makeArchive (banks).build());

    MorrowContent content;
    ASSERT_TRUE (content.loadArchive (path, false));

    // The same payloads the writer was given, item by item.
    struct Expected
    {
        int kind, bank, item;
        Bytes data;
    };
    // Built by a lambda called on the spot, because an initialiser cannot set just element 4 of
    // twelve. It has to stay equal to the tuning table that makeAllKindsBanks puts into its bank.
    const Bytes tuning = makeTuningTable (
        []
        {
            std::vector<float> c (12, 0.0f);
            c[4] = -13.7f;
            return c;
        }());
    // In a sample bank the item argument also selects what is read: partBReference and
    // sampleEntryReference are bases to which an index is added, so sampleEntryReference + 2 is
    // sample entry 2 and not item 2.
    const std::vector<Expected> expected = {
        { contentKindPatch, 0, 0, patternBytes (300, 1) },
        { contentKindPatch, 0, 1, patternBytes (310, 2) },
        { contentKindTuning, 0, 0, tuning },
        { contentKindPhrase, 7, 0, patternBytes (64, 9) },
        { contentKindSample, 3, partBReference + 0, makeZoneList ({ { 127, 127, 60, 0, 3, 50, 0 } }) },
        { contentKindSample, 3, sampleEntryReference + 2,
          makeSampleInt16 (2, 48000, std::vector<std::int16_t> (200, -1000)) },
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE (testing::Message() << "kind " << e.kind << " item " << e.item);
        auto block = content.extractItem (e.kind, e.bank, e.item);
        // ASSERT rather than EXPECT, because the next line dereferences the block.
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (bytesOf (*block), e.data);
    }

    for (const auto& b : banks)
    {
        // getBank takes the number first and the kind second, the reverse of extractItem and
        // getItemName. Both are plain integers, so swapped arguments would still compile.
        const MorrowBank* bank = content.getBank (b.number, b.kind);
        ASSERT_NE (bank, nullptr) << b.name;
        EXPECT_EQ (bank->kind(), b.kind);
        // The bank's name runs from its number on, without the extension.
        char expectedName[64];
        // The precision pads the number with zeros to three digits: 7 becomes "007", followed
        // directly by the name.
        std::snprintf (expectedName, sizeof (expectedName), "%.3d%s", b.number, b.name.c_str());
        EXPECT_EQ (itemName (content, b.kind, b.number, -1), expectedName);
        EXPECT_NE (content.extractItem (b.kind, b.number, 0), nullptr) << b.name;
    }

    EXPECT_EQ (itemName (content, contentKindPatch, 0, 1), "Solo");
    EXPECT_EQ (content.getBank (0, contentKindPatch)->item (1)->text, "model two");
    EXPECT_EQ (content.getBank (3, contentKindSample)->secondText(), "Ensemble samples");
    // The count includes entry 0, which exists before any sample is added, so 4 stands for three
    // added samples.
    EXPECT_EQ (content.getBank (3, contentKindSample)->sampleCount(), 4);
}

TEST (ContentArchive, MaskedBanksReadLikePlainOnes)
{
    TempFolder folder;
    BankWriter bank (contentKindPatch);
    // The expected bytes below are the plain payload, so a reader that handed out the masked bytes
    // as stored would fail the comparison.
    bank.setFormat (MorrowBank::maskedFormat);
    bank.addItem ("Masked", "", patternBytes (77, 3));
    ArchiveWriter archive;
    archive.addEntry (BankWriter::entryName ("P", 4, "Hidden"), bank.build());

    MorrowContent content;
    ASSERT_TRUE (content.loadArchive (writeFile (folder, "a.big", archive.build()), false));
    auto block = content.extractItem (contentKindPatch, 4, 0);
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (bytesOf (*block), patternBytes (77, 3));
}

TEST (ContentArchive, ListingHasItsExactLayout)
{
    TempFolder folder;
    BankWriter patches (contentKindPatch);
    patches.setSecondText ("Factory");
    patches.addItem ("Ensemble", "model one", patternBytes (40, 1));
    // It still takes up index 1: the listing goes from 000 to 002, and the bank's total stays at 3
    // items.
    patches.addItem ("", "", patternBytes (40, 2)); // unnamed items are not listed
    patches.addItem ("Solo", "", patternBytes (40, 3));
    ArchiveWriter archive;
    archive.addEntry (BankWriter::entryName ("Patches", 5, "Models"), patches.build());
    archive.addEntry (BankWriter::entryName ("Samples", 3, "Strings"), makeSampleBank().build());

    const auto path = writeFile (folder, "Vantor.big", archive.build());
    MorrowContent content;
    // Passing true writes the listing. Its name is the full archive path with "content.txt"
    // appended, here "Vantor.bigcontent.txt"; the extension is not replaced.
    ASSERT_TRUE (content.loadArchive (path, true));

    // Kinds without banks keep their heading with a zero count, and an empty second text keeps its
    // tabs, as in the Solo line. The total adds up the banks: 3 + 2 items, and 3 samples from the
    // one sample bank.
    EXPECT_EQ (readTextFile (path + "content.txt"), "Patch Banks\n"
                                                    "  005 005Models\t\tFactory\t(3 items, 0 samples)\n"
                                                    "    000 Ensemble\t\tmodel one\n"
                                                    "    002 Solo\t\t\n"
                                                    "\n"
                                                    "  (3 items of this type)\n\n"
                                                    "Sample Banks\n"
                                                    "  003 003Strings\t\tEnsemble samples\t(2 items, 3 samples)\n"
                                                    "    000 Violin\t\tbowed\n"
                                                    "    001 Cello\t\t\n"
                                                    "\n"
                                                    "  (2 items of this type)\n\n"
                                                    "Wavetable Banks\n  (0 items of this type)\n\n"
                                                    "Tuning Banks\n  (0 items of this type)\n\n"
                                                    "Drawbar Banks\n  (0 items of this type)\n\n"
                                                    "Phrase Banks\n  (0 items of this type)\n\n"
                                                    "Total 5 items + 3 samples\n");
}

TEST (ContentArchive, EntriesThatAreNotBanksAreSkippedAndTheFirstDuplicateWins)
{
    TempFolder folder;
    // The seed ends up in the payload, so the bytes read back tell which of two banks with the
    // same kind and number was kept.
    auto patchBank = [] (int seed)
    {
        BankWriter bank (contentKindPatch);
        bank.addItem ("P", "", patternBytes (20, static_cast<std::uint8_t> (seed)));
        return bank.build();
    };
    Bytes kindSeven = patchBank (1);
    // Offset 48 is where the reader finds the kind. It is changed in the finished bank before the
    // entry is added, so the entry name and the archive around it give no other reason to skip it.
    kindSeven[48] = 7;

    ArchiveWriter archive;
    archive.addEntry ("x/200Name.bnk", patchBank (1)); // bank number above 127
    archive.addEntry ("x/128Name.bnk", patchBank (1));
    // The number is looked for right after the last separator, so digits elsewhere in the name do
    // not count. The next two entries have nothing after the separator, and a letter among the
    // three digits.
    archive.addEntry ("NoSeparator005.bnk", patchBank (1));
    archive.addEntry ("x/", patchBank (1));
    archive.addEntry ("x/0a5Name.bnk", patchBank (1));
    archive.addEntry ("x/006Seven.bnk", kindSeven); // kind outside 1-6
    archive.addEntry ("x/005First.bnk", patchBank (10));
    archive.addEntry ("y/005Second.bnk", patchBank (20)); // same kind and number: dropped
    // A backslash separates folders too, and whatever follows the dot is dropped, so this entry is
    // read as "009Back".
    archive.addEntry ("deep/er\\009Back.slash", patchBank (30));

    MorrowContent content;
    ASSERT_TRUE (content.loadArchive (writeFile (folder, "a.big", archive.build()), false));

    int banks = 0;
    // Goes through every valid number and kind, so a skipped entry that landed in an unexpected
    // slot would be counted as well. The two expected are 005First and 009Back.
    for (int number = 0; number < 128; ++number)
        for (int kind = 1; kind <= 6; ++kind)
            banks += content.getBank (number, kind) != nullptr ? 1 : 0;
    EXPECT_EQ (banks, 2);

    EXPECT_EQ (itemName (content, contentKindPatch, 5, -1), "005First");
    EXPECT_EQ (bytesOf (*content.extractItem (contentKindPatch, 5, 0)), patternBytes (20, 10));
    EXPECT_EQ (itemName (content, contentKindPatch, 9, -1), "009Back");
    // Numbers and kinds outside the range give null, just as an empty slot does, so callers need
    // no range check of their own.
    EXPECT_EQ (content.getBank (128, contentKindSample), nullptr);
    EXPECT_EQ (content.getBank (5, 7), nullptr);
    EXPECT_EQ (content.getBank (-1, contentKindPatch), nullptr);
    EXPECT_EQ (itemName (content, contentKindPatch, 6, -1), "");
    EXPECT_EQ (itemName (content, contentKindPatch, 5, 99), "");
}

TEST (ContentArchive, MissingArchiveLeavesEverythingEmpty)
{
    TempFolder folder;
    MorrowContent content;
    // Three ways to fail: no path, no such file, and a file of zero bytes. The queries afterwards
    // show that the object can still be asked for content and answers with null.
    EXPECT_FALSE (content.loadArchive ("", false));
    EXPECT_FALSE (content.loadArchive (folder.file ("absent.big").getFullPathName().toStdString(), false));
    EXPECT_FALSE (content.loadArchive (writeFile (folder, "empty.big", {}), false));
    EXPECT_EQ (content.getBank (0, contentKindPatch), nullptr);
    EXPECT_EQ (content.extractItem (contentKindPatch, 0, 0), nullptr);
    EXPECT_EQ (content.loadItem (contentKindSample, 0, 0, false), nullptr);
}

TEST (ContentArchive, ItemNamesAreCutToTheCallersBuffer)
{
    TempFolder folder;
    BankWriter bank (contentKindPatch);
    bank.addItem (std::string (200, 'n'), "", patternBytes (20, 1));
    ArchiveWriter archive;
    archive.addEntry (BankWriter::entryName ("P", 1, "Long"), bank.build());
    MorrowContent content;
    ASSERT_TRUE (content.loadArchive (writeFile (folder, "a.big", archive.build()), false));

    char small[8];
    std::memset (small, 'x', sizeof (small));
    // The limit of 5 counts the terminator: four letters go to small[0] to small[3] and the zero
    // to small[4]. The array is larger than the limit and filled with 'x', so a write past the
    // limit shows up in small[5].
    content.getItemName (contentKindPatch, 1, 0, small, 5);
    EXPECT_STREQ (small, "nnnn");
    EXPECT_EQ (small[5], 'x');
}
