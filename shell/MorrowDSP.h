#pragma once

#include "engine/core/MorrowOwner.h"
#include "shell/AudioCallbackEntry.h"
#include "shell/AudioPluginInstanceWithPresets.h"
#include "shell/BackgroundTimer.h"
#include "shell/HostPace.h"
#include "shell/MemoryUsageMonitor.h"
#include "shell/MorrowEngineAccess.h"
#include "shell/PluginExtensions.h"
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

class ContentLocations;
class Morrow;
class MorrowContent;
class MorrowEngineBridge;

// The synth processor around the engine: owns the content manager and the Morrow engine, feeds the
// engine the host's tempo, MIDI and blocks, loads the content archive and named patches, runs the
// 20 Hz housekeeping on the message thread and the content loading on a background thread, and answers
// the extended host interfaces. The instrument on top supplies the parameters and the patch body.
//
// Threads. Audio thread: processBlockWithMidi and what it calls (no lock, no allocation, no file; when the
// host renders offline, a block first waits for the content still loading). Message thread: prepareToPlay
// (which loads the content asked for so far before it returns), onTimer. Background thread "Plugin
// support: <name>": content loading with progress for later changes. The host may set the bend range and
// the voice listener from any thread.
class MorrowDSP : public AudioPluginInstanceWithPresets,
                  public AudioPluginInstanceExtendedParameters,
                  public AudioPluginInstanceExtendedProgressFeedback,
                  public VoiceManageable,
                  public AudioPluginInstanceExtendedMidiControl,
                  public AudioPluginInstanceExtendedBendRange,
                  public AudioCallbackEntry,
                  private MorrowOwner
{
public:
    static constexpr int kTickHz = 20;
    static constexpr double kInitialBpm = 100.0;
    static constexpr double kInitialBarLength = 4.0;
    static constexpr std::uint8_t kMidiOffsetPrefix = 0x70;
    // Sample offsets travel as two 7-bit bytes; longer host blocks are rendered in pieces of this size.
    static constexpr int kLargestPackedBlock = 128 * 128;
    static constexpr int kLargestMidiMessage = 4;
    static constexpr int kLargestEnginePacket = 7;
    // The seed of the engine's random numbers from the first block after preparing: two renders of the same
    // notes and automation draw the same numbers (an offline bounce repeats bit for bit).
    static constexpr std::uint32_t kRenderRandomSeed = 0x5eed1e55u;
    // The longest an offline block waits for a patch load that rebuilds the engine.
    static constexpr juce::uint32 kLongestRebuildWaitMs = 10000;

    // Where an instance's content and presets come from, and the monitor it reports to.
    struct Services
    {
        ContentLocations* contentLocations = nullptr; // null: no content archive
        const PresetFolderSource* presetFolders = nullptr; // null: no presets
        MemoryUsageMonitor* monitor = nullptr; // null: the process-wide monitor
    };

    // contentNameOverride: the archive's name (and the content folder's product name) when not empty.
    MorrowDSP (const juce::String& productName, const PluginIdentity& identity, const Services& services,
               ConstructorTaskList& tasks, int parameterCount, const juce::String& contentNameOverride = {});
    ~MorrowDSP() override;

    // --- What the instrument supplies ----------------------------------------------------------------

    // The engine's notification after it applied a quick-edit control (audio or message thread).
    void controlChanged (int id, float value) override = 0;
    virtual void setParameterValue (int index, float value) = 0;
    virtual float getParameterValue (int index) const = 0;
    virtual int getParameterGroup (int /*index*/) const { return 0; }
    virtual juce::String getParameterGroupName (int /*group*/) const { return {}; }
    // A change of engine structure the instrument has waiting (a model switch), and applying it now. An
    // offline render applies it between two of its blocks, after a block that faded the sound out; preparing
    // applies it before the first block.
    virtual bool hasStructureChangeWaiting() { return false; }
    virtual void applyWaitingStructureChange() {}
    // Runs `rebuild` holding the instrument's own write lock, which every writer takes before the engine's
    // structure lock: a rebuild that takes the structure lock first and then applies a waiting change would
    // take the two the other way round.
    virtual void holdingInstrumentWrites (const std::function<void()>& rebuild) { rebuild(); }

    // --- The block path (audio thread) ---------------------------------------------------------------

    // Renders a host block with its MIDI (the wrapper's processBlock calls it after the audio side's turn).
    void processBlockWithMidi (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    // A host block the wrapper leaves silent without rendering (bypassed): the engine hears of it, so that a
    // patch load waiting for the output to fade out need not wait.
    void noteBypassedBlock (int numSamples) noexcept;
    // One packed message (at most 7 bytes) for the engine; longer packets are ignored.
    virtual void sendMidiToEngine (const std::uint8_t* bytes, int length);
    // A tempo for the engine; sent when the host's bpm changes (and with the first block after preparing).
    virtual void sendTempoToEngine (double bpm, double beatsPerSample, double barLength, double position, int flags);

    // --- Housekeeping --------------------------------------------------------------------------------

    // Message thread, 20 Hz while it has work: deferred deletions, content loading when not in the
    // background, the engine's pending unloads, and parameters to announce to the host.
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
    // Whether the host renders offline and has handed a block lately: the render thread applies structure
    // changes itself, at a fixed place in the audio, and the tick leaves them alone.
    bool rendersStructureChangesItself() const noexcept;
    // Whether the calling thread is the one that rendered the host's last block.
    bool isRenderThread() const noexcept
    {
        return renderThread.load (std::memory_order_relaxed) == std::this_thread::get_id();
    }
    // Runs loading steps until the content asked for so far is loaded (bounded); never in a real-time block.
    void loadPendingContentNow();
    // Loading runs on the background thread (true, the default) or in onTimer (false); set it before
    // the host prepares the instance.
    void setUseBackgroundTimer (bool background) noexcept { useBackgroundTimer.store (background); }

    // The engine access the instrument is built over.
    MorrowEngineAccess& getEngineAccess() noexcept;
    // Loads a patch of the content archive by name; false when the archive has none of that name or
    // it is the patch loaded last. Never on the audio thread.
    bool loadPatchByName (const juce::String& name);
    int getPatchCount() const noexcept;

    // Parameters marked here are announced to the host's parameter listeners at the next tick.
    void announceParameter (int index, float value) noexcept;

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
    void setBendRangeUp (int semitones) override { bendRangeUp.store (semitones, std::memory_order_relaxed); }
    void setBendRangeDown (int semitones) override { bendRangeDown.store (semitones, std::memory_order_relaxed); }
    void setUseHostBendRange (bool useHost) override { useHostBendRange.store (useHost, std::memory_order_relaxed); }
    void freeVoice (int urgency) override;

    // AudioCallbackEntry: the host's audio thread is the engine's audio side from the callback's start.
    void audioCallbackStarting() noexcept override;
    void audioCallbackEnded() noexcept override;

    // --- State, for the wrapper, tools and tests ----------------------------------------------------

    Morrow& getEngine() noexcept;
    MorrowContent& getContent() noexcept;
    MemoryUsageMonitor& getMemoryUsageMonitor() noexcept { return monitor; }
    const PluginIdentity& getIdentity() const noexcept { return identity; }
    double getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }
    double getSongPosition() const noexcept { return songPosition; }
    // The tempo of the host's last block (any thread).
    double getHostBpm() const noexcept { return hostBpm.load (std::memory_order_relaxed); }
    const juce::String& getArchivePath() const noexcept { return archivePath; }
    std::int64_t getLastLoadStepResult() const noexcept { return lastLoadStepResult.load (std::memory_order_relaxed); }
    std::int64_t getPeakLoadedMemory() const noexcept { return peakMemory.load (std::memory_order_relaxed); }
    bool isLoadingBusy() const noexcept { return loadingProgress.isBusy(); }
    juce::String getLoaderThreadName() const;
    // The name the loader reports its progress under: the current program's, taken on the message thread.
    juce::String getLoadingStatusName() const;

protected:
    // The most derived destructor calls this first: no timer, loader or host listener reaches the
    // instance while its members are being destroyed.
    void stopHousekeeping();

private:
    struct Transport
    {
        double beatsPerSample = 0.0;
        bool playing = false;
    };

    void loadArchive (const juce::String& path);
    void takeProgramNameSnapshot();
    // Reads the play head at the start of a block of `blockLength` samples and tells the engine what changed.
    Transport readTransport (int blockLength);
    void sendMidiBytes (const std::uint8_t* data, int size, int offset);
    void sendBlockEvents (juce::MidiBufferIterator& next, const juce::MidiBufferIterator& end, int chunkStart,
                          int chunkLength, bool lastChunk);
    void announcePending();
    void forgetAudioThreadOnMessageThread() noexcept;
    void waitForEngineWhenOffline();
    // Around the rendering of an offline block: a structure change waiting fades the sound out through the
    // block, then is applied before the next one.
    void beginOfflineStructureChange();
    void finishOfflineStructureChange();
    static void clearExtraChannels (juce::AudioBuffer<float>& buffer) noexcept;

    // MorrowOwner
    bool hasVoiceListener() const override { return getVoiceListener() != nullptr; }
    bool mayStartVoice (int cost) override { return VoiceManageable::mayStartVoice (cost); }
    void voiceStarted (int cost) override;
    void voiceEnded (int cost) override;
    void allVoicesEnded() override;
    bool usesHostBendRange() const override { return useHostBendRange.load (std::memory_order_relaxed); }
    int getBendRangeUp() const override { return bendRangeUp.load (std::memory_order_relaxed); }
    int getBendRangeDown() const override { return bendRangeDown.load (std::memory_order_relaxed); }
    void housekeepingDue() noexcept override { wakeHousekeeping(); }

    const PluginIdentity identity;
    MemoryUsageMonitor& monitor;

    std::unique_ptr<MorrowEngineBridge> bridge;

    std::atomic<double> sampleRate { -1.0 };
    const int parameterCount;
    juce::String archivePath;

    // Audio thread.
    double songPosition = 0.0;
    double lastBpm = kInitialBpm;
    double lastBarLength = kInitialBarLength;
    bool lastPlaying = false;
    double nextBlockPosition = 0.0; // where the song stands after this block if it runs on
    std::atomic<bool> tempoUnsent { true };
    std::array<std::uint8_t, 8> midiPacket {};
    HostPace pace;
    std::atomic<double> hostBpm { kInitialBpm };
    bool offlineChangeFading = false; // a structure change waits for the fade-out of this block
    std::atomic<bool> seedUnsent { true }; // the first block after preparing seeds the engine's random numbers
    std::atomic<juce::uint32> lastBlockMs { 0 };
    std::atomic<std::thread::id> renderThread {};

    // Content loading.
    std::atomic<bool> useBackgroundTimer { true };
    ContentLoadingProgress loadingProgress { *this };
    std::atomic<std::int64_t> lastLoadStepResult { 0 };
    std::atomic<std::int64_t> peakMemory { 0 };
    std::mutex loadStepLock; // the background thread, prepareToPlay and offline blocks take turns
    mutable std::mutex programNameLock;
    juce::String programNameSnapshot;

    std::atomic<int> bendRangeUp { 2 };
    std::atomic<int> bendRangeDown { 2 };
    std::atomic<bool> useHostBendRange { false };

    // Parameters to announce to the host at the next tick.
    struct Announcement
    {
        std::atomic<bool> pending { false };
        std::atomic<float> value { 0.0f };
    };
    std::unique_ptr<Announcement[]> announcements;
    std::atomic<bool> announcementPending { false };

    class Loader;
    std::unique_ptr<Loader> loader;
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
