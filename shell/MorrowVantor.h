#pragma once

#include "shell/MorrowEngineAccess.h"
#include "shell/VantorParameterTable.h"

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Status words of a patch body load.
enum class PatchLoadStatus : int
{
    valid = 0,
    invalidDataBlock = 1,
    newerVersion = 2,
    unknownVersion = 3,
    parameterMismatch = 4,
};

// The string-ensemble instrument: owns the 71 automatable parameters, routes each of them to the
// engine, switches between the two models and writes and reads the patch body of the host state.
class MorrowVantor
{
public:
    // Receives every parameter change that the host has to hear about (a patch body load sets its
    // values through it). Without one the change goes straight to setParameterValue.
    class HostNotifier
    {
    public:
        virtual ~HostNotifier() = default;
        // Sets the row through setParameterValue (which sanitises the value) and tells the host the value
        // the row then holds.
        virtual void setParameterNotifyingHost (int index, float value) = 0;
        // A model change waits for the tick, or for whoever applies it sooner (any thread; never blocks).
        virtual void modelChangeWaiting() noexcept {}
        // Whether a model change made now, on the calling thread, is applied at once: before the host prepares
        // the instance (nothing renders yet) always, later only within a patch body load. A processor that
        // renders offline answers false and applies it between two of its blocks (applyWaitingModel).
        virtual bool appliesModelNow (bool loadingBody) noexcept { return loadingBody; }
        // A row the effects' tail depends on changed (any thread; never blocks).
        virtual void tailSettingsChanged() noexcept {}
    };

    static constexpr int kNumParameters = kNumInstrumentParameters;
    static constexpr int kPatchVersion = 3;
    static constexpr int kPatchHeaderSize = 72;
    static constexpr int kPatchNameSize = 64;
    static constexpr int kPatchBodySize = kPatchHeaderSize + 4 * kNumInstrumentParameters;
    static constexpr int kModelReloadTicks = 2;
    // A model that a body load on the engine's audio thread could not apply waits for the next tick.
    static constexpr int kDeferredModelTicks = 1;
    static constexpr float kPolyphonyScale = 50.0f / 96.0f;

    explicit MorrowVantor (MorrowEngineAccess& engine, HostNotifier* notifier = nullptr);

    juce::String getName() const { return "Vantor"; }
    int getNumParameters() const noexcept { return kNumInstrumentParameters; }
    juce::String getParameterName (int index) const;
    float getParameterDefaultValue (int index) const;
    juce::String getParameterText (int index) const;
    int getParameterNumSteps (int index) const;
    int getParameterGroup (int index) const;
    juce::String getParameterGroupName (int group) const;

    // Any index (others are ignored) and any value: the value is sanitised here, the one place it is (a NaN
    // takes the row's default, the rest is clamped to 0..1), and a stepped row takes its step.
    void setParameterValue (int index, float value);
    float getParameterValue (int index) const;

    // The value text of any value of a row.
    juce::String getParameterTextForValue (int index, float value) const;
    // The value a typed text names through the row's own display law, or nothing (see
    // ParameterTextParser). Nothing before the instrument's patches are loaded.
    std::optional<float> getParameterValueForText (int index, const juce::String& text) const;

    // How a body load hands its values on: through the host notifier (one automation message per
    // parameter), or straight to the instrument when the load is a state restore or program change
    // whose owner tells the host once afterwards.
    enum class BodyLoad
    {
        notifyingHost,
        restoringState
    };

    void savePatchToMemory (juce::MemoryBlock& destination) const;
    PatchLoadStatus loadPatchFromMemory (const void* data, std::size_t size, BodyLoad load = BodyLoad::notifyingHost);

    // Message-thread tick (20 Hz): the model countdown.
    void onTimer();
    // Applies a model change still waiting for the countdown now (a host preparing the instance, an offline
    // render between two blocks). False when none waited. Never on the engine's audio thread.
    bool applyWaitingModel();
    // Runs `work` holding the lock of every bulk write (patch loads, model reloads), taken before the engine's
    // structure lock as every writer here takes them.
    void holdingBulkWrites (const std::function<void()>& work)
    {
        const std::lock_guard guard (bulkWriteLock);
        work();
    }
    // Whether the countdown runs (the tick has work).
    bool hasModelChangeWaiting() const noexcept { return modelReloadCountdown.load (std::memory_order_relaxed) > 0; }

    // Any thread. How long the effect sections that are on ring on at their settings, at `bpm` (a tempo that is
    // no number or not above 0 counts as kTailFallbackBpm): the sum of the tails the engine works out for each,
    // to kTailFloorDb (see EffectTailLength.h); infinity when one rings for ever.
    double getTailSeconds (double bpm) const noexcept;

    // Instrument state, readable for the processor around it and for tests.
    int getModelState() const noexcept { return modelState.load (std::memory_order_relaxed); }
    juce::String getModelPatchName() const;
    int getModelReloadCountdown() const noexcept { return modelReloadCountdown.load (std::memory_order_relaxed); }
    int getSectionPart (int section) const noexcept;
    int getEffectPart (int effect) const noexcept;
    float getLevelScale() const noexcept { return levelScale.load (std::memory_order_relaxed); }
    // True on the thread that is loading a patch body, and only there: a model change that another
    // thread makes meanwhile waits for the timer like any other.
    bool isPatchLoading() const noexcept
    {
        return patchLoadingThread.load (std::memory_order_relaxed) == std::this_thread::get_id();
    }
    const char* getPatchNameField() const noexcept { return patchName.data(); }

    static bool isValidIndex (int index) noexcept { return index >= 0 && index < kNumInstrumentParameters; }

private:
    void routeToEngine (int index, float value);
    void setModelSwitch (float value);
    void applyModel();
    void findModelParts();
    float sanitise (int index, float value) const noexcept;

    MorrowEngineAccess& engine;
    HostNotifier* hostNotifier;

    std::array<std::atomic<float>, kNumInstrumentParameters> parameterValues;
    std::atomic<int> modelState { -1 };
    std::array<std::atomic<int>, 6> sectionParts; // Viola, Violin, Trumpet, Horn, Contra Bass, Cello
    std::array<std::atomic<int>, 5> effectParts; // Spring Reverb, Delay, EQ, Tinctor, Chorus
    std::atomic<float> levelScale { 0.0f };
    std::atomic<int> modelReloadCountdown { 0 };
    std::atomic<int> modelPatchState { -1 }; // the state whose patch loads next; -1 = none yet
    std::atomic<std::thread::id> patchLoadingThread {}; // none when no body is loading
    bool constructing = true; // the rows take their defaults; the model applies once they all have
    // Writers that set many rows at once take turns: the tick's model application and a thread loading a
    // patch body (a state restore or program change, which may apply the model
    // itself). Single parameter changes do not take it.
    std::recursive_mutex bulkWriteLock;
    std::array<char, kPatchNameSize> patchName {};
};

// The text of a patch load status.
juce::String patchLoadStatusText (PatchLoadStatus status);
