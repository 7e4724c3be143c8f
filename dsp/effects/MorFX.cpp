#include "dsp/effects/MorFX.h"

#include "dsp/common/RarePath.h"
#include "dsp/common/TempoRule.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/StereoLanes.h"

#include <algorithm>
#include <bit>
#include <limits>

MorFX::MorFX() = default;

MorFX::MorFX (const ParameterTable& table) : MorFXParameters (table) {}

MorFX::~MorFX() = default;

void MorFX::setSampleRate (float rate)
{
    rate = usableSampleRate (rate);
    sampleRate = rate;
    sampleTime = 1.0f / rate;
    clearedLines = 0;
    clearedValues = 0;
    prepare();
    applyStoredParameters();
    startSettled = true;
    afterRate();
    // The buffers may have changed with the rate.
    filled = declared;
}

void MorFX::restart() noexcept
{
    clearLinesAhead (std::numeric_limits<std::size_t>::max());
    linesAlreadyClear = true;
    prepare();
    applyStoredParameters();
    startSettled = true;
    afterRate();
    linesAlreadyClear = false;
    filled = declared;
    tailCounter = 0;
    inaudibleTail.forget();
}

bool MorFX::clearLinesAhead (std::size_t budget) noexcept
{
    for (std::span<float> line = lineStorage (clearedLines); ! line.empty(); line = lineStorage (clearedLines))
    {
        const std::size_t count = std::min (budget, line.size() - std::min (clearedValues, line.size()));
        std::fill_n (line.begin() + static_cast<std::ptrdiff_t> (clearedValues), count, 0.0f);
        clearedValues += count;
        budget -= count;
        if (clearedValues < line.size())
            return false;
        ++clearedLines;
        clearedValues = 0;
    }
    return true;
}

bool MorFX::process (float* frames, int count, double position, bool* silent, bool bounded)
{
    // The steps an effect leaves to this class's defaults are not called: the defaults do nothing (or, for
    // the tail rule, what follows inline).
    const std::uint8_t steps = filled;
    if (frames == nullptr || count <= 0)
        return false;
    clearedLines = 0;
    clearedValues = 0;
    if ((steps & fillsIsPrepared) != 0)
    {
        rare_path::taken();
        if (! isPrepared())
            return false;
        filled = steps & ~fillsIsPrepared;
    }
    if (anythingPending())
    {
        rare_path::taken();
        takePendingChanges();
    }
    if ((steps & fillsAfterChanges) != 0)
        afterChanges();
    if ((steps & fillsPassesUntouched) != 0 && passesUntouched())
    {
        // Switched out: what the working values settle on no longer matters, and once the effect is switched
        // back in they glide from where they are.
        startSettled = false;
        return false;
    }
    inputSilent = silent != nullptr && *silent;
    // The base's tail rule inline (enterBlockUnderTailRule): a sounding block re-arms the tail, and only it reads
    // the re-arm length; a silent block, rare while anything plays, runs on while the tail lasts.
    bool enters = true;
    if ((steps & fillsEnterBlock) != 0)
    {
        enters = enterBlock (count, silent);
    }
    else if (inputSilent)
    {
        rare_path::taken();
        enters = enterBlockUnderTailRule (tailCounter, tailLength, count, silent);
    }
    else
    {
        tailCounter = (steps & fillsTailRearm) == 0 ? tailLength : tailRearm();
    }
    if (! enters)
    {
        rare_path::taken();
        tailEnded (count);
        return false;
    }
    if (! inputSilent)
        inaudibleTail.forget();
    blockSettles = startSettled;
    startSettled = false;
    inputBounded = bounded;
    render (frames, count, position, silent);
    // Whatever came in, nothing leaves above +24 dBFS.
    boundInPlace (frames, count);
    return true;
}

// Out of line: one copy of the loop for every caller.
[[gnu::noinline]] void MorFX::boundInPlace (float* frames, int count) noexcept
{
    stereo_lanes::boundValues (frames, frames, 2 * count);
}

bool MorFX::enterBlock (int count, bool* silent)
{
    return enterBlockUnderTailRule (tailCounter, tailRearm(), count, silent);
}

void MorFX::render (float*, int, double, bool*) {}
void MorFX::setKeyTrackSource (const float*) {}
void MorFX::applyParameter (int) {}
void MorFX::applyTempo() {}

void MorFX::setTempo (float bpm, float)
{
    if (! isUsableTempo (bpm))
        return;
    pendingBpm.store (bpm, std::memory_order_relaxed);
    markPending (tempoMark);
}

void MorFX::takeTempo (std::uint32_t marks) noexcept
{
    if ((marks & tempoMark) != 0)
        tempoBpm = pendingBpm.load (std::memory_order_relaxed);
}

double MorFX::samplesPerBeat() const noexcept
{
    return framesPerBeat (tempoBpm, 0.0, sampleRate);
}

[[gnu::noinline]] void MorFX::takePendingChanges()
{
    const std::uint32_t marks = takePendingMarks();
    takeTempo (marks);
    if ((marks & tempoMark) != 0)
        applyTempo();
    for (std::uint32_t due = marks & parameterMarks; due != 0; due &= due - 1)
        applyParameter (std::countr_zero (due));
}

void MorFX::applyStoredParameters()
{
    takeTempo (takePendingMarks());
    for (int i = 0; i < numParameters; ++i)
        applyParameter (i);
}
