#include "shell/MorrowDSP.h"

#include "dsp/common/RarePath.h"
#include "engine/MorrowContent.h"
#include "engine/core/Morrow.h"
#include "shell/ContentLoader.h"
#include "shell/ResidentEngines.h"
#include "locations/ContentLocations.h"

#include "platform/ResidentModule.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

MorrowDSP::MorrowDSP (const juce::String& name, const PluginIdentity& id, const Services& services,
                      ConstructorTaskList& tasks, const juce::String& contentNameOverride)
    : AudioPluginInstanceWithPresets (
        BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true),
        services.presetFolders != nullptr ? *services.presetFolders : PresetFolderSource::none(), tasks),
      identity (id),
      monitor (services.monitor != nullptr ? *services.monitor : sharedMemoryUsageMonitor()),
      ticker ([this] { onTimer(); }, [this] { return hasHousekeeping(); })
{
    engines = std::make_unique<ResidentEngines> (static_cast<MorrowOwner*> (this));
    content = std::make_unique<ContentLoader> (*engines, *this, name);
    for (int slot = 0; slot < kEngineSlots; ++slot)
        engines->slot (slot).getContent().setHousekeepingListener (&contentWake);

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
    engines.reset(); // each engine, then its content
}

void MorrowDSP::stopHousekeeping()
{
    if (content != nullptr)
        content->stop();
    ticker.stopAndWait();
    if (engines != nullptr)
        for (int slot = 0; slot < kEngineSlots; ++slot)
            engines->slot (slot).getContent().setHousekeepingListener (nullptr);
    announceGoingAway();
}

void MorrowDSP::loadArchive (const juce::String& path)
{
    if (path == archivePath)
        return;
    archivePath = path;
    engines->loadArchive (juce::File (path));
}

MorrowEngineAccess& MorrowDSP::getEngineAccess() noexcept
{
    return *engines;
}

Morrow& MorrowDSP::getEngine() noexcept
{
    return getEngine (getSoundingSlot());
}

Morrow& MorrowDSP::getEngine (int slot) noexcept
{
    return engines->slot (slot).getEngine();
}

MorrowContent& MorrowDSP::getContent() noexcept
{
    return engines->slot (getSoundingSlot()).getContent();
}

int MorrowDSP::getPatchCount() const noexcept
{
    return engines->getPatchCount();
}

// --- Preparation and the block path -----------------------------------------------------------------

void MorrowDSP::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    ticker.startHz (kTickHz);
    content->start (kTickHz);

    setPlayConfigDetails (0, 2, newSampleRate, maximumBlockSize);
    sampleRate.store (newSampleRate, std::memory_order_relaxed);
    // The engine hears the host's tempo with the first block, whatever it is.
    hostTransport.restart();

    // The engine chosen last sounds from the first block. One chosen while no block ran (before the first
    // preparation, or while the host had the instance suspended) had no block to hand it over, and holds the values
    // it had when another engine was chosen: it is given every value now, as a hand-over would, before its
    // preparation settles them. Each engine closes its render gate before the mix buses are sized anew. No block
    // renders during preparation, whichever thread the host rendered on before; nothing is held yet.
    engineTakingOver();
    for (int slot = 0; slot < kEngineSlots; ++slot)
    {
        getEngine (slot).prepareToPlay ((float) newSampleRate, maximumBlockSize);
        getEngine (slot).audioThreadMark().forget();
    }
    switching.ringingBuffer.setSize (2, juce::jlimit (1, kLargestPackedBlock, maximumBlockSize), false, false, true);
    // The record of what the sounding engine has heard follows its preparation (no key or pedal held, expression at
    // full, the other controllers kept), so that a later hand-over gives the next engine the volume and the rest;
    // another engine sounding from here on has heard nothing.
    if (switching.soundingSlot == engines->chosenSlot())
        switching.heldNotes.restart();
    else
        switching.heldNotes.clear();
    switching.soundingSlot = engines->chosenSlot();
    switching.soundingSlotShown.store (switching.soundingSlot, std::memory_order_relaxed);
    switching.handOverFrom = -1;
    switching.ringingOut.fill (false);
    seedUnsent.store (true, std::memory_order_relaxed);

    // The samples of every resident patch are there before the host's first block; later changes of content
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

// Inline in the block, its only caller.
[[gnu::always_inline]] inline void MorrowDSP::renderEngines (float* const* channels, int length, double position)
{
    auto& sounding = getEngine (switching.soundingSlot);
    sounding.startNotesAndRender (channels, length, position);
    // Most blocks come long after the last switch: no engine rings out and none hands over.
    if (switching.handOverFrom >= 0
        || std::any_of (switching.ringingOut.begin(), switching.ringingOut.end(), std::identity()))
        renderRingingEngines (channels, length, position);
}

void MorrowDSP::renderRingingEngines (float* const* channels, int length, double position)
{
    const bool handingOver = switching.handOverFrom >= 0;
    const double soundingEnergy = handingOver ? energyOf (channels, length) : 0.0;
    double handingEnergy = 0.0;

    // An engine that sounded before a switch plays its releases and effect tails out, added to the sound.
    for (int slot = 0; slot < kEngineSlots; ++slot)
    {
        auto& engine = getEngine (slot);
        if (slot == switching.soundingSlot || ! switching.ringingOut[(size_t) slot])
            continue;
        if (engine.isIdle())
        {
            switching.ringingOut[(size_t) slot] = false;
            continue;
        }
        const int room = switching.ringingBuffer.getNumSamples();
        for (int done = 0; done < length; done += room)
        {
            const int span = juce::jmin (room, length - done);
            float* ringing[2] = { switching.ringingBuffer.getWritePointer (0),
                                  switching.ringingBuffer.getWritePointer (1) };
            engine.startNotesAndRender (ringing, span, position);
            if (slot == switching.handOverFrom)
                handingEnergy += energyOf (ringing, span);
            juce::FloatVectorOperations::add (channels[0] + done, ringing[0], span);
            juce::FloatVectorOperations::add (channels[1] + done, ringing[1], span);
        }
    }

    // The old engine lets go once the new sound is within 6 dB of it (a quarter of its energy), or after the
    // longest hand-over.
    if (handingOver)
    {
        switching.handOverFrames += length;
        const auto longest = (int) (kLongestHandOverSeconds * getSampleRate());
        if (soundingEnergy >= 0.25 * handingEnergy || switching.handOverFrames >= longest)
            finishHandOver (0);
    }
}

double MorrowDSP::energyOf (const float* const* channels, int length) noexcept
{
    double sum = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            sum += (double) channels[ch][i] * (double) channels[ch][i];
    return sum;
}

void MorrowDSP::processBlockWithMidi (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The wrapper's processBlock has set the denormal mode for the whole callback. Everything the block draws, it
    // draws inside an engine's audio section, which makes the instance's one source current.
    const int n = buffer.getNumSamples();

    if (n <= 0)
        return;
    if (buffer.getNumChannels() < 2 || getSampleRate() <= 0.0)
    {
        rare_path::taken();
        buffer.clear();
        return;
    }
    loadContentWhenOffline();

    // Before the block's first note: the random numbers a render draws start from the same seed every time.
    // (The engines share one source: the sounding one seeds it.)
    if (seedUnsent.load (std::memory_order_relaxed) && seedUnsent.exchange (false, std::memory_order_relaxed))
    {
        rare_path::taken();
        getEngine (switching.soundingSlot).seedRandom (kRenderRandomSeed);
    }

    const auto transport = hostTransport.read (getPlayHead(), getSampleRate(), n, *this);
    // A model switch the host put inside the block sounds from its sample (the events before it still reach
    // the engine that sounded); any other choice sounds from the block's start.
    int switchAt = switching.modelSwitchAt > 0 ? juce::jmin (switching.modelSwitchAt, n - 1) : -1;
    switching.modelSwitchAt = -1;
    // The engine sounding is the one chosen in almost every block: nothing to follow then.
    if (switchAt < 0 && engines->chosenSlot() != switching.soundingSlot)
    {
        rare_path::taken();
        followChosenEngine (0);
    }
    auto next = midi.cbegin();
    const auto end = midi.cend();

    for (int start = 0; start < n; start += kLargestPackedBlock)
    {
        const int length = juce::jmin (kLargestPackedBlock, n - start);
        // Events come with most blocks while a player plays (notes, the wheel, expression, the bend); a block
        // without an event or a switch has nothing to walk.
        if (next != end || switchAt >= 0)
            sendBlockEvents (next, end, start, length, start + length >= n, switchAt);
        float* channels[2] = { buffer.getWritePointer (0, start), buffer.getWritePointer (1, start) };
        renderEngines (channels, length, hostTransport.getSongPosition() + start * transport.beatsPerSample);
    }

    hostTransport.moveOn (n, transport.beatsPerSample);
    clearExtraChannels (buffer);
    forgetAudioThreadOnMessageThread();

    // Housekeeping that waits for the sound to end (a tail notice) rests meanwhile: it is woken once it has.
    const bool idle = getEngine (switching.soundingSlot).isIdle();
    if (idle && ! switching.soundingEngineWasIdle.load (std::memory_order_relaxed))
    {
        rare_path::taken();
        wakeHousekeeping();
    }
    switching.soundingEngineWasIdle.store (idle, std::memory_order_relaxed);
}

void MorrowDSP::noteBypassedBlock (int numSamples) noexcept
{
    if (numSamples > 0)
        for (int slot = 0; slot < kEngineSlots; ++slot)
            getEngine (slot).noteSilentBlock (numSamples);
}

void MorrowDSP::followChosenEngine (int offset)
{
    const int chosen = engines->chosenSlot();
    if (chosen == switching.soundingSlot)
        return;

    // A hand-over still under way ends here: its engine lets go of the keys it still holds.
    finishHandOver (offset);

    // The new engine is given the controllers and the keys held; the old one keeps holding them until the new
    // sound has come up (finishHandOver), so that a slow onset leaves no hole, then releases them and rings out.
    const int from = switching.soundingSlot;
    engineTakingOver();
    switching.heldNotes.handTo ([this, chosen, offset] (const std::uint8_t* bytes, int size)
                                { sendPacketTo (chosen, bytes, size, offset); });
    switching.soundingSlot = chosen;
    switching.soundingSlotShown.store (chosen, std::memory_order_relaxed);
    switching.handOverFrom = from;
    switching.handOverFrames = 0;
    switching.ringingOut[(size_t) from] = true;
    if (! switching.heldNotes.anySounding())
        finishHandOver (offset);
}

void MorrowDSP::finishHandOver (int offset)
{
    if (switching.handOverFrom < 0)
        return;
    const int from = switching.handOverFrom;
    switching.handOverFrom = -1;
    switching.heldNotes.releaseAll ([this, from, offset] (const std::uint8_t* bytes, int size)
                                    { sendPacketTo (from, bytes, size, offset); });
}

void MorrowDSP::loadContentWhenOffline()
{
    // A render that need not keep up with real time never renders a block whose notes would find their
    // samples still loading: it loads them first.
    if (isNonRealtime())
    {
        rare_path::taken();
        if (hasPendingContent())
            loadPendingContentNow();
    }
}

void MorrowDSP::clearExtraChannels (juce::AudioBuffer<float>& buffer) noexcept
{
    // The instrument writes two channels; a host that hands more gets silence in the others.
    if (buffer.getNumChannels() <= 2)
        return;
    rare_path::taken();
    for (int ch = 2; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

void MorrowDSP::sendBlockEvents (juce::MidiBufferIterator& next, const juce::MidiBufferIterator& end, int chunkStart,
                                 int chunkLength, bool lastChunk, int& switchAt)
{
    const bool switchInChunk = switchAt >= chunkStart && switchAt < chunkStart + chunkLength;
    const auto switchBefore = [&] (int offset)
    {
        if (switchAt >= 0 && switchInChunk && switchAt - chunkStart <= offset)
        {
            followChosenEngine (switchAt - chunkStart);
            switchAt = -1;
        }
    };

    for (; next != end; ++next)
    {
        const auto event = *next;
        // Events past the block's end (a careless host) still arrive, at its last sample.
        if (event.samplePosition >= chunkStart + chunkLength && ! lastChunk)
            break;
        const int offset = juce::jlimit (0, chunkLength - 1, event.samplePosition - chunkStart);
        // A switch and an event at one sample: the event reaches the engine that sounds from there.
        switchBefore (offset);
        sendMidiBytes (event.data, event.numBytes, offset);
    }
    switchBefore (chunkLength - 1);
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

    const int kind = data[0] & 0xF0;
    if (kind == 0xC0 && size >= 2)
    {
        // A program change chooses a program of the list here, in the audio, and the engine it chooses
        // sounds from the message on.
        programChangeFromMidi (data[1] & 0x7f);
        followChosenEngine (offset);
        return;
    }
    // The channel mode messages (all sound off, reset, all notes off ...) reach every engine: one still
    // ringing out stops as the sounding one does.
    if (kind == 0xB0 && size >= 3 && data[1] >= HeldNotes::controllerCount)
        for (int slot = 0; slot < kEngineSlots; ++slot)
            if (slot != switching.soundingSlot)
                sendPacketTo (slot, data, size, offset);

    // While the old engine still holds the keys of a hand-over, the keys lifted and the pedal reach it too.
    if (switching.handOverFrom >= 0
        && (kind == 0x80 || (kind == 0x90 && size >= 3 && data[2] == 0)
            || (kind == 0xB0 && size >= 3 && data[1] == HeldNotes::sustainController)))
        sendPacketTo (switching.handOverFrom, data, size, offset);

    switching.heldNotes.take (data, size);
    midiPacket[0] = kMidiOffsetPrefix;
    midiPacket[1] = (std::uint8_t) (offset / 128);
    midiPacket[2] = (std::uint8_t) (offset % 128);
    for (int i = 0; i < size; ++i)
        midiPacket[(size_t) (3 + i)] = data[i];

    sendMidiToEngine (midiPacket.data(), size + 3);
}

void MorrowDSP::sendPacketTo (int slot, const std::uint8_t* data, int size, int offset)
{
    std::array<std::uint8_t, 8> packet { kMidiOffsetPrefix, (std::uint8_t) (offset / 128), (std::uint8_t) (offset % 128) };
    for (int i = 0; i < size && i < kLargestMidiMessage; ++i)
        packet[(size_t) (3 + i)] = data[i];
    getEngine (slot).handleMidiEvent (packet.data(), juce::jmin (size, kLargestMidiMessage) + 3, false);
}

void MorrowDSP::sendMidiToEngine (const std::uint8_t* bytes, int length)
{
    if (length <= kLargestEnginePacket)
        getEngine (switching.soundingSlot).handleMidiEvent (bytes, length, false);
}

void MorrowDSP::programChangeFromMidi (int program)
{
    if (program >= 0 && program < getNumPrograms())
        setCurrentProgram (program);
}

bool MorrowDSP::isAudioThreadCall() const noexcept
{
    return engines->slot (getSoundingSlot()).getEngine().audioThreadMark().isCurrent();
}

bool MorrowDSP::audioThreadElsewhere() const noexcept
{
    return engines->slot (getSoundingSlot()).getEngine().audioThreadMark().isElsewhere();
}

void MorrowDSP::sendTempoToEngine (double bpm, double beatsPerSample, double barLength, double position, int flags)
{
    for (int slot = 0; slot < kEngineSlots; ++slot)
        getEngine (slot).setTempo (bpm, beatsPerSample, barLength, position, 0.0, flags);
}

void MorrowDSP::processPendingNotesNow()
{
    auto& engine = getEngine (switching.soundingSlot);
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
    // up once per thread, because the message manager's lookup takes its mutex. A plain word (0: not yet
    // asked) needs no initialisation guard on each read, as an initialised variable would.
    static thread_local std::int8_t onMessageThread = 0;
    if (onMessageThread == 0)
    {
        rare_path::taken();
        onMessageThread = juce::MessageManager::existsAndIsCurrentThread() ? 1 : -1;
    }
    if (onMessageThread > 0)
    {
        rare_path::taken();
        for (int slot = 0; slot < kEngineSlots; ++slot)
            getEngine (slot).audioThreadMark().forget();
    }
}

void MorrowDSP::parameterChangeAt (int parameterIndex, int sampleOffset) noexcept
{
    if (parameterIndex == engineSwitchParameter() && sampleOffset > 0)
        switching.modelSwitchAt = sampleOffset;
}

void MorrowDSP::audioCallbackStarting() noexcept
{
    for (int slot = 0; slot < kEngineSlots; ++slot)
        getEngine (slot).audioThreadMark().mark();
}

void MorrowDSP::audioCallbackEnded() noexcept
{
    // A switch the host placed in a callback that rendered no block (bypassed) belongs to no later block.
    switching.modelSwitchAt = -1;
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
    announceProgramChosenInAudioOnTick();
    takeProgramNameSnapshot();
    for (int slot = 0; slot < kEngineSlots; ++slot)
        engines->slot (slot).getContent().disposePending();
    content->tick();
    for (int slot = 0; slot < kEngineSlots; ++slot)
        getEngine (slot).processPendingUnloads();
}

bool MorrowDSP::hasPendingContent()
{
    return content->hasPendingContent();
}

bool MorrowDSP::hasHousekeeping()
{
    if (hasPendingContent())
        return true;
    for (int slot = 0; slot < kEngineSlots; ++slot)
        if (engines->slot (slot).getContent().pendingDeletes() > 0 || getEngine (slot).hasPendingHousekeeping())
            return true;
    return false;
}

bool MorrowDSP::soundsNow()
{
    // The other resident engine renders only while it rings out after a switch. An engine that has rendered no
    // block since it was made is not idle yet.
    return ! getEngine (getSoundingSlot()).isIdle();
}

bool MorrowDSP::soundEndWillWakeHousekeeping() noexcept
{
    return soundsNow() && ! switching.soundingEngineWasIdle.load (std::memory_order_relaxed);
}

void MorrowDSP::loadPendingContentNow()
{
    content->loadPendingContentNow();
}

void MorrowDSP::loadStepWithProgress()
{
    content->loadStepWithProgress();
}

void MorrowDSP::takeProgramNameSnapshot()
{
    // Read here, on the message thread, where the program list may change; the loader only reads the copy.
    content->takeProgramNameSnapshot (getProgramName (getCurrentProgram()));
}

void MorrowDSP::setUseBackgroundTimer (bool background) noexcept
{
    content->setUseBackgroundTimer (background);
}

std::int64_t MorrowDSP::getLastLoadStepResult() const noexcept
{
    return content->getLastLoadStepResult();
}

std::int64_t MorrowDSP::getPeakLoadedMemory() const noexcept
{
    return content->getPeakLoadedMemory();
}

bool MorrowDSP::isLoadingBusy() const noexcept
{
    return content->isLoadingBusy();
}

juce::String MorrowDSP::getLoaderThreadName() const
{
    return content->getLoaderThreadName();
}

juce::String MorrowDSP::getLoadingStatusName() const
{
    return content->getLoadingStatusName();
}

// --- Extended interfaces ----------------------------------------------------------------------------

juce::String MorrowDSP::getParameterGroupNameOfIndex (int index)
{
    const int group = getParameterGroup (index);
    return group < 0 ? juce::String() : getParameterGroupName (group);
}

void MorrowDSP::freeVoice (int urgency)
{
    getEngine (getSoundingSlot()).freeQuietestVoice (urgency, true, -1);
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
