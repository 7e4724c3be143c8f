#pragma once

#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

// Tap arithmetic shared by the delays with one buffer and two taps (left and right) whose lengths follow a free
// time or a tempo division, shortened on one side by a balance control.

// A length in frames halved until it is at most `limit`. Lengths that are no number count as `limit`; the loop
// is bounded (a double halves below any limit within 2100 steps).
inline double halvedToFit (double length, double limit) noexcept
{
    if (! (limit > 0.0))
        return 0.0;
    if (! std::isfinite (length) || length < 0.0)
        return limit;
    for (int i = 0; i < 2100 && length > limit; ++i)
        length *= 0.5;
    return std::min (length, limit);
}

struct TapLengths
{
    int left = 0, right = 0;
};

// The longer tap of a delay: a tempo division (`sync`) of 1 - `delay`, halved until it fits the buffer, or the
// free fraction of the buffer's last frame. `freeFraction` is written only in free mode.
inline double baseTapLength (bool sync, float delay, int bufferFrames, double samplesPerBeat, float& freeFraction) noexcept
{
    const double last = static_cast<double> (std::max (bufferFrames - 1, 0));
    const float d = unitValue (delay);
    if (sync)
        return halvedToFit (samplesPerBeat / static_cast<double> (syncDivisionFactor (1.0f - d)), last);
    freeFraction = 0.999f * d * d + 0.001f;
    return last * static_cast<double> (freeFraction);
}

// Balance above 0.5 shortens the right tap (to half the left at 1); below, the left.
inline TapLengths balancedTaps (double length, float balance) noexcept
{
    const double b = static_cast<double> (unitValue (balance));
    TapLengths taps;
    if (b > 0.5)
    {
        taps.left = static_cast<int> (length);
        taps.right = static_cast<int> ((1.5 - b) * length);
    }
    else
    {
        taps.right = static_cast<int> (length);
        taps.left = static_cast<int> ((b + 0.5) * length);
    }
    return taps;
}

// The taps a delay's settings ask for: the base length (free time or tempo division) balanced between the sides.
inline TapLengths tapsForSettings (bool sync, float delay, float balance, int bufferFrames, double samplesPerBeat,
                                   float& freeFraction) noexcept
{
    return balancedTaps (baseTapLength (sync, delay, bufferFrames, samplesPerBeat, freeFraction), balance);
}

// The Balance text: the shorter side and the share of the longer tap it plays at.
inline void formatBalance (char* text, std::size_t capacity, float value)
{
    if (value < 0.5f)
        writeText (text, capacity, "L x %.2f", static_cast<double> (value + 0.5f));
    else
        writeText (text, capacity, "R x %.2f", static_cast<double> (1.5f - value));
}

// The value a Balance text reads back as: "L x 0.75" is 0.25, "R x 0.75" is 0.75 ("L x 1.00" just below the
// middle, where it is shown); the middle for any other text.
inline float parseBalance (const char* text) noexcept
{
    float share = 0.0f;
    if (text == nullptr || (text[0] != 'L' && text[0] != 'R') || std::strncmp (text + 1, " x ", 3) != 0
        || ! readTextNumber (text + 4, share))
        return 0.5f;
    return unitValue (text[0] == 'L' ? std::min (share - 0.5f, std::nextafter (0.5f, 0.0f)) : 1.5f - share);
}

// The Delay text of a delay whose free time spans `bufferSeconds`: the tempo division of `value` while synced,
// else the free time of the stored value `stored` in seconds.
inline void formatDelayTime (char* text, std::size_t capacity, bool sync, float value, float stored, float bufferSeconds)
{
    if (sync)
        formatSyncDivision (text, capacity, 1.0f - unitValue (value));
    else
        writeText (text, capacity, "%.3f s", static_cast<double> ((0.999f * stored * stored + 0.001f) * bufferSeconds));
}

// The value a Delay text reads back as: while synced the division it names, else its time in seconds, so that a
// shown text parses to the value that shows it.
inline float parseDelayTime (const char* text, bool sync, float bufferSeconds) noexcept
{
    if (sync)
        return parseReversedSyncDivision (text);
    float seconds = 0.0f;
    if (! readTextNumber (text, seconds))
        return 0.0f;
    const float b = (seconds / bufferSeconds - 0.001f) / 0.999f;
    return b > 0.0f ? std::min (std::sqrt (b), 1.0f) : 0.0f;
}

// The one-pole coefficient of a damped feedback path: 1 (no filter) from 0.98 up.
inline float hfDampingCoefficient (float v, float sampleRate) noexcept
{
    v = unitValue (v);
    if (v >= 0.98f)
        return 1.0f;
    return 1.0f - std::exp (-(5000.0f + 95000.0f * v * v * v) / sampleRate);
}

// Two tap lengths that move to new values by cross-fading from the reads at the old lengths to the reads at the
// new ones over a short time, so that a change of time, balance or tempo does not click. A change that comes
// while a fade runs waits for its end.
struct TapFade
{
    TapLengths from, to;
    float position = 1.0f; // 1: settled on `to`
    float step = 0.0f;

    void settle (TapLengths taps) noexcept
    {
        from = to = taps;
        position = 1.0f;
        step = 0.0f;
    }

    // At block start: the taps settle on `target` on a block that settles (the first after a rate), and
    // otherwise fade toward it (see beginBlock).
    void follow (bool settleNow, TapLengths target, float fadeStep) noexcept
    {
        if (settleNow)
            settle (target);
        else
            beginBlock (target, fadeStep);
    }

    // At block start: begins a fade toward `target` when none runs and it differs from where the taps are.
    void beginBlock (TapLengths target, float fadeStep) noexcept
    {
        if (position < 1.0f || (target.left == to.left && target.right == to.right))
            return;
        from = to;
        to = target;
        position = 0.0f;
        step = fadeStep;
    }

    bool fading() const noexcept { return position < 1.0f; }

    // One frame's reads of the two taps and of the longer one (the feedback source), cross-faded from the reads
    // at the old lengths while a fade runs, so that the reads and the feedback move over together.
    // `read (length, channel)` gives the line's sample `length` frames back on channel 0 (left) or 1 (right).
    struct Reads
    {
        float left, right, fedBack;
    };
    template <typename Read>
    Reads read (Read&& lineAt) const noexcept
    {
        Reads r { lineAt (to.left, 0), lineAt (to.right, 1), 0.0f };
        r.fedBack = to.left > to.right ? r.left : r.right;
        if (fading())
        {
            const float oldL = lineAt (from.left, 0);
            const float oldR = lineAt (from.right, 1);
            const float oldFedBack = from.left > from.right ? oldL : oldR;
            r.left = oldL + (r.left - oldL) * position;
            r.right = oldR + (r.right - oldR) * position;
            r.fedBack = oldFedBack + (r.fedBack - oldFedBack) * position;
        }
        return r;
    }

    // After a frame's reads: the next frame's share of the new reads.
    void advance() noexcept
    {
        if (position < 1.0f)
        {
            position += step;
            if (position >= 1.0f)
            {
                position = 1.0f;
                from = to;
            }
        }
    }
};

// About 10 ms of cross-fade per tap change.
inline float tapFadeStep (float sampleRate) noexcept
{
    return 1.0f / std::max (1.0f, 0.01f * sampleRate);
}
