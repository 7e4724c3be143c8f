/*
 * Runs a real engine over real content inside a test, and builds the small archive and the sine
 * patch that such tests play. Construction writes the archive to a folder of its own, loads it,
 * creates the engine over the content and prepares both; destruction goes the other way. MIDI and
 * render calls reach the engine directly and then clear its audio thread mark. The song position
 * is carried from one rendered block to the next.
 */
#include "tests/engine/harness/EngineHarness.h"

#include "content/writer/BankWriter.h"
#include "tests/engine/harness/PatchImageBuilder.h"
#include "content/writer/ItemPayloads.h"
#include "engine/ContentItemKey.h"
#include "engine/core/MorrowProbe.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <random>

namespace vantor::harness
{
namespace
{
// create_directory returns true only if it made the folder, so a name already taken leads to
// another try and two harnesses cannot share one. The counter separates names within a process,
// the random number between processes.
std::string makeTemporaryFolder()
{
    static std::atomic<int> counter { 0 };
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    for (;;)
    {
        const auto candidate = base / ("vantor-engine-" + std::to_string (device()) + "-" + std::to_string (counter++));
        std::error_code error;
        if (std::filesystem::create_directory (candidate, error))
            return candidate.string();
    }
}
} // namespace

EngineHarness::EngineHarness (Settings settings)
{
    build (settings);
}

EngineHarness::EngineHarness (const ArchiveWriter& archive, Settings settings)
{
    // folder and path must be set before build, which loads an archive only when path is not
    // empty; the destructor likewise deletes only a folder that was named here.
    folder = makeTemporaryFolder();
    path = (std::filesystem::path (folder) / "Engine.big").string();
    archive.writeTo (path);
    build (settings);
}

void EngineHarness::build (const Settings& settings)
{
    contentManager = std::make_unique<MorrowContent>();
    if (! path.empty())
        contentManager->loadArchive (path, false);
    // The engine receives a plain pointer to the content, so the content has to exist first and
    // outlive it.
    morrow = std::make_unique<Morrow> (contentManager.get(), 1, 0, nullptr, settings.owner);
    prepare (settings.sampleRate, settings.blockSize);
}

EngineHarness::~EngineHarness()
{
    // The engine goes before the content it points to, and the files go last. After destroyEngine
    // the first reset has nothing to do.
    morrow.reset();
    contentManager.reset();
    if (! folder.empty())
    {
        // With an error code remove_all reports a failed deletion instead of throwing out of the
        // destructor.
        std::error_code error;
        std::filesystem::remove_all (folder, error);
    }
}

// The song position is left alone, so preparing again in the middle of a test does not rewind it.
void EngineHarness::prepare (float sampleRate, int blockSize)
{
    contentManager->prepareBuses (sampleRate, blockSize);
    morrow->setSampleRate (sampleRate, blockSize);
}

void EngineHarness::midi (std::initializer_list<std::uint8_t> bytes)
{
    std::vector<std::uint8_t> message (bytes);
    morrow->handleMidiEvent (message.data(), static_cast<int> (message.size()), false);
    // Without this the calling thread would stay marked as the audio thread, although it also
    // makes the message thread's calls.
    morrow->audioThreadMark().forget();
}

void EngineHarness::midiAt (int offset, std::initializer_list<std::uint8_t> bytes)
{
    // The offset is split into two seven-bit values, high part first: 130 becomes 1 and 2. Offsets
    // from 0 to 16383 keep both below 128.
    std::vector<std::uint8_t> message { 0x70, static_cast<std::uint8_t> (offset / 128),
                                        static_cast<std::uint8_t> (offset % 128) };
    message.insert (message.end(), bytes.begin(), bytes.end());
    morrow->handleMidiEvent (message.data(), static_cast<int> (message.size()), false);
    morrow->audioThreadMark().forget();
}

EngineHarness::Block EngineHarness::render (int n, float fill)
{
    Block block { std::vector<float> (static_cast<std::size_t> (n), fill),
                  std::vector<float> (static_cast<std::size_t> (n), fill) };
    renderInto (block.left.data(), block.right.data(), n);
    return block;
}

void EngineHarness::renderInto (float* left, float* right, int n)
{
    float* channels[2] = { left, right };
    // Has to precede render, so that notes still pending sound in this block.
    morrow->processPendingNotes();
    morrow->render (channels, n, position);
    morrow->audioThreadMark().forget();
    const MorrowProbe probe (*morrow);
    // Frames become beats at the tempo the engine holds after the block: 24000 frames at 120 beats
    // a minute and 48 kHz add 24000 * 120 / (60 * 48000) = 1.
    position += n * probe.tempo() / (60.0 * probe.sampleRate());
}

EngineHarness::Block EngineHarness::renderAsProcessor (int n)
{
    Block block { std::vector<float> (static_cast<std::size_t> (n)), std::vector<float> (static_cast<std::size_t> (n)) };
    float* channels[2] = { block.left.data(), block.right.data() };
    morrow->startNotesAndRender (channels, n, position);
    morrow->audioThreadMark().forget();
    const MorrowProbe probe (*morrow);
    position += n * probe.tempo() / (60.0 * probe.sampleRate());
    return block;
}

void EngineHarness::tick()
{
    contentManager->disposePending();
    morrow->processPendingUnloads();
}

void EngineHarness::loadContent()
{
    for (int pass = 0; pass < 1000; ++pass)
    {
        bool more = false;
        int loaded = 0, pending = 0;
        contentManager->loadStep (more, loaded, pending);
        // One quiet pass is not enough: nothing may be loading, and a further pass must also
        // report no more work, otherwise the loop goes on.
        if (! more && contentManager->loadingCount() == 0)
        {
            contentManager->loadStep (more, loaded, pending);
            if (! more)
                return;
        }
    }
}

bool EngineHarness::loadPatch (const std::vector<std::uint8_t>& image, bool closeGate)
{
    // The view is built over the caller's bytes and lives only for this call. Of the engine's
    // result only the lowest bit counts as success.
    const MorrowPatchImage view (image.data(), image.size());
    return (morrow->loadPatch (&view, closeGate) & 1) != 0;
}

PatchImageBuilder sinePatch (int parts)
{
    PatchImageBuilder patch;
    patch.name ("Sine").global (GlobalParameterId::volume, 0.5f);
    for (int r = 0; r < parts; ++r)
    {
        const int record = patch.addPart ("Sine");
        // Choices are stored as fractions of a range. The added half puts the value mid-step, so
        // 10.5 / 128.9 scales back to about 10.5 and rounding errors cannot tip it into a
        // neighbouring bank.
        patch
            .part (record, PartParameterId::elementType, 2.5f / 15.9f) // Sample kind
            .part (record, PartParameterId::mute, 0.0f) // unmuted
            .part (record, PartParameterId::kindBank, 10.5f / 128.9f) // bank 10
            .part (record, PartParameterId::kindItem, 0.5f / 128.9f) // item 0
            .part (record, PartParameterId::outputLevel, 0.7f); // level
    }
    return patch;
}

ArchiveWriter makeEngineArchive (const std::vector<std::vector<std::uint8_t>>& patches)
{
    ArchiveWriter archive;

    BankWriter patchBank (contentKindPatch);
    for (std::size_t i = 0; i < patches.size(); ++i)
        patchBank.addItem ("P" + std::to_string (i), "", patches[i]);
    archive.addEntry (BankWriter::entryName ("Banks", 0, "Patches"), patchBank.build());

    // One second of a looped 440 Hz sine at 44.1 kHz, root note 69.
    BankWriter samples (contentKindSample);
    std::vector<std::int16_t> sine (44100);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<std::int16_t> (
            std::lround (16000.0 * std::sin (2.0 * 3.14159265358979 * 440.0 * static_cast<double> (i) / 44100.0)));
    // The sample is added first because the zone refers to it by the index returned here.
    const int sample = samples.addSample (makeSampleInt16 (1, 44100, sine));
    ZoneListEntry zone;
    zone.rootNote = 69;
    zone.sampleIndex = sample;
    zone.endFrame = 44100;
    // The loop spans the whole second, which holds exactly 440 cycles, so its end meets its start
    // without a jump.
    zone.loopLength = 44100;
    samples.addItem ("Sine", "", makeZoneList ({ zone }));
    // Bank 10 has to match the bank that sinePatch selects, or its parts would find no sample.
    archive.addEntry (BankWriter::entryName ("Banks", 10, "Samples"), samples.build());

    BankWriter tunings (contentKindTuning);
    std::vector<float> cents (12, 0.0f);
    cents[4] = -13.7f;
    tunings.addItem ("Just", "", makeTuningTable (cents));
    archive.addEntry (BankWriter::entryName ("Banks", 0, "Scales"), tunings.build());

    BankWriter phrases (contentKindPhrase);
    std::vector<std::uint8_t> record (130 * 4, 0);
    phrases.addItem ("Phrase", "", record);
    archive.addEntry (BankWriter::entryName ("Banks", 0, "Phrases"), phrases.build());
    return archive;
}
} // namespace vantor::harness
