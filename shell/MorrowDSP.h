#pragma once

#include "engine/core/MorrowOwner.h"
#include "shell/AudioCallbackEntry.h"
#include "shell/AudioPluginInstanceWithPresets.h"
#include "shell/BackgroundTimer.h"
#include "shell/HeldNotes.h"
#include "shell/HostExtensions.h"
#include "shell/HostTransportReader.h"
#include "shell/MemoryUsageMonitor.h"
#include "shell/MorrowEngineAccess.h"
#include "shell/PluginIdentity.h"

#include "runtime/WaitableTimer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class ContentLoader;
class ContentLocations;
class Morrow;
class MorrowContent;
class ResidentEngines;

// The synth processor around the engines: owns the resident engines (one Morrow engine and content manager
// per resident patch, see ResidentEngines), feeds them the host's tempo (read by HostTransportReader), MIDI and
// blocks, loads the content archive, runs the 20 Hz housekeeping on the message thread and the content loading
// (ContentLoader) on a background thread, and answers the extended host interfaces. The instrument on top supplies the parameters, the patch body and
// the choice of the engine that sounds.
//
// Switches. The engine that sounds is the one chosen when a block starts (or when a program change within the
// block chooses another): the switch lands in the block of the request, whatever the host's pace. The keys
// held then carry on: the engine that stops sounding releases them (its voices and effects ring out, and it
// renders until it is idle), the engine that takes over is given the controllers and the held keys.
//
// Threads. Audio thread: processBlockWithMidi and what it calls (no lock, no allocation, no file; when the
// host renders offline, a block first waits for the content still loading). Message thread: prepareToPlay
// (which loads the content asked for so far before it returns), onTimer. Background thread "Plugin
// support: <name>": content loading with progress for later changes. The host may set the bend range and
// the voice listener from any thread.
class MorrowDSP : public AudioPluginInstanceWithPresets,
                  public PluginHostExtensions,
                  public AudioCallbackEntry,
                  private MorrowOwner,
                  private HostTransportReader::Receiver
{
public:
    static constexpr int kTickHz = 20;
    static constexpr std::uint8_t kMidiOffsetPrefix = 0x70;
    // Longer host blocks are rendered in pieces of this size, each after its own events. An engine takes a
    // piece's notes at its start (each sounds from its offset): in a whole long block a note would be decided on
    // long before it sounds, while keys lifted earlier in the block still ring, and meet other voice stealing
    // and legato than in playback. In pieces, a bounce in long host blocks sounds as playback does. Sample
    // offsets travel as two 7-bit bytes.
    static constexpr int kLargestPackedBlock = 1024;
    static_assert (kLargestPackedBlock <= 128 * 128);
    static constexpr int kLargestMidiMessage = 4;
    static constexpr int kLargestEnginePacket = 7;
    // The seed of the engine's random numbers from the first block after preparing: two renders of the same
    // notes and automation draw the same numbers (an offline bounce repeats bit for bit, noise included).
    static constexpr std::uint32_t kRenderRandomSeed = 0x5eed1e55u;
    // The longest the old engine holds its keys after a switch while the new sound comes up.
    static constexpr double kLongestHandOverSeconds = 1.0;

    // Where an instance's content and presets come from, and the monitor it reports to.
    struct Services
    {
        ContentLocations* contentLocations = nullptr; // null: no content archive
        const PresetFolderSource* presetFolders = nullptr; // null: no presets
        MemoryUsageMonitor* monitor = nullptr; // null: the process-wide monitor
    };

    // contentNameOverride: the archive's name (and the content folder's product name) when not empty.
    MorrowDSP (const juce::String& productName, const PluginIdentity& identity, const Services& services,
               ConstructorTaskList& tasks, const juce::String& contentNameOverride = {});
    ~MorrowDSP() override;

    // --- What the instrument supplies ----------------------------------------------------------------

    // The engine's notification after it applied a quick-edit control (audio or message thread).
    void controlChanged (int id, float value) override = 0;
    virtual void setParameterValue (int index, float value) = 0;
    virtual float getParameterValue (int index) const = 0;
    virtual int getParameterGroup (int /*index*/) const { return 0; }
    virtual juce::String getParameterGroupName (int /*group*/) const { return {}; }
    // The engine chosen to sound is about to take over (audio thread): every value is written to it.
    virtual void engineTakingOver() noexcept {}
    // The parameter whose change chooses another engine to sound, or -1 when none does: a change of it that the
    // host places inside a block sounds from its sample.
    virtual int engineSwitchParameter() const noexcept { return -1; }

    // --- The block path (audio thread) ---------------------------------------------------------------

    // Renders a host block with its MIDI (the wrapper's processBlock calls it after the audio side's turn,
    // with denormals flushed to zero for the whole callback).
    void processBlockWithMidi (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    // A host block the wrapper leaves silent without rendering (bypassed): the engines hear of it, so that a
    // patch load waiting for the output to fade out need not wait.
    void noteBypassedBlock (int numSamples) noexcept;
    // One packed message (at most 7 bytes) for the engine that sounds; longer packets are ignored.
    virtual void sendMidiToEngine (const std::uint8_t* bytes, int length);
    // A tempo for the engine; sent when the host's bpm changes (and with the first block after preparing).
    virtual void sendTempoToEngine (double bpm, double beatsPerSample, double barLength, double position, int flags);

    // --- Housekeeping --------------------------------------------------------------------------------

    // Message thread, 20 Hz while it has work: a program chosen in the audio told to the host, deferred
    // deletions, content loading when not in the background, and the engine's pending unloads.
    virtual void onTimer();
    // Message thread, after each tick: whether the next one has work. Without work the tick rests until
    // wakeHousekeeping(); whatever queues work for it wakes it, so the work is done within one tick.
    virtual bool hasHousekeeping();
    // Any thread, never blocks: the tick runs within 50 ms.
    void wakeHousekeeping() noexcept { ticker.wake(); }
    bool isHousekeepingResting() const noexcept { return ticker.isResting(); }
    // One content loading step, with the progress it reports to the host. One caller at a time.
    void loadStepWithProgress();
    // Whether the host has prepared the instance.
    bool isPrepared() const noexcept { return getSampleRate() > 0.0; }
    // Whether the calling thread is the host's audio thread: in a process call, or between two of them on the
    // thread that makes them, unless that is the message thread too (a program change on the audio thread applies
    // in the audio, see AudioPluginInstanceWithPresets).
    bool isAudioThreadCall() const noexcept override;
    // Whether another thread than the calling one is the host's audio thread (it may be rendering now).
    bool audioThreadElsewhere() const noexcept;
    // Runs loading steps until the content asked for so far is loaded (bounded); never in a real-time block.
    void loadPendingContentNow();
    // Whether any engine's content has loading asked for.
    bool hasPendingContent();
    // Loading runs on the background thread (true, the default) or in onTimer (false); set it before
    // the host prepares the instance.
    void setUseBackgroundTimer (bool background) noexcept;

    // The engine access the instrument is built over.
    MorrowEngineAccess& getEngineAccess() noexcept;
    int getPatchCount() const noexcept;

    // --- juce::AudioProcessor ------------------------------------------------------------------------

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    // The new program's name reaches the loading progress at the next tick.
    void setCurrentProgram (int index) override;
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    // The instrument sends no MIDI; the plug-in is built without a MIDI output.
    bool producesMidi() const override { return false; }
    const juce::String getInputChannelName (int channelIndex) const override { return juce::String (channelIndex + 1); }
    const juce::String getOutputChannelName (int channelIndex) const override
    {
        return juce::String (channelIndex + 1);
    }
    bool isInputChannelStereoPair (int) const override { return false; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;
    void fillInPluginDescription (juce::PluginDescription& description) const override;

    // --- Extended interfaces -------------------------------------------------------------------------

    juce::String getParameterGroupNameOfIndex (int index) override;
    int getParameterExtensionFlags() override { return 0; }
    void processPendingNotesNow() override;
    void sendMidiMessage (const juce::MidiMessage& message) override;
    // A MIDI program change (audio thread): the program of that number, when the list has one.
    virtual void programChangeFromMidi (int program);
    void freeVoice (int urgency) override;

    // AudioCallbackEntry: the host's audio thread is the engine's audio side from the callback's start.
    void audioCallbackStarting() noexcept override;
    void audioCallbackEnded() noexcept override;
    // A model switch the host placed inside the block sounds from that sample.
    void parameterChangeAt (int parameterIndex, int sampleOffset) noexcept override;

    // --- State, for the wrapper, tools and tests ----------------------------------------------------

    // The engine that sounds (as the audio side last chose it) and its content; an engine by its slot.
    Morrow& getEngine() noexcept;
    MorrowContent& getContent() noexcept;
    Morrow& getEngine (int slot) noexcept;
    int getSoundingSlot() const noexcept { return switching.soundingSlotShown.load (std::memory_order_relaxed); }
    static constexpr int kEngineSlots = 2;
    // Whether the sounding engine's last block sounded (a voice, or an effect still ringing).
    bool soundsNow();
    // Whether the end of the sound will wake the housekeeping: the sounding engine sounds now and sounded at
    // the end of the last block, so the block at whose end it falls idle wakes it. An engine that only seems to
    // sound while a block runs (a section switched on in it marks the engine busy until the block's end) is
    // idle at both block ends and wakes nobody: work waiting for the sound to end keeps ticking then.
    bool soundEndWillWakeHousekeeping() noexcept;
    MemoryUsageMonitor& getMemoryUsageMonitor() noexcept { return monitor; }
    const PluginIdentity& getIdentity() const noexcept { return identity; }
    double getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }
    double getSongPosition() const noexcept { return hostTransport.getSongPosition(); }
    // The tempo of the host's last block (any thread).
    double getHostBpm() const noexcept { return hostTransport.getHostBpm(); }
    const juce::String& getArchivePath() const noexcept { return archivePath; }
    std::int64_t getLastLoadStepResult() const noexcept;
    std::int64_t getPeakLoadedMemory() const noexcept;
    bool isLoadingBusy() const noexcept;
    juce::String getLoaderThreadName() const;
    // The name the loader reports its progress under: the current program's, taken on the message thread.
    juce::String getLoadingStatusName() const;

protected:
    // The most derived destructor calls this first: no timer, loader or host listener reaches the
    // instance while its members are being destroyed.
    void stopHousekeeping();

private:
    void loadArchive (const juce::String& path);
    void takeProgramNameSnapshot();
    void sendMidiBytes (const std::uint8_t* data, int size, int offset);
    // One packed message to the engine of a slot.
    void sendPacketTo (int slot, const std::uint8_t* data, int size, int offset);
    // The chunk's MIDI events to the engines at their offsets, and a model switch placed in the chunk
    // (`switchAt`, from the block's start; -1 once it has sounded) at its sample. Not a rare path: a player's
    // hands bring notes and controllers to most blocks.
    void sendBlockEvents (juce::MidiBufferIterator& next, const juce::MidiBufferIterator& end, int chunkStart,
                          int chunkLength, bool lastChunk, int& switchAt);
    // A block's rare paths are cold: an engine switch, the ring-out after one.
    // The engine chosen to sound takes over at `offset` when it is not the one sounding.
    [[gnu::cold]] void followChosenEngine (int offset);
    // The engine that sounded before the last switch releases the keys it still holds.
    void finishHandOver (int offset);
    static double energyOf (const float* const* channels, int length) noexcept;
    // Renders a span with every engine that sounds or still rings out after a switch.
    void renderEngines (float* const* channels, int length, double position);
    [[gnu::cold]] void renderRingingEngines (float* const* channels, int length, double position);
    void forgetAudioThreadOnMessageThread() noexcept;
    void loadContentWhenOffline();
    static void clearExtraChannels (juce::AudioBuffer<float>& buffer) noexcept;

    // MorrowOwner
    bool hasVoiceListener() const override { return getVoiceListener() != nullptr; }
    bool mayStartVoice (int cost) override { return VoiceManageable::mayStartVoice (cost); }
    void voiceStarted (int cost) override;
    void voiceEnded (int cost) override;
    void allVoicesEnded() override;
    bool usesHostBendRange() const override { return followsHostBendRange(); }
    int getBendRangeUp() const override { return bendRangeUpSemitones(); }
    int getBendRangeDown() const override { return bendRangeDownSemitones(); }
    void housekeepingDue() noexcept override { wakeHousekeeping(); }
    // HostTransportReader::Receiver
    void tempoChanged (double bpm, double beatsPerSample, double barLength, double position, int flags) override
    {
        sendTempoToEngine (bpm, beatsPerSample, barLength, position, flags);
    }
    // The delay's tail follows the tempo: the tick tells the host.
    void hostBpmChanged() noexcept override { wakeHousekeeping(); }
    // AudioPluginInstanceWithPresets: the tick tells the host of a program chosen in the audio.
    void programChosenInAudio() noexcept override { wakeHousekeeping(); }

    const PluginIdentity identity;
    MemoryUsageMonitor& monitor;

    std::unique_ptr<ResidentEngines> engines;

    std::atomic<double> sampleRate { -1.0 };
    juce::String archivePath;

    // Which engine sounds, and the hand-over after a switch (audio thread).
    struct EngineSwitch
    {
        int soundingSlot = 0; // the engine that sounds
        std::atomic<int> soundingSlotShown { 0 }; // the same, for other threads
        HeldNotes heldNotes; // what the sounding engine has been played
        int handOverFrom = -1; // the engine that still holds its keys after a switch, until the new sound is up
        int handOverFrames = 0;
        int modelSwitchAt = -1; // audio thread: the sample of the coming block where the host put a model switch
        std::array<bool, kEngineSlots> ringingOut {}; // an engine that stopped sounding and has not fallen idle since
        juce::AudioBuffer<float> ringingBuffer; // where an engine that no longer sounds renders its ring-out
        // At the end of the last block: the housekeeping is woken when this turns true, so it may rest only
        // while this is false (written by the audio thread, read by the housekeeping).
        std::atomic<bool> soundingEngineWasIdle { false };
    };

    // Audio thread.
    HostTransportReader hostTransport;
    std::array<std::uint8_t, 8> midiPacket {};
    EngineSwitch switching;
    std::atomic<bool> seedUnsent { true }; // the first block after preparing seeds the engine's random numbers

    // The content the engines ask for, loaded in the background or in the ticks.
    std::unique_ptr<ContentLoader> content;
    WaitableTimer ticker;

    // What the content calls, from the loader thread too, when it queues work for the tick. An object of its own
    // rather than this processor: a derived class's destructor rewrites this object's virtual table while the
    // loader may still run, until the destructors stop it.
    class ContentWake final : public HousekeepingListener
    {
    public:
        explicit ContentWake (WaitableTimer& tick) noexcept : ticker (tick) {}
        void housekeepingDue() noexcept override { ticker.wake(); }

    private:
        WaitableTimer& ticker;
    };
    ContentWake contentWake { ticker };
};
