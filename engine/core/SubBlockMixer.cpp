/*
 * Mixes the engine's output in runs of one or more sub-blocks. startSubBlock opens or extends a
 * run, renderVoices adds the voices behind the frames already there and runs the Effect parts that
 * sit between them, and finishRun takes the rest of the walk, the program's tail and the master
 * level over the whole run. Between sub-blocks runMayGrow tells whether one more may join. The
 * methods share bus 0 (the mix, interleaved stereo), the run's start frames and a copy of the
 * parts' settings, taken when a run opens. takeBuses has to come first, since it supplies the bus
 * pointers.
 */
#include "engine/core/SubBlockMixer.h"

#include "dsp/common/RarePath.h"
#include "dsp/effects/MorFX.h"
#include "engine/MixBuses.h"
#include "engine/ProgramType.h"
#include "engine/core/EngineTiming.h"
#include "engine/core/GlobalParameters.h"
#include "engine/core/MasterMix.h"
#include "engine/core/PartWalk.h"
#include "engine/core/VoiceAllocator.h"
#include "engine/parts/EffectPartMask.h"
#include "engine/parts/MorrowElement.h"
#include "engine/voices/MorrowVoice.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
constexpr float denormalGuard = 1e-8f;
constexpr float sendGain = 1.41f;
// A send whose level comes out at or below this is skipped in routeWalkOutput, leaving its bus and
// the `silent` flag as they were.
constexpr float sendThreshold = 0.0001f;

// n counts stereo frames, so 2 * n floats are written: 64 frames clear 128 floats.
void clearFrames (float* bus, int n) noexcept
{
    std::fill (bus, bus + 2 * n, 0.0f);
}

void addFrames (float* destination, const float* source, int n) noexcept
{
    for (int i = 0; i < 2 * n; ++i)
        destination[i] += source[i];
}

// Adds the denormal guard `count` times to both channels of `frame`, one addition after another as parts that
// each add it would, both channels in one vector operation.
void addGuards (float* frame, int count) noexcept
{
    using ChannelPair = float __attribute__ ((vector_size (8)));
    const ChannelPair guard { denormalGuard, denormalGuard };
    ChannelPair both { frame[0], frame[1] };
    // The additions stay separate because rounding depends on it: at 1.0 a single 1e-8 is below
    // half a float step and changes nothing, while one addition of 8e-8 would move the value up a
    // step. The sum groups from left to right, so blocks of eight and four give the same result as
    // the loop of single additions.
    for (; count >= 8; count -= 8)
        both = both + guard + guard + guard + guard + guard + guard + guard + guard;
    for (; count >= 4; count -= 4)
        both = both + guard + guard + guard + guard;
    for (; count > 0; --count)
        both += guard;
    frame[0] = both[0];
    frame[1] = both[1];
}

// The parts below `index`, one bit each.
std::uint64_t partsBelow (int index) noexcept
{
    // The two ends are handled apart because shifting a 64-bit value by 64 or by a negative count
    // is undefined. For index 3 the result is 0b111.
    return index >= 64 ? ~std::uint64_t { 0 } : index <= 0 ? 0 : (std::uint64_t { 1 } << index) - 1;
}

// The number of parts in `parts`, counted in place: the baseline x86-64 target has no population-count
// instruction, and std::popcount would call the compiler's library, a module of its own, on the block's path.
int countParts (std::uint64_t parts) noexcept
{
    // Sums neighbouring bits into pairs, pairs into nibbles and nibbles into bytes; the
    // multiplication then gathers the byte counts in the top byte, where the largest result, 64,
    // still fits. For 0b1011 the pairs hold 1 and 2 (0b0110) and the nibble holds 3.
    parts -= (parts >> 1) & 0x5555555555555555u;
    parts = (parts & 0x3333333333333333u) + ((parts >> 2) & 0x3333333333333333u);
    parts = (parts + (parts >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int> ((parts * 0x0101010101010101u) >> 56);
}

void scaleFrames (float* bus, int n, float left, float right) noexcept
{
    for (int j = 0; j < n; ++j)
    {
        bus[2 * j] *= left;
        bus[2 * j + 1] *= right;
    }
}
} // namespace

static_assert (SubBlockMixer::partCount == PartWalk::partCount);

// --- Prepare time ---------------------------------------------------------------------------------------

int SubBlockMixer::takeBuses (MixBuses& mix, int maxBlockSize) noexcept
{
    static_assert (busCount == MixBuses::busCount);
    for (int k = 0; k < busCount; ++k)
        buses[k] = mix.bus (k);
    busWritten = mix.writtenFlags();
    // Makes the next run copy the settings again even if the walk version has not moved. With
    // every bit set in walkPartsCopied, that copy visits all entries and so clears those of parts
    // that are not Effect parts.
    walkPartsValid = false;
    walkPartsCopied = ~std::uint64_t { 0 };
    // Nothing is cleared here: the whole length of each bus is marked, and the startSubBlock that
    // opens the next run does it. Bus sizes count floats and these lengths frames, hence the
    // halves; a bus of 512 floats limits the returned block size to 256 frames.
    std::fill (std::begin (busFramesToClear), std::end (busFramesToClear), mix.busSize() / 2);
    busesToClear = (1u << busCount) - 1;
    return std::min (maxBlockSize, mix.busSize() / 2);
}

void SubBlockMixer::setSampleRate (float sampleRate) noexcept
{
    masterLevel.setSampleRate (sampleRate);
    masterLevel.jumpTo (links.globalParams.masterTarget());
}

// Reads exactly two channel pointers, either of which may be null; a null array or a length of
// zero or less leaves everything untouched.
void SubBlockMixer::clearChannels (float* const* channels, int offset, int n) noexcept
{
    if (channels == nullptr || n <= 0)
        return;
    for (int c = 0; c < 2; ++c)
        if (channels[c] != nullptr)
            std::fill (channels[c] + offset, channels[c] + offset + n, 0.0f);
}

// --- The sub-block --------------------------------------------------------------------------------------

bool SubBlockMixer::runMayGrow (int inUse) const noexcept
{
    // An Effect part among the voices works from the mix's first frame, not from the newest
    // sub-block's, so it fits only a run of one sub-block. The first test also keeps startSubBlock
    // from writing past the end of runStarts.
    if (runStartCount >= maxRunStarts || runWalkedAmongVoices || switchFades.crossingParts() != 0
        || switchFades.partsClearing() != 0)
        return false;
    const int type = links.programType.load (std::memory_order_relaxed);
    // In these programs the tail runs further effects, from `inUse` up, and the question below
    // covers just the walked parts under `inUse`.
    if (type == program_type::layered || type == program_type::layeredWithSends)
        return false;
    // The walk as the run took it.
    if (links.effectParts.currentWalkVersion() != walkVersionTaken || links.walk.shape() != walkShape
        || links.effectParts.effectKind.load() != effectParts
        || (effectParts & links.effectParts.holdsEffect.load()) != partsWithEffect
        || links.effectParts.sendsOutput.load() != sendingParts)
        return false;
    const std::uint64_t walked = walkElements & effectParts & partsBelow (inUse);
    // The voices' first phase would run no Effect part (the active list is sorted by part).
    const VoiceAllocator& allocator = links.allocator;
    // The last active voice has the highest part, so it alone decides: with that voice on part 6,
    // an Effect part at 3 would run among the voices and refuses the growth, while one at 8 waits
    // for finishRun.
    if (const int count = allocator.activeCount(); count > 0)
        if ((walked & partsBelow (allocator.slotAt (count - 1)->part)) != 0)
            return false;
    // Every Effect part of the walk only adds the guard or runs an effect that sounds alike however cut. Asked
    // once a run (for the parts in use it was asked for): no effect of the walk runs while the run is open (one
    // that runs among the voices, or the run's finish, ends it), and a change of a part's settings moves the walk
    // version, asked above.
    if (effectsAskedFor != inUse)
    {
        effectsAskedFor = inUse;
        effectsSoundAlike = true;
        for (std::uint64_t due = walked & ~guardOnlyParts; due != 0 && effectsSoundAlike; due &= due - 1)
        {
            const WalkPartSettings::Walk& w = walkParts.walk[static_cast<std::size_t> (std::countr_zero (due))];
            // A part that routes its output is refused because routeWalkOutput may clear the mix
            // and put a guard back on its first frame alone, not at each sub-block's start. A null
            // effect, as for a muted part, leaves only the guard.
            effectsSoundAlike = w.outputMode == 0 && (w.effect == nullptr || w.effect->soundsAlikeHoweverCut());
        }
    }
    return effectsSoundAlike;
}

// With frames already in the run this appends a sub-block and relies on runMayGrow having agreed;
// otherwise it opens a run, clearing the buses and refreshing the copied masks and settings first.
void SubBlockMixer::startSubBlock (int n) noexcept
{
    const int at = runFrames;
    if (at > 0)
    {
        // The start is kept because later Effect parts add their guards at each sub-block's first
        // frame. With sub-blocks of 64 frames the third starts at frame 128, which is float 256 of
        // the mix.
        runStarts[runStartCount++] = at;
        noteBusWritten (0, at + n);
        float* const mix = buses[0] + 2 * at;
        mix[0] += denormalGuard;
        mix[1] += denormalGuard;
        return;
    }
    runStarts[0] = 0;
    runStartCount = 1;
    runWalkedAmongVoices = false;
    effectsAskedFor = noPartsAsked;
    // Voices and routes add into the buses, so frames left from earlier use must be zeroed. Each
    // set bit names a bus, and only as many frames as were noted for it are cleared.
    for (std::uint32_t due = busesToClear; due != 0; due &= due - 1)
    {
        const int k = std::countr_zero (due);
        clearFrames (buses[k], busFramesToClear[k]);
        busFramesToClear[k] = 0;
    }
    busesToClear = 0;
    noteBusWritten (0, n);
    // The version first: a change published after it is read moves it again, and the next sub-block takes it.
    const std::uint32_t walkVersion = links.effectParts.currentWalkVersion();
    effectParts = links.effectParts.effectKind.load();
    partsWithEffect = effectParts & links.effectParts.holdsEffect.load();
    sendingParts = links.effectParts.sendsOutput.load();
    // Effect parts that neither hold an effect nor send output: the guard is all they contribute,
    // so the walk can count them instead of visiting each.
    guardOnlyParts = effectParts & ~(partsWithEffect | sendingParts);
    if (const std::uint64_t shape = links.walk.shape(); shape != walkShape)
    {
        rare_path::taken();
        walkElements = links.walk.elementsFromFirst();
        walkShape = shape;
    }
    // Has to follow the loading of effectParts, which decides the entries refreshWalkSettings
    // visits. The version stored is the one read before the masks.
    if (! walkPartsValid || walkVersion != walkVersionTaken)
    {
        rare_path::taken();
        refreshWalkSettings();
        walkVersionTaken = walkVersion;
        walkPartsValid = true;
    }
    if (switchFades.partsClearing() != 0)
    {
        rare_path::taken();
        switchFades.clearWhileOff (n);
    }
    float* const mix = buses[0];
    mix[0] += denormalGuard;
    mix[1] += denormalGuard;
}

// An effect acts on the voices of lower parts and not on those of higher ones. With voices on
// parts 2, 2 and 5 and the walk's one element an Effect part at 3, the two voices of part 2 render
// as a group, the effect runs over them, and the voice of part 5 is added after it, unprocessed.
void SubBlockMixer::renderVoices (int inUse, int n, double position, bool& silent, int hintFrames)
{
    float* const mix = buses[0] + 2 * runFrames;
    VoiceAllocator& allocator = links.allocator;
    mixBounded = false;
    int walk = 1;
    const int count = allocator.activeCount();
    for (int a = 0; a < count; ++a)
    {
        const int part = allocator.slotAt (a)->part;
        if (walk < inUse && walk < part)
            walk = runWalkElements (walk, std::min (inUse, part), n, position, true, silent);
        // Voices with no walk element between them render together.
        int group = 1;
        while (group < MorrowVoice::maxGroup && a + group < count
               && ! (walk < inUse && walk < allocator.slotAt (a + group)->part))
            ++group;
        if (renderVoiceGroup (a, group, mix, n, hintFrames))
            silent = false;
        // The flag is what the last effect returned about the mix, handed on to the next one; it
        // no longer holds once voices have been added.
        mixBounded = false;
        a += group - 1;
    }
    // Where finishRun resumes the walk: everything below it has had its turn.
    secondPhaseWalk = walk;
    if ((walkElements & effectParts & partsBelow (walk)) != 0)
        runWalkedAmongVoices = true;
    // Advanced last, since the mix pointer above was taken from the old value and the next
    // sub-block starts at the new one.
    runFrames += n;
}

void SubBlockMixer::finishRunBeforeLast (int inUse, double position, float* const* channels, int offset)
{
    if (runStartCount < 2)
        return;
    // The last sub-block's frames move to the front of the mix, bit for bit, once the run before it is done.
    const int last = runStarts[runStartCount - 1];
    const int lastFrames = runFrames - last;
    const int walk = secondPhaseWalk;
    // Shortens the run to what came before its last sub-block. With starts 0, 64 and 96 and 128
    // frames in all, 96 frames are finished and written, and the remaining 32 become a new run of
    // one sub-block.
    runFrames = last;
    --runStartCount;
    bool silent = false;
    finishRun (inUse, position, silent, channels, offset);
    float* const mix = buses[0];
    // The two ranges overlap when the last sub-block is longer than what preceded it, which
    // memmove allows.
    std::memmove (mix, mix + 2 * last, sizeof (float) * 2 * static_cast<std::size_t> (lastFrames));
    runStarts[0] = 0;
    runStartCount = 1;
    runFrames = lastFrames;
    secondPhaseWalk = walk;
}

void SubBlockMixer::finishRun (int inUse, double position, bool& silent, float* const* channels, int offset)
{
    const int n = runFrames;
    mixBounded = false;
    if (secondPhaseWalk < inUse)
        runWalkElements (secondPhaseWalk, inUse, n, position, false, silent);
    renderProgramTail (inUse, n, position, silent);
    writeOutput (channels, n, offset);
    // Zero makes the next startSubBlock open a new run. The effects have now run, so their answer
    // for runMayGrow is dropped too.
    runFrames = 0;
    effectsAskedFor = noPartsAsked;
}

void SubBlockMixer::addGuardsAtStarts (int count) noexcept
{
    for (int s = 0; s < runStartCount; ++s)
        addGuards (buses[0] + 2 * runStarts[s], count);
}

// Defined ahead of the walk that runs it, so that the walk's loop holds it.
inline void SubBlockMixer::runWalkElement (int index, int n, double position, bool firstPhase, bool& silent)
{
    float* const mix = buses[0];
    const WalkPartSettings::Walk& w = walkParts.walk[static_cast<std::size_t> (index)];
    // The mask and the part's kind are read separately, so the copied kind is checked again before
    // the part adds anything.
    if (w.isEffectPart == 0)
        return;
    for (int s = 0; s < runStartCount; ++s)
    {
        float* const frame = mix + 2 * runStarts[s];
        frame[0] += denormalGuard;
        frame[1] += denormalGuard;
    }

    if (((switchFades.crossingParts() >> index) & 1u) != 0)
    {
        rare_path::taken();
        switchFades.process (index, mix, n, position, &silent);
        mixBounded = false;
    }
    else if (w.effect != nullptr)
        mixBounded = w.effect->process (mix, n, position, &silent, mixBounded);

    // In the second phase a silent mix is neither routed nor cleared. In the first phase it is
    // routed whatever `silent` says, as a voice still to come may reset the flag.
    if (w.outputMode != 0 && (firstPhase || ! silent))
        routeWalkOutput (index, w.outputMode, n, silent);
}

int SubBlockMixer::runWalkElements (int from, int to, int n, double position, bool firstPhase, bool& silent)
{
    const auto fromBit = [] (int index) { return index >= partCount ? 0 : ~std::uint64_t { 0 } << index; };
    // Parts above part 0 in increasing order: the walk never goes back. The guard-only parts before a part
    // that runs add their guards one after another, then the part runs.
    const std::uint64_t due = walkElements & effectParts & fromBit (from) & ~fromBit (to);
    std::uint64_t guards = due & guardOnlyParts;
    for (std::uint64_t runs = due & ~guardOnlyParts; runs != 0; runs &= runs - 1)
    {
        // `runs & (0 - runs)` isolates the lowest part still to run, and subtracting 1 gives the
        // bits below it. With guard-only parts 3, 5 and 9 and an effect at 7, two guards are
        // added, part 7 runs, and the guard of 9 follows after the loop.
        if (const std::uint64_t before = guards & ((runs & (0 - runs)) - 1); before != 0)
        {
            addGuardsAtStarts (countParts (before));
            guards &= ~before;
        }
        runWalkElement (std::countr_zero (runs), n, position, firstPhase, silent);
    }
    if (guards != 0)
        addGuardsAtStarts (countParts (guards));
    // The next walk element at or above `to`, of whatever kind, or partCount when none is left. It
    // may lie beyond the parts in use, which the callers' `walk < inUse` tests then stop at.
    const std::uint64_t after = walkElements & fromBit (to);
    return after == 0 ? partCount : std::countr_zero (after);
}

// Returns true when a voice of the group is not finished. One still waiting to start counts
// although it renders nothing, so the caller does not take the mix for silent.
bool SubBlockMixer::renderVoiceGroup (int firstActive, int count, float* bus, int n, int hintFrames)
{
    // Finished voices and voices waiting to start add nothing.
    MorrowVoice* group[MorrowVoice::maxGroup] = {};
    int rendered = 0;
    bool sounding = false;
    for (int a = firstActive; a < firstActive + std::min (count, MorrowVoice::maxGroup); ++a)
    {
        MorrowVoice& v = links.allocator.voiceAt (a);
        if (v.state >= voice_state::finished)
            continue;
        sounding = true;
        if (! v.startPending)
            group[rendered++] = &v;
    }
    MorrowVoice::renderGroup (group, rendered, bus, n, hintFrames);
    return sounding;
}

void SubBlockMixer::renderProgramTail (int inUse, int n, double position, bool& silent)
{
    float* const mix = buses[0];
    if (busWritten[1] != 0)
    {
        addFrames (mix, buses[1], n);
        busWritten[1] = 0;
    }

    const PanLawGains& pan = masterPanGains;
    const int type = links.programType.load (std::memory_order_relaxed);
    if (type == program_type::layered)
    {
        for (int l = inUse; l <= 59; ++l)
            runTailElement (l, mix, n, position, silent);
        scaleFrames (mix, n, pan.left, pan.right);
    }
    else if (type == program_type::layeredWithSends)
    {
        for (int l = inUse; l <= 54; ++l)
            runTailElement (l, mix, n, position, silent);
        // Decides whether the effects of elements 56-59 run ahead of the master pan and the sends,
        // or last, over the panned mix with the send effects already added. Element 55 is in
        // neither loop.
        const bool first = links.globalParams.insertsFirst();
        if (first)
            for (int l = 56; l <= 59; ++l)
                runTailElement (l, mix, n, position, silent);
        scaleFrames (mix, n, pan.left, pan.right);
        renderSendEffects (mix, n, position, silent);
        if (! first)
            for (int l = 56; l <= 59; ++l)
                runTailElement (l, mix, n, position, silent);
    }
    else
    {
        scaleFrames (mix, n, pan.left, pan.right);
    }
}

void SubBlockMixer::renderSendEffects (float* mix, int n, double position, bool& silent)
{
    // The send effects of parts 61-64 each render their bus into the mix; the second send also takes the
    // first's bus at the send-feed level.
    const float feedTarget = links.globalParams.sendFeedLevel();
    const float feedSmoothing = links.timing.sendSmoothing.load (std::memory_order_relaxed);
    for (int k = 0; k < 4; ++k)
    {
        MorrowElement& e = element (60 + k);
        MorFX* fx = e.insertEffect();
        // A send without an effect, or muted, adds nothing to the mix. The others run even when
        // nothing was sent to their bus in this run.
        if (fx == nullptr || e.settings().get (PartInt::muted) != 0)
            continue;
        float* send = buses[5 + k];
        noteBusWritten (5 + k, n);
        if (k == 1)
            for (int j = 0; j < n; ++j)
            {
                // Closes a fixed share of the remaining distance on each frame: from 0 towards 1
                // with a smoothing of 0.1 it goes 0.1, 0.19, 0.271. Bus 5 has by now been through
                // the first send's effect, if that one ran.
                sendFeed += (feedTarget - sendFeed) * feedSmoothing;
                send[2 * j] += sendFeed * buses[5][2 * j];
                send[2 * j + 1] += sendFeed * buses[5][2 * j + 1];
            }
        fx->process (send, n, position, &silent);
        addFrames (mix, send, n);
        busWritten[5 + k] = 0;
    }
}

void SubBlockMixer::writeOutput (float* const* channels, int n, int offset) noexcept
{
    masterLevel.moveTo (links.globalParams.masterTarget());
    writeMasterOutput (buses[0], n, masterLevel, channels == nullptr ? nullptr : channels[0],
                       channels == nullptr ? nullptr : channels[1], offset);
    busWritten[0] = 0;
}

// Used in place of rendering: the master level takes its target with jumpTo, where writeOutput
// uses moveTo, and the output frames are zeroed. The buses and the run are left alone.
void SubBlockMixer::writeIdle (float* const* channels, int n, int offset) noexcept
{
    masterLevel.jumpTo (links.globalParams.masterTarget());
    clearChannels (channels, offset, n);
}

void SubBlockMixer::refreshWalkSettings() noexcept
{
    static_assert (WalkPartSettings::partLimit >= partCount);
    // Only the Effect parts now and those of the last copy are visited: every other entry is already clear.
    const std::uint64_t visit = effectParts | walkPartsCopied;
    // Replaced only after `visit` has taken in the old value. If the last copy held parts 3 and 7
    // and the Effect parts are now 3 and 9, all three are visited: 7 is cleared, 3 and 9 are
    // filled.
    walkPartsCopied = effectParts;
    for (std::uint64_t due = visit; due != 0; due &= due - 1)
    {
        const int index = std::countr_zero (due);
        auto& walk = walkParts.walk[static_cast<std::size_t> (index)];
        auto& output = walkParts.output[static_cast<std::size_t> (index)];
        if (! PartBitWord::holds (effectParts, index))
        {
            walk = {};
            output = {};
            switchFades.follow (index, nullptr, false);
            continue;
        }
        const MorrowElement& e = element (index);
        const PartSettings& s = e.settings();
        walk.isEffectPart = e.kind() == MorrowElement::effectKind ? 1 : 0;
        const bool on = s.get (PartInt::muted) == 0;
        walk.effect = on ? e.insertEffect() : nullptr;
        // A muted part has no effect in the walk, yet switchFades is still given the effect along
        // with `on` as false.
        switchFades.follow (index, walk.isEffectPart != 0 ? e.insertEffect() : nullptr, on);
        walk.outputMode = s.get (PartInt::outputMode);
        const float level = s.get (PartFloat::level);
        const float p = s.get (PartFloat::pan);
        // The two gains add up to 4 * level: at level 0.5 a pan of 0.5 gives 1 on both sides, and
        // a pan of 0 gives 2 on the left and 0 on the right.
        output.left = 4.0f * level * (1.0f - p);
        output.right = 4.0f * level * p;
        for (int k = 0; k < 4; ++k)
            output.sends[static_cast<std::size_t> (k)] = s.get (nthSetting (PartFloat::sendGain1, k));
    }
}

// Out of line, so that the walk's loop stays short for the parts that only process the mix.
[[gnu::noinline]] void SubBlockMixer::routeWalkOutput (int index, int outputMode, int n, bool& silent)
{
    float* const mix = buses[0];
    const WalkPartSettings::Output& o = walkParts.output[static_cast<std::size_t> (index)];
    const int b = links.globalParams.effectBus();
    // Bus 0 is the mix itself, so it is no destination. What goes to bus 1 returns to the mix at
    // the start of renderProgramTail.
    if (b > 0 && b < busCount)
    {
        const float left = o.left;
        const float right = o.right;
        float* out = buses[b];
        for (int j = 0; j < n; ++j)
        {
            out[2 * j] += left * mix[2 * j];
            out[2 * j + 1] += right * mix[2 * j + 1];
        }
        busWritten[b] = 1;
        noteBusWritten (b, n);
    }
    for (int k = 0; k < 4; ++k)
    {
        const float amount = links.globalParams.sendLevel (k) * o.sends[static_cast<std::size_t> (k)];
        if (amount > sendThreshold)
        {
            busWritten[5 + k] = 1;
            noteBusWritten (5 + k, n);
            float* send = buses[5 + k];
            const float gain = amount * sendGain;
            for (int i = 0; i < 2 * n; ++i)
                send[i] += gain * mix[i];
            silent = false;
        }
    }
    // Comes after the routes above, which read the mix. Modes above 1 take the signal out of the
    // mix, so that later parts start from the guard alone; mode 1 leaves it in place.
    if (outputMode > 1)
    {
        clearFrames (mix, n);
        mix[0] = denormalGuard;
        mix[1] = denormalGuard;
        mixBounded = true;
    }
}

// The mask taken at the run's start rules out most work early; kind, mute and effect are then read
// from the part itself, not from the walk's copies. Tail elements add no guard and route nothing.
void SubBlockMixer::runTailElement (int index, float* bus, int n, double position, bool& silent)
{
    if (! PartBitWord::holds (partsWithEffect, index))
        return;
    MorrowElement& e = element (index);
    if (e.kind() != MorrowElement::effectKind || e.settings().get (PartInt::muted) != 0)
        return;
    if (MorFX* fx = e.insertEffect())
        fx->process (bus, n, position, &silent);
}
