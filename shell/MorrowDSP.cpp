#include "shell/MorrowDSP.h"

#include "engine/MorrowContent.h"
#include "engine/core/Morrow.h"
#include "shell/MorrowEngineBridge.h"
#include "locations/ContentLocations.h"

#include "platform/OsThreadName.h"
#include "platform/ResidentModule.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace
{
constexpr double kSecondsPerMinute = 60.0;
// Flags of the engine's tempo call: the host's transport plays; its song position did not follow on from the
// last block (it started, or jumped while playing), so scheduled beat times move with it; the bar length
// changed.
constexpr int kTransportPlayingFlag = 0x01;
constexpr int kTransportMovedFlag = 0x08;
constexpr int kBarLengthChangedFlag = 0x40;
// A song position this close to the expected one (a 128th of a beat) still runs on.
constexpr double kTransportDriftBeats = 1.0 / 128.0;
} // namespace

// The background thread that advances content loading.
class MorrowDSP::Loader final : public BackgroundTimer
{
public:
    // "Plugin support: <name>" is too long for the system's thread name.
    static constexpr const char* osThreadName = "Plugin support";
    static_assert (fitsOsThreadName (osThreadName));

    Loader (MorrowDSP& o, const juce::String& name) : BackgroundTimer (name, Priority::normal, osThreadName), owner (o)
    {
    }
    ~Loader() override { stopTimer(); }

private:
    // Once everything asked for is loaded (or given up), the thread sleeps until the message thread's tick
    // finds new requests and wakes it.
    void backgroundTimerCallback() override
    {
        owner.loadStepWithProgress();
        if (! owner.getContent().hasPendingRequests())
            sleepUntilWoken();
    }

    MorrowDSP& owner;
};

MorrowDSP::MorrowDSP (const juce::String& name, const PluginIdentity& id, const Services& services,
                      ConstructorTaskList& tasks, int numParameters, const juce::String& contentNameOverride)
    : AudioPluginInstanceWithPresets (
        BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true),
        services.presetFolders != nullptr ? *services.presetFolders : PresetFolderSource::none(), tasks),
      identity (id),
      monitor (services.monitor != nullptr ? *services.monitor : sharedMemoryUsageMonitor()),
      parameterCount (juce::jmax (0, numParameters)),
      announcements (std::make_unique<Announcement[]> ((size_t) parameterCount)),
      loader (std::make_unique<Loader> (*this, "Plugin support: " + name)),
      ticker ([this] { onTimer(); }, [this] { return hasHousekeeping(); })
{
    bridge = std::make_unique<MorrowEngineBridge> (static_cast<MorrowOwner*> (this));
    getContent().setHousekeepingListener (&contentWake);

    if (services.contentLocations != nullptr)
    {
        const auto location = services.contentLocations->findContentArchive (identity, contentNameOverride);
        if (location.found)
            loadArchive (location.file.getFullPathName());
    }

    takeProgramNameSnapshot();
}

MorrowDSP::~MorrowDSP()
{
    stopHousekeeping();
    bridge.reset(); // the engine, then its content
}

void MorrowDSP::stopHousekeeping()
{
    if (loader != nullptr)
        loader->stopTimer();
    ticker.stopAndWait();
    if (bridge != nullptr)
        getContent().setHousekeepingListener (nullptr);
    announceGoingAway();
}

void MorrowDSP::loadArchive (const juce::String& path)
{
    if (path == archivePath)
        return;
    archivePath = path;
    bridge->loadArchive (juce::File (path));
}

MorrowEngineAccess& MorrowDSP::getEngineAccess() noexcept
{
    return *bridge;
}

Morrow& MorrowDSP::getEngine() noexcept
{
    return bridge->getEngine();
}

MorrowContent& MorrowDSP::getContent() noexcept
{
    return bridge->getContent();
}

int MorrowDSP::getPatchCount() const noexcept
{
    return bridge->getPatchCount();
}

bool MorrowDSP::loadPatchByName (const juce::String& name)
{
    return bridge->loadPatchByName (name);
}

// --- Preparation and the block path -----------------------------------------------------------------

void MorrowDSP::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    ticker.startHz (kTickHz);
    if (useBackgroundTimer.load())
        loader->startTimerHz (kTickHz);

    setPlayConfigDetails (0, 2, newSampleRate, maximumBlockSize);
    sampleRate.store (newSampleRate, std::memory_order_relaxed);
    songPosition = 0.0;
    lastPlaying = false;
    // The engine hears the host's tempo with the first block, whatever it is.
    tempoUnsent.store (true, std::memory_order_relaxed);

    // The engine closes its render gate before the mix buses are sized anew.
    getEngine().prepareToPlay ((float) newSampleRate, maximumBlockSize);
    pace.reset();
    offlineChangeFading = false;
    seedUnsent.store (true, std::memory_order_relaxed);

    // A structure change asked for before (from a thread that could not make it) is made now: the first block
    // plays it. No block renders during preparation, whichever thread the host rendered on before.
    getEngine().audioThreadMark().forget();
    if (hasStructureChangeWaiting())
        applyWaitingStructureChange();

    // The samples of the current patch are there before the host's first block; later changes of content
    // load in the background.
    loadPendingContentNow();

    // The first run of a code path or the first read of a table must not fault a page in on the audio thread.
    makeModuleResident (reinterpret_cast<const void*> (&makeModuleResident));
}

void MorrowDSP::setCurrentProgram (int index)
{
    AudioPluginInstanceWithPresets::setCurrentProgram (index);
    wakeHousekeeping();
}

MorrowDSP::Transport MorrowDSP::readTransport (int blockLength)
{
    auto bpm = lastBpm;
    auto barLength = lastBarLength;
    Transport transport;
    bool moved = false;

    // Without a play head (or without a tempo) the last tempo holds and the transport counts as stopped.
    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            if (const auto hostBpm = position->getBpm(); hostBpm && std::isfinite (*hostBpm) && *hostBpm > 0.0)
                bpm = *hostBpm;
            if (const auto signature = position->getTimeSignature();
                signature && signature->numerator > 0 && signature->denominator > 0)
                barLength = 4.0 / signature->denominator * signature->numerator;
            transport.playing = position->getIsPlaying();
            if (transport.playing)
                if (const auto ppq = position->getPpqPosition(); ppq && std::isfinite (*ppq))
                {
                    // Near where the last block left off (a tempo ramp within the block drifts a little),
                    // the song runs on; otherwise (transport start, loop, relocation) it moved.
                    const double sample = lastBpm / (getSampleRate() * kSecondsPerMinute);
                    const double tolerance = std::max (sample, kTransportDriftBeats);
                    moved = ! lastPlaying || ! (std::abs (*ppq - nextBlockPosition) <= tolerance);
                    songPosition = *ppq;
                }
        }
    }

    transport.beatsPerSample = bpm / (getSampleRate() * kSecondsPerMinute);
    const int flags = (barLength != lastBarLength ? kBarLengthChangedFlag : 0)
                      | (transport.playing ? kTransportPlayingFlag : 0) | (moved ? kTransportMovedFlag : 0);

    // A change of bar length alone is not sent; the transport starting, stopping or jumping is, so that
    // beat-synced patterns follow the song.
    const bool unsent = tempoUnsent.load (std::memory_order_relaxed)
                        && tempoUnsent.exchange (false, std::memory_order_relaxed);
    if (bpm != lastBpm || unsent || transport.playing != lastPlaying || moved)
        sendTempoToEngine (bpm, transport.beatsPerSample, barLength, songPosition, flags);

    if (bpm != lastBpm)
    {
        // The delay's tail follows the tempo: the tick tells the host.
        hostBpm.store (bpm, std::memory_order_relaxed);
        wakeHousekeeping();
    }
    lastBpm = bpm;
    lastBarLength = barLength;
    lastPlaying = transport.playing;
    nextBlockPosition = songPosition + blockLength * transport.beatsPerSample;
    return transport;
}

void MorrowDSP::processBlockWithMidi (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();

    if (n <= 0)
        return;
    if (buffer.getNumChannels() < 2 || getSampleRate() <= 0.0)
    {
        buffer.clear();
        return;
    }
    pace.noteBlock (n, getSampleRate());
    lastBlockMs.store (juce::Time::getMillisecondCounter(), std::memory_order_relaxed);
    renderThread.store (std::this_thread::get_id(), std::memory_order_relaxed);
    waitForEngineWhenOffline();
    beginOfflineStructureChange();

    const auto transport = readTransport (n);
    auto& engine = getEngine();
    auto next = midi.cbegin();
    const auto end = midi.cend();

    for (int start = 0; start < n; start += kLargestPackedBlock)
    {
        const int length = juce::jmin (kLargestPackedBlock, n - start);
        sendBlockEvents (next, end, start, length, start + length >= n);
        engine.processPendingNotes();

        float* channels[2] = { buffer.getWritePointer (0, start), buffer.getWritePointer (1, start) };
        engine.render (channels, length, songPosition + start * transport.beatsPerSample);
    }

    songPosition += n * transport.beatsPerSample;
    clearExtraChannels (buffer);
    finishOfflineStructureChange();
    forgetAudioThreadOnMessageThread();
}

void MorrowDSP::noteBypassedBlock (int numSamples) noexcept
{
    if (numSamples > 0)
        getEngine().noteSilentBlock (numSamples);
}

void MorrowDSP::waitForEngineWhenOffline()
{
    const bool offline = isNonRealtime();
    if (! offline && ! pace.runsAheadOfRealTime())
        return;

    // A render that need not keep up with real time never renders a block whose notes would find their
    // samples still loading (it loads them first), nor a silent block while a patch load rebuilds the
    // engine (it waits for the load, which has faded the sound out). A host that runs ahead of real time
    // without saying so waits for the rebuild too (a fraction of a millisecond once the sound has faded), for
    // no longer than its lead over real time: it has time to spare, and a silent block would be heard.
    if (offline && getContent().hasPendingRequests())
        loadPendingContentNow();
    const auto lead = std::chrono::duration_cast<std::chrono::milliseconds> (pace.leadOverRealTime()).count();
    const auto deadline = juce::Time::getMillisecondCounter()
                          + (offline ? kLongestRebuildWaitMs : (juce::uint32) std::max<long long> (0, lead));
    while (getEngine().rebuildStatus().isHeldForRebuild() && juce::Time::getMillisecondCounter() < deadline)
        std::this_thread::yield();
    if (offline && getContent().hasPendingRequests())
        loadPendingContentNow();
}

bool MorrowDSP::rendersStructureChangesItself() const noexcept
{
    // A render that paused this long is no longer rendering: the tick applies the change.
    constexpr juce::uint32 pausedAfterMs = 250;
    return isNonRealtime() && isPrepared()
           && juce::Time::getMillisecondCounter() - lastBlockMs.load (std::memory_order_relaxed) < pausedAfterMs;
}

void MorrowDSP::beginOfflineStructureChange()
{
    // Before the block's first note: the random numbers a render draws start from the same seed every time.
    if (seedUnsent.load (std::memory_order_relaxed) && seedUnsent.exchange (false, std::memory_order_relaxed))
        getEngine().seedRandom (kRenderRandomSeed);

    if (offlineChangeFading || ! isNonRealtime() || ! hasStructureChangeWaiting())
        return;
    // The sound fades out through this block (and the next ones, when blocks are shorter than the fade).
    getEngine().rebuildStatus().requestFadeOut();
    offlineChangeFading = true;
}

void MorrowDSP::finishOfflineStructureChange()
{
    if (! offlineChangeFading)
        return;
    auto& engine = getEngine();
    if (! engine.rebuildStatus().isFadeOutRequested())
    {
        // Another writer's rebuild ended the fade-out: the next block asks again.
        offlineChangeFading = false;
        return;
    }
    if (! engine.rebuildStatus().isHeldForRebuild() && ! engine.isIdle())
        return;

    // Between this block and the next, on the render thread: the next block plays the change, fading in. The
    // rebuild finds the fade-out done and closes the engine for no block in flight; it ends the fade-out
    // asked for even when the change was taken meanwhile.
    offlineChangeFading = false;
    engine.audioThreadMark().forget();
    holdingInstrumentWrites ([this] { getEngineAccess().rebuildAsOne ([this] { applyWaitingStructureChange(); }); });
}

void MorrowDSP::clearExtraChannels (juce::AudioBuffer<float>& buffer) noexcept
{
    // The instrument writes two channels; a host that hands more gets silence in the others.
    for (int ch = 2; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

void MorrowDSP::sendBlockEvents (juce::MidiBufferIterator& next, const juce::MidiBufferIterator& end, int chunkStart,
                                 int chunkLength, bool lastChunk)
{
    for (; next != end; ++next)
    {
        const auto event = *next;
        // Events past the block's end (a careless host) still arrive, at its last sample.
        if (event.samplePosition >= chunkStart + chunkLength && ! lastChunk)
            return;
        const int offset = juce::jlimit (0, chunkLength - 1, event.samplePosition - chunkStart);
        sendMidiBytes (event.data, event.numBytes, offset);
    }
}

void MorrowDSP::sendMidiMessage (const juce::MidiMessage& message)
{
    const auto offset = juce::jlimit (0, kLargestPackedBlock - 1, (int) message.getTimeStamp());
    sendMidiBytes (message.getRawData(), message.getRawDataSize(), offset);
}

void MorrowDSP::sendMidiBytes (const std::uint8_t* data, int size, int offset)
{
    // Empty messages and system exclusive ones (longer than 4 bytes) are dropped.
    if (data == nullptr || size < 1 || size > kLargestMidiMessage)
        return;

    midiPacket[0] = kMidiOffsetPrefix;
    midiPacket[1] = (std::uint8_t) (offset / 128);
    midiPacket[2] = (std::uint8_t) (offset % 128);
    for (int i = 0; i < size; ++i)
        midiPacket[(size_t) (3 + i)] = data[i];

    sendMidiToEngine (midiPacket.data(), size + 3);
}

void MorrowDSP::sendMidiToEngine (const std::uint8_t* bytes, int length)
{
    if (length <= kLargestEnginePacket)
        getEngine().handleMidiEvent (bytes, length, false);
}

void MorrowDSP::sendTempoToEngine (double bpm, double beatsPerSample, double barLength, double position, int flags)
{
    getEngine().setTempo (bpm, beatsPerSample, barLength, position, 0.0, flags);
}

void MorrowDSP::processPendingNotesNow()
{
    auto& engine = getEngine();
    const bool wasAudioThread = engine.audioThreadMark().isCurrent();
    engine.processPendingNotes();
    // Starting notes marks the calling thread as the engine's audio side; a thread that is not the
    // host's audio thread must not keep that mark, or it could no longer load patches.
    if (! wasAudioThread)
        engine.audioThreadMark().forget();
}

void MorrowDSP::forgetAudioThreadOnMessageThread() noexcept
{
    // A host that renders on the message thread (offline tools) plays both sides on one thread; the
    // next call of that thread is message-thread work again. Asked on every block: the answer is looked
    // up once per thread, because the message manager's lookup takes its mutex.
    static thread_local const bool onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    if (onMessageThread)
        getEngine().audioThreadMark().forget();
}

void MorrowDSP::audioCallbackStarting() noexcept
{
    getEngine().audioThreadMark().mark();
}

void MorrowDSP::audioCallbackEnded() noexcept
{
    forgetAudioThreadOnMessageThread();
}

bool MorrowDSP::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto outputs = layout.getMainOutputChannels();
    const auto inputs = layout.inputBuses.isEmpty() ? 0 : layout.getMainInputChannels();
    return outputs == identity.numOutputChannels && inputs <= identity.numInputChannels;
}

void MorrowDSP::fillInPluginDescription (juce::PluginDescription& description) const
{
    description = identity;
}

// --- Housekeeping -----------------------------------------------------------------------------------

void MorrowDSP::onTimer()
{
    takeProgramNameSnapshot();
    getContent().disposePending();
    if (! useBackgroundTimer.load())
        loadStepWithProgress();
    else if (getContent().hasPendingRequests())
        loader->wake();
    getEngine().processPendingUnloads();
    announcePending();
}

bool MorrowDSP::hasHousekeeping()
{
    auto& content = getContent();
    return announcementPending.load (std::memory_order_acquire) || content.hasPendingRequests()
           || content.pendingDeletes() > 0 || getEngine().hasPendingHousekeeping();
}

void MorrowDSP::loadPendingContentNow()
{
    // A pass loads or unloads a few steps of every bank that was asked; a handful of passes settle a patch.
    // The bound ends a wait for content that other threads keep asking for anew.
    constexpr int largestPassCount = 1000;
    for (int pass = 0; pass < largestPassCount && getContent().hasPendingRequests(); ++pass)
        loadStepWithProgress();
}

void MorrowDSP::loadStepWithProgress()
{
    const std::lock_guard guard (loadStepLock);
    bool busy = false;
    int loaded = 0, pending = 0;
    const auto figure = getContent().loadStep (busy, loaded, pending);

    lastLoadStepResult.store (figure, std::memory_order_relaxed);
    if (figure > peakMemory.load (std::memory_order_relaxed))
        peakMemory.store (figure, std::memory_order_relaxed);

    loadingProgress.report (busy, loaded, pending, getLoadingStatusName());
}

void MorrowDSP::takeProgramNameSnapshot()
{
    // Read here, on the message thread, where the program list may change; the loader only reads the copy.
    auto name = getProgramName (getCurrentProgram());
    const std::lock_guard guard (programNameLock);
    programNameSnapshot = std::move (name);
}

juce::String MorrowDSP::getLoaderThreadName() const
{
    return loader->getThreadName();
}

juce::String MorrowDSP::getLoadingStatusName() const
{
    const std::lock_guard guard (programNameLock);
    return programNameSnapshot;
}

void MorrowDSP::announceParameter (int index, float value) noexcept
{
    if (index < 0 || index >= parameterCount)
        return;
    announcements[(size_t) index].value.store (value, std::memory_order_relaxed);
    announcements[(size_t) index].pending.store (true, std::memory_order_release);
    announcementPending.store (true, std::memory_order_release);
    wakeHousekeeping();
}

void MorrowDSP::announcePending()
{
    if (! announcementPending.exchange (false, std::memory_order_acq_rel))
        return;

    for (int i = 0; i < parameterCount; ++i)
        if (announcements[(size_t) i].pending.exchange (false, std::memory_order_acq_rel))
            sendParamChangeMessageToListeners (i, announcements[(size_t) i].value.load (std::memory_order_relaxed));
}

// --- Extended interfaces ----------------------------------------------------------------------------

juce::String MorrowDSP::getParameterGroupNameOfIndex (int index)
{
    const int group = getParameterGroup (index);
    return group < 0 ? juce::String() : getParameterGroupName (group);
}

void MorrowDSP::freeVoice (int urgency)
{
    getEngine().freeQuietestVoice (urgency, true, -1);
}

void MorrowDSP::voiceStarted (int cost)
{
    if (auto* listener = getVoiceListener())
        listener->voiceStarted (*this, cost);
}

void MorrowDSP::voiceEnded (int cost)
{
    if (auto* listener = getVoiceListener())
        listener->voiceEnded (*this, cost);
}

void MorrowDSP::allVoicesEnded()
{
    if (auto* listener = getVoiceListener())
        listener->allVoicesEnded (*this);
}
