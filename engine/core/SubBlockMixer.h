#pragma once

#include "engine/core/EffectSwitchFades.h"
#include "engine/core/LevelGlide.h"
#include "engine/core/MasterMix.h"
#include "engine/core/WalkPartSettings.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class GlobalParameters;
class MixBuses;
class MorrowElement;
class PartWalk;
class VoiceAllocator;
struct EffectPartMask;
struct EngineTiming;

// The mixing of one sub-block through the content's ten stereo buses: the voices in part order with the
// Effect parts of the walk between them (inserts, the effect-output bus and the four send buses), the
// program type's tail of parts, the send effects with the send feed, the pan law and the gliding master level
// into the host's channels. Bus 0 is the mix. Buses are taken at prepare time (no render in flight); the
// rest is the audio side's.
//
// A run of sub-blocks may share what follows the voices (a run): each sub-block's voices are mixed into the
// mix after the last one's, and the rest of the walk, the tail and the output then run once over the whole
// run. That gives the same bits as sub-block by sub-block when the voices sound in every sub-block of the run
// (the effects hear no silence), no Effect part lies below a sounding voice's part, every effect the walk runs
// sounds alike however its frames are cut (MorFX::soundsAlikeHoweverCut) and routes nothing to the buses, and
// the tail runs no effect: the denormal guard that each sub-block adds ahead of each part is added at the start
// of each of the run's sub-blocks (see runMayGrow). Otherwise a run holds one sub-block.
class SubBlockMixer
{
public:
    static constexpr int partCount = 64;

    // What the mixing reads of the engine; every member outlives this object.
    struct Links
    {
        const std::array<std::unique_ptr<MorrowElement>, partCount>& parts;
        VoiceAllocator& allocator;
        const PartWalk& walk;
        const GlobalParameters& globalParams;
        const EngineTiming& timing;
        const EffectPartMask& effectParts;
        const std::atomic<int>& programType;
    };

    explicit SubBlockMixer (const Links& engineLinks) noexcept : links (engineLinks) {}

    SubBlockMixer (const SubBlockMixer&) = delete;
    SubBlockMixer& operator= (const SubBlockMixer&) = delete;

    // --- Prepare time (no render in flight) ---------------------------------------------------------------

    // Takes the content's buses for blocks of up to maxBlockSize frames; returns the frames a sub-block may
    // hold (the smaller of the two sizes).
    int takeBuses (MixBuses& mix, int maxBlockSize) noexcept;
    bool hasBuses() const noexcept { return buses[0] != nullptr; }
    // The master level glides at the new rate and stands at its target.
    void setSampleRate (float sampleRate) noexcept;
    // Room for the crossings of effect parts switched while playing, in sub-blocks of up to `maxFrames` frames.
    void prepareSwitchFades (float sampleRate, int maxFrames) { switchFades.prepare (sampleRate, maxFrames); }
    // Whether effect parts switched off still have their effects' lines to clear (a sub-block clears some).
    bool clearsSwitchedOffParts() const noexcept { return switchFades.partsClearing() != 0; }

    // --- Audio side, in the order of a sub-block ----------------------------------------------------------

    // Whether a run is open (see the class comment): sub-blocks whose voices were mixed and whose rest waits.
    bool runIsOpen() const noexcept { return runFrames > 0; }
    // Whether the open run may take one more sub-block of the `inUse` parts as the voices and the walk stand.
    bool runMayGrow (int inUse) const noexcept;
    // Starts a sub-block of n frames: in a new run, clears what was written since the last clearing (a bus
    // nothing fed stays untouched) and loads the walk's part masks; then seeds the sub-block's first frame in the
    // mix with the denormal guard.
    void startSubBlock (int n) noexcept;
    // First phase: the voices in part order, each after the walk's Effect parts below its part, into the
    // sub-block's frames of the mix. `silent` turns false when anything sounds. hintFrames: see
    // MorrowVoice::renderGroup.
    void renderVoices (int inUse, int n, double position, bool& silent, int hintFrames);
    // Leaves the open run's last sub-block alone in a run of its own, the run before it finished first into the
    // host's channels at offset (a sub-block whose voices are silent: the effects are to hear its silence). A run
    // of one sub-block stays as it is.
    void finishRunBeforeLast (int inUse, double position, float* const* channels, int offset);
    // Second phase: the rest of the walk over the run; the effect-output bus joins the mix; the tail of the
    // program type (its own parts, the pan law and the send effects) follows; the mix through the gliding
    // master level into the host's channels at offset (overwritten). The run is closed.
    void finishRun (int inUse, double position, bool& silent, float* const* channels, int offset);
    // An idle sub-block: the master level stands at its target and the host's span is cleared.
    void writeIdle (float* const* channels, int n, int offset) noexcept;

    // Zeroes n frames of the host's channels from offset (null channels are skipped).
    static void clearChannels (float* const* channels, int offset, int n) noexcept;

private:
    MorrowElement& element (int index) const noexcept { return *links.parts[static_cast<std::size_t> (index)]; }
    // Renders `count` voices of the active list from `firstActive` on into the bus; true when any of them is
    // not finished.
    bool renderVoiceGroup (int firstActive, int count, float* bus, int n, int hintFrames);
    // Runs the Effect parts among the walk's elements in [from, to) in walk order (the other parts do
    // nothing in the walk); returns the first walk element at or above `to` (partCount when none is left).
    int runWalkElements (int from, int to, int n, double position, bool firstPhase, bool& silent);
    // One Effect part of the walk that does more than add the guard.
    void runWalkElement (int index, int n, double position, bool firstPhase, bool& silent);
    // What such a part with an output mode (`outputMode`, not 0) sends on from the mix after its effect.
    void routeWalkOutput (int index, int outputMode, int n, bool& silent);
    // Copies what the walk reads of the Effect parts in `effectParts` (the others are cleared).
    void refreshWalkSettings() noexcept;
    void renderProgramTail (int inUse, int n, double position, bool& silent);
    void writeOutput (float* const* channels, int n, int offset) noexcept;
    // Adds the denormal guard `count` times at the start of each sub-block of the run.
    void addGuardsAtStarts (int count) noexcept;
    void runTailElement (int index, float* bus, int n, double position, bool& silent);
    void renderSendEffects (float* mix, int n, double position, bool& silent);
    // Bus k now holds something in its first n frames.
    void noteBusWritten (int k, int n) noexcept
    {
        busFramesToClear[k] = std::max (busFramesToClear[k], n);
        busesToClear |= 1u << k;
    }

    static constexpr int busCount = 10;
    // The sub-blocks a run may hold.
    static constexpr int maxRunStarts = 32;

    const Links links;
    LevelGlide masterLevel;
    // Effect parts switched on or off cross between their input and their effect's output.
    EffectSwitchFades switchFades;
    const float masterPan = 0.5f;
    const float masterGain = 2.0f;
    // The master pan law's gains, fixed with the pan and gain above.
    const PanLawGains masterPanGains = masterPanLaw (masterPan, masterGain);
    float sendFeed = 0.0f;
    // Loaded from the walk mask for the current sub-block: the Effect parts, those of them that only add the
    // denormal guard in the walk (no insert effect, output mode 0), and those with an effect.
    std::uint64_t effectParts = 0, guardOnlyParts = 0, partsWithEffect = 0;
    // The parts that send their output on, as loaded with the masks above.
    std::uint64_t sendingParts = 0;
    // The parts the walk visits from part 1 on, and the walk's shape they were taken for.
    std::uint64_t walkElements = 0, walkShape = ~std::uint64_t { 0 };
    // The walk's copy of the Effect parts' settings and the walk version it was taken at (not valid until the
    // first sub-block after the buses were taken).
    WalkPartSettings walkParts;
    std::uint32_t walkVersionTaken = 0;
    // The parts whose entries the copy may hold (all of them until the first copy).
    std::uint64_t walkPartsCopied = ~std::uint64_t { 0 };
    bool walkPartsValid = false;
    float* buses[busCount] = {};
    // The open run: its frames in the mix, the first frame of each of its sub-blocks, and where the second
    // phase of the walk starts.
    int runFrames = 0;
    int runStartCount = 0;
    int runStarts[maxRunStarts] = {};
    int secondPhaseWalk = partCount;
    // Whether a sub-block of the run ran Effect parts of the walk among its voices.
    bool runWalkedAmongVoices = false;
    // runMayGrow's answer whether the effects the run's walk runs sound alike however cut, and the parts in use
    // it was asked for (noPartsAsked: not asked since the run started or the effects last ran).
    static constexpr int noPartsAsked = -1;
    mutable int effectsAskedFor = noPartsAsked;
    mutable bool effectsSoundAlike = false;
    // During the walk: every value of the mix lies within the effects' input bound, as the last effect that
    // processed it left it (the denormal guard added since keeps it there), so the next effect need not bound
    // it again. Voices rendered into the mix clear it.
    bool mixBounded = false;
    std::uint8_t* busWritten = nullptr;
    // Per bus, how many leading frames may hold something other than 0 (written since the bus was last
    // cleared).
    int busFramesToClear[busCount] = {};
    // The buses whose count above is not 0 (bit k: bus k): a sub-block visits only those.
    std::uint32_t busesToClear = 0;
};
