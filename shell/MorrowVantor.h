#pragma once

#include "shell/MorrowEngineAccess.h"
#include "shell/VantorParameterTable.h"

#include "dsp/common/UnitValue.h"

#include <array>
#include <atomic>
#include <mutex>
#include <optional>

// Status words of a patch body load.
enum class PatchLoadStatus : int
{
    valid = 0,
    invalidDataBlock = 1,
    newerVersion = 2,
    unknownVersion = 3,
    parameterMismatch = 4,
    notReady = 5,
};

// The string-ensemble instrument: owns the 71 automatable parameters, routes each of them to the
// engine, switches between the two models and writes and reads the patch body of the host state.
class MorrowVantor
{
public:
    // Hears of the changes its owner passes on to the host.
    class HostNotifier
    {
    public:
        virtual ~HostNotifier() = default;
        // A row the effects' tail depends on changed (any thread; never blocks).
        virtual void tailSettingsChanged() noexcept {}
    };

    static constexpr int kNumParameters = kNumInstrumentParameters;
    static constexpr int kPatchVersion = 3;
    static constexpr int kPatchHeaderSize = 72;
    static constexpr int kPatchNameSize = 64;
    static constexpr int kPatchBodySize = kPatchHeaderSize + 4 * kNumInstrumentParameters;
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
    // takes the row's default, the rest is clamped to 0..1: see unitValueFromOutside), and a stepped row takes
    // its step.
    // Every way a row's value comes in (host, automation, editor, state, preset, program change) arrives here;
    // MIDI controllers reach the engine as 7-bit numbers it scales into 0..1 itself.
    void setParameterValue (int index, float value);
    float getParameterValue (int index) const;

    // The value text of any value of a row.
    juce::String getParameterTextForValue (int index, float value) const;
    // The value a typed text names through the row's own display law, or nothing (see
    // ParameterTextParser). Nothing before the instrument's patches are loaded.
    std::optional<float> getParameterValueForText (int index, const juce::String& text) const;

    void savePatchToMemory (juce::MemoryBlock& destination) const;
    // Sets every row, in index order, through setParameterValue; telling the host is the caller's (once, when
    // the load is over). Any thread; on the engine's audio thread it never waits (a body another thread is
    // loading meanwhile makes it answer notReady).
    PatchLoadStatus loadPatchFromMemory (const void* data, std::size_t size);

    // Writes every row's value to the engine chosen to sound (the processor asks it of an engine taking over the
    // sound, on the audio thread too: never blocks, never allocates).
    void sendRowsToSoundingEngine();

    // Any thread. How long the effect sections that are on ring on at their settings, at `bpm` (a tempo that is
    // no number or not above 0 counts as kTailFallbackBpm): the sum of the tails the engine works out for each,
    // to kTailFloorDb (see EffectTailLength.h); infinity when one rings for ever.
    double getTailSeconds (double bpm) const noexcept;

    // Instrument state, readable for the processor around it and for tests. The model patch named is the
    // one chosen to sound (empty while the archive has no models).
    int getModelState() const noexcept { return modelState.load (std::memory_order_relaxed); }
    juce::String getModelPatchName() const;
    int getSectionPart (int section) const noexcept;
    int getEffectPart (int effect) const noexcept;
    float getLevelScale() const noexcept { return levelScale.load (std::memory_order_relaxed); }
    const char* getPatchNameField() const noexcept { return patchName.data(); }

    static bool isValidIndex (int index) noexcept { return index >= 0 && index < kNumInstrumentParameters; }
    // The row that switches between the two models, and so between the engines that sound them.
    static constexpr int kModelSwitchRow = InstrumentRow::ensemble;

private:
    void routeToEngine (int index, float value);
    void setModelSwitch (float value);
    // Makes both model patches resident and gives them every row's value (construction).
    void loadModels();
    void findModelParts();
    float sanitise (int index, float value) const noexcept;

    MorrowEngineAccess& engine;
    HostNotifier* hostNotifier;

    std::array<std::atomic<float>, kNumInstrumentParameters> parameterValues;
    std::atomic<int> modelState { -1 };
    std::array<std::atomic<int>, 6> sectionParts; // Viola, Violin, Trumpet, Horn, Contra Bass, Cello
    std::array<std::atomic<int>, InstrumentParameterGroup::numEffectSections> effectParts; // by EffectSection
    std::atomic<float> levelScale { 0.0f };
    std::array<std::atomic<int>, 2> modelSlots; // the engine slot of each model state; -1 = not resident
    // Threads that load a patch body take turns, so that two bodies never mix. A body load on the audio thread
    // (a program change there) never waits and takes no lock: it is refused while another thread loads one.
    std::mutex bodyLoadLock;
    std::atomic<bool> bodyLoading { false }; // a body is being loaded, on whichever thread
    std::array<char, kPatchNameSize> patchName {};
};

// The text of a patch load status.
juce::String patchLoadStatusText (PatchLoadStatus status);
