// A wave part's content reference changing while a note starts: the note plays the item that its part
// bound and names that same item as the content it uses, so the engine holds back exactly that item's
// release while the note sounds.
#include "content/writer/BankWriter.h"
#include "content/writer/ItemPayloads.h"
#include "engine/ContentItemKey.h"
#include "engine/MorrowContent.h"
#include "engine/parts/QZH.h"
#include "engine/voices/VoiceInternals.h"
#include "tests/engine/voices/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace voice_test;

namespace
{
// Records the releases a part hands to its engine.
class ReleaseRecorder final : public QZH
{
public:
    void queueContentRelease (std::uint32_t itemKey) override { released.push_back (itemKey); }
    void retireEffect (std::unique_ptr<MorFX>) override {}
    std::vector<std::uint32_t> released;
};

// A table item whose 128 waves are all the sine of the given harmonic.
Bytes tableOfHarmonic (int harmonic)
{
    std::vector<std::vector<float>> waves (128, std::vector<float> (2048));
    for (auto& wave : waves)
        for (std::size_t i = 0; i < wave.size(); ++i)
            wave[i] = static_cast<float> (
                0.8
                * std::sin (2.0 * std::numbers::pi * static_cast<double> (harmonic) * static_cast<double> (i) / 2048.0));
    return makeWavetable (waves);
}

// A Wavetable part over a bank of two tables (items 0 and 1), both loaded.
struct WavePart : ::testing::Test
{
    vantor::test::TempFolder folder;
    MorrowContent content;
    ReleaseRecorder engine;
    MorrowSharedState shared;
    MorrowElement part { &content, &engine, &shared, 1 };

    void SetUp() override
    {
        BankWriter bank (contentKindWavetable);
        bank.addItem ("One", "", tableOfHarmonic (1));
        bank.addItem ("Two", "", tableOfHarmonic (2));
        ArchiveWriter archive;
        archive.addEntry (BankWriter::entryName ("Banks", tableBank, "Tables"), bank.build());
        const auto path = folder.file ("Vantor.big").getFullPathName().toStdString();
        ASSERT_TRUE (archive.writeTo (path));
        ASSERT_TRUE (content.loadArchive (path, false));

        part.setSampleRate (44100.0f);
        part.setParameter (PartParameterId::mute, 0.0f);
        part.setParameter (PartParameterId::elementType, valueFor (MorrowElement::wavetableKind, 15.9f));
        part.setParameter (PartParameterId::kindBank, valueFor (tableBank, 128.9f));
        for (int item : { 1, 0 })
        {
            part.setParameter (PartParameterId::kindItem, valueFor (item, 128.9f));
            loadAll();
        }
        ASSERT_EQ (part.waveReference(), reference (0));
        engine.released.clear();
    }

    void loadAll()
    {
        for (int pass = 0; pass < 8; ++pass)
        {
            bool more = false;
            int loaded = 0, pending = 0;
            content.loadStep (more, loaded, pending);
        }
    }

    static int reference (int item) { return (tableBank << 8) | item; }
    static std::uint32_t releaseKey (int item)
    {
        return (static_cast<std::uint32_t> (contentKindWavetable) << 24) + static_cast<std::uint32_t> (reference (item));
    }
    const ContentBlock* itemData (int item) const
    {
        const auto* handle = content.itemHandle (contentKindWavetable, tableBank, item, false);
        return handle != nullptr ? handle->load() : nullptr;
    }
    static bool liesIn (const void* pointer, const ContentBlock* block)
    {
        const auto* p = static_cast<const std::uint8_t*> (pointer);
        return block != nullptr && p >= block->data() && p < block->data() + block->size();
    }
};
} // namespace

// The reference changes between the part's binding and the voice's start (the message thread sets a new
// item while the audio thread prepares the note): the voice plays the bound item and names it, and the
// release the change queues is that same item's.
TEST_F (WavePart, AVoiceNamesTheItemItsPartBound)
{
    ASSERT_NE (itemData (0), nullptr);
    ASSERT_NE (itemData (1), nullptr);

    for (const auto& [from, to] : { std::pair { 0, 1 }, std::pair { 1, 0 } })
    {
        part.setParameter (PartParameterId::kindItem, valueFor (from, 128.9f));
        engine.released.clear();
        ASSERT_TRUE (part.bindWaveSource());
        EXPECT_EQ (part.selectedWaveReference(), reference (from));
        EXPECT_EQ (part.currentItem(), itemData (from));

        part.setParameter (PartParameterId::kindItem, valueFor (to, 128.9f)); // meanwhile, on the message thread
        ASSERT_EQ (engine.released, (std::vector<std::uint32_t> { releaseKey (from) }));

        MorrowVoice voice;
        voice.claim (part, 100, 1, 1);
        VoiceStartContext context;
        context.shared = &shared;
        context.sampleRate = 44100.0f;
        context.samplePeriod = 1.0f / 44100.0f;
        voice_detail::startWavetable (voice, part, context, VoiceStartRequest {});

        EXPECT_TRUE (liesIn (voice.kinds.wavetable.table, itemData (from))) << "plays the bound item " << from;
        EXPECT_EQ (static_cast<std::uint32_t> (voice.bookkeeping.contentKey), releaseKey (from))
            << "names the item it plays, whose release the engine then holds back";
    }
}

// Through the whole note start, a voice's content key and its table always belong together.
TEST_F (WavePart, EveryStartNamesTheItemItPlays)
{
    for (int item : { 0, 1, 0 })
    {
        part.setParameter (PartParameterId::kindItem, valueFor (item, 128.9f));
        MorrowVoice voice;
        voice.claim (part, 100, 1, 1);
        VoiceStartContext context;
        context.shared = &shared;
        context.sampleRate = 44100.0f;
        context.samplePeriod = 1.0f / 44100.0f;
        VoiceLfoTable lfo;
        std::vector<float> lfoValues (4096, 0.0f);
        lfo.values = lfoValues.data();
        lfo.size = static_cast<int> (lfoValues.size());
        context.globalLfo = &lfo;
        FakeLink link;
        context.link = &link;
        context.firstPart = &part;
        float offsets[2] = { 0.0f, 0.0f };
        context.basePitchOffset = &offsets[0];
        context.totalPitchOffset = &offsets[1];
        ASSERT_TRUE (voice.start (part, context, VoiceStartRequest {}));
        EXPECT_TRUE (liesIn (voice.kinds.wavetable.table, itemData (item))) << item;
        EXPECT_EQ (static_cast<std::uint32_t> (voice.bookkeeping.contentKey), releaseKey (item)) << item;
    }
}
