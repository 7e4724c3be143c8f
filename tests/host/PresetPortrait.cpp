/*
 * Renders one instance through a fixed sequence of chords and reduces the sound to a few figures
 * in dB and seconds. The order of renders matters, since they all share the instance's state: the
 * loud chord and its tail come first, then the softer chord, then the optional held voicings, each
 * started once the sound before it has faded or its time limit has run out. The helpers measure
 * power, width and the last audible sample on the collected buffers. Comparing and summarising
 * work on the stored figures alone and need no instance.
 */
#include "tests/host/PresetPortrait.h"

#include "tests/support/AudioMeasures.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vantor::test
{
namespace
{
constexpr const auto& chordNotes = threeOctaveChord;
constexpr double holdSeconds = 3.0;
constexpr double heldFrom = 1.8; // the held stretch measured runs from here to the note-off
constexpr double mezzoSeconds = 1.5;
// Each entry yields one value in PresetPortrait::attack, and distanceBetween reads the times back
// by index to name a difference, so stored portraits only compare properly while this list stays
// the same.
constexpr double attackTimes[] { 0.05, 0.15, 0.4, 1.0 };
constexpr double attackWindow = 0.02;
constexpr double hearingFloor = -30.0; // side or onset this far below the held sound is not heard
constexpr double quietLevel = 3.1622777e-5; // -90 dBFS
// Silence must last this long to end the tail, so a shorter gap between two echoes doesn't cut it
// off.
constexpr double silentStretch = 1.0;
constexpr double tailChunk = 0.5;
constexpr double heardBandRange = 30.0;
constexpr double releaseSeconds = 0.5; // of a held voicing, within its peak's render
constexpr float fadedPeak = 1.0e-3f; // -60 dBFS: what is left of a chord adds at most 0.01 dB to the next one's peak

// Four broad bands a listener tells apart, as runs of the ten octave bands (centred from 31.25 Hz to 16 kHz).
struct BroadBand
{
    const char* name;
    int firstOctave, octaves;
};
// The runs must stay adjacent to cover all ten octaves once (0-2, 3-4, 5-6, 7-9). Their order
// fixes the layout of PresetPortrait::bands.
constexpr BroadBand broadBands[] {
    { "bass", 0, 3 }, // up to 177 Hz
    { "low mids", 3, 2 }, // to 707 Hz
    { "high mids", 5, 2 }, // to 2.8 kHz
    { "treble", 7, 3 },
};

std::vector<double> broadBandLevels (const std::vector<double>& octaveLevels)
{
    std::vector<double> levels;
    for (const auto& band : broadBands)
    {
        double power = 0.0;
        // Levels in dB can't be added, so each goes back to power first: two octaves at -20 dB
        // make about -17 dB. Octaves missing from a short input are left out.
        for (int i = band.firstOctave; i < band.firstOctave + band.octaves && i < (int) octaveLevels.size(); ++i)
            power += std::pow (10.0, octaveLevels[(size_t) i] / 10.0);
        // The floor keeps log10 away from zero; a band without power reads -240 dB.
        levels.push_back (10.0 * std::log10 (std::max (power, 1.0e-24)));
    }
    return levels;
}

// A default argument gives the compiler nothing to deduce from, so the template default names the
// type of chordNotes; a voicing's vector is deduced as usual.
template <typename Notes = std::array<int, 10>>
std::vector<TimedEvent> chordOn (int velocity, int modWheel, const Notes& notes = chordNotes)
{
    std::vector<TimedEvent> events { { 0, juce::MidiMessage::controllerEvent (1, 1, modWheel) } };
    for (const int note : notes)
        events.push_back ({ 0, noteOn (note, velocity) });
    return events;
}

template <typename Notes = std::array<int, 10>>
std::vector<TimedEvent> chordOff (int sample, const Notes& notes = chordNotes)
{
    // The sample counts from the start of the render that gets these events, not from the note-on:
    // portraitOf passes 0 when the tail is a render of its own.
    std::vector<TimedEvent> events;
    for (const int note : notes)
        events.push_back ({ sample, noteOff (note) });
    return events;
}

// Renders until a stretch of tailChunk peaks below fadedPeak, for at most limitSeconds.
void renderUntilFaded (SoundingInstance& p, double limitSeconds)
{
    p.render (0.02, { { 0, juce::MidiMessage::allNotesOff (1) } });
    // The limit is tested before each chunk, so the total can overrun it by less than one chunk: a
    // limit of 1.2 s allows three chunks, 1.5 s.
    for (double rendered = 0.0; rendered < limitSeconds; rendered += tailChunk)
        if (censusOf (p.render (tailChunk)).peak < fadedPeak)
            return;
}

// The loudest sample of a voicing held at velocity 127 and released, and when it came.
HeldPeak peakOfHeldVoicing (SoundingInstance& p, const HeldVoicing& voicing, int modWheel, double tailLimitSeconds)
{
    // Whatever still rings from the chord before would add to this one's peak.
    renderUntilFaded (p, tailLimitSeconds);
    auto events = chordOn (127, modWheel, voicing.notes);
    for (auto& e : chordOff (p.samples (heldVoicingSeconds), voicing.notes))
        events.push_back (std::move (e));
    const auto held = p.render (heldVoicingSeconds + releaseSeconds, events);
    // Only a pointer to the voicing is kept, so the voicing must outlive the result; portraitOf
    // passes elements of the static heldVoicings table.
    HeldPeak loudest { &voicing, modWheel, 0.0f, 0.0 };
    if (censusOf (held).nonFinite != 0)
        return loudest;
    float peak = 0.0f;
    // The strict comparison keeps the first of several equal peaks, so the time is that of the
    // earliest.
    for (int i = 0; i < held.size(); ++i)
        if (const float x = std::max (std::abs (held.left[(size_t) i]), std::abs (held.right[(size_t) i])); x > peak)
        {
            peak = x;
            loudest.seconds = i / p.sampleRate();
        }
    loudest.peak = (float) decibels (peak);
    return loudest;
}

void append (StereoRender& to, const StereoRender& more)
{
    to.left.insert (to.left.end(), more.left.begin(), more.left.end());
    to.right.insert (to.right.end(), more.right.begin(), more.right.end());
}

double energyOf (const std::vector<float>& x, int start, int count)
{
    double sum = 0.0;
    for (int i = start; i < start + count; ++i)
        sum += (double) x[(size_t) i] * x[(size_t) i];
    return sum;
}

// dB of the mean power of both channels over [start, start + count).
double levelOf (const StereoRender& r, int start, int count)
{
    // The count must be above zero, and the range must lie inside the render; neither is checked
    // here.
    const double power = (energyOf (r.left, start, count) + energyOf (r.right, start, count)) / (2.0 * count);
    return 10.0 * std::log10 (std::max (power, 1.0e-24));
}

double widthOf (const StereoRender& r, int start, int count)
{
    double side = 0.0, mid = 0.0;
    for (int i = start; i < start + count; ++i)
    {
        const double l = r.left[(size_t) i], rr = r.right[(size_t) i];
        // The usual halving of side and mid is left out because it cancels in the ratio. With the
        // right channel at half the left, side to mid is 0.25 to 2.25, about -9.5 dB.
        side += (l - rr) * (l - rr);
        mid += (l + rr) * (l + rr);
    }
    if (mid <= 0.0 || side <= 0.0)
        return hearingFloor;
    return std::max (hearingFloor, 10.0 * std::log10 (side / mid));
}

// The last sample at or after `from` whose magnitude in either channel exceeds `threshold`, or from - 1.
int lastAbove (const StereoRender& r, int from, float threshold)
{
    for (int i = r.size() - 1; i >= from; --i)
        if (std::abs (r.left[(size_t) i]) > threshold || std::abs (r.right[(size_t) i]) > threshold)
            return i;
    // One before the start makes "result + 1 - from" come to 0 when nothing exceeds the threshold.
    return from - 1;
}

float dbfs (float peak)
{
    return (float) decibels (peak);
}
} // namespace

PresetPortrait portraitOf (SoundingInstance& p, double tailLimitSeconds, PortraitScope scope)
{
    PresetPortrait portrait;

    auto loud = p.render (holdSeconds, chordOn (127, 127));
    // The note-offs go in at sample 0 of the next render, so the length so far is their index in
    // the joined buffer. Inside this function the name hides the noteOff() helper.
    const int noteOff = loud.size();
    append (loud, p.render (tailChunk, chordOff (0)));
    while (true)
    {
        // Searching the joined buffer lets a silence span chunks: two silent chunks of 0.5 s add
        // up to the second required.
        const int silentFrom = lastAbove (loud, noteOff, 0.0f) + 1;
        portrait.tailEnded = loud.size() - silentFrom >= p.samples (silentStretch);
        // Checked after a chunk is appended, so at least one is rendered, and a limit of 0.7 s
        // stops at 1.0 s.
        if (portrait.tailEnded || loud.size() - noteOff >= p.samples (tailLimitSeconds))
            break;
        append (loud, p.render (tailChunk));
    }

    auto mezzoEvents = chordOn (100, 0);
    for (auto& e : chordOff (p.samples (mezzoSeconds)))
        mezzoEvents.push_back (std::move (e));
    const auto mezzo = p.render (mezzoSeconds + 1.0, mezzoEvents);
    p.render (0.02, { { 0, juce::MidiMessage::allNotesOff (1) } });

    const auto loudCensus = censusOf (loud);
    const auto mezzoCensus = censusOf (mezzo);
    portrait.nonFinite = loudCensus.nonFinite + mezzoCensus.nonFinite;
    portrait.mezzoPeak = dbfs (mezzoCensus.peak);
    portrait.loudestPeak = dbfs (std::max (loudCensus.peak, mezzoCensus.peak));

    // At 48 kHz this runs from sample 86400 for 57600 samples, 1.8 s to 3.0 s. heldFrom must stay
    // below holdSeconds.
    const int heldStart = p.samples (heldFrom), heldLength = noteOff - heldStart;
    portrait.heldLevel = levelOf (loud, heldStart, heldLength);
    // Left before right: distanceBetween tells the channels apart by position, with bands 0-3 left
    // and 4-7 right.
    for (const auto* channel : { &loud.left, &loud.right })
    {
        portrait.channelLevels.push_back (decibels (rmsOf (channel->data() + heldStart, heldLength)));
        for (const double band :
             broadBandLevels (octaveBandLevels (channel->data() + heldStart, heldLength, p.sampleRate())))
            portrait.bands.push_back (band);
    }
    portrait.width = widthOf (loud, heldStart, heldLength);
    for (const double t : attackTimes)
    {
        // The window is centred on the time, so 0.05 s is measured from 0.04 to 0.06 s. A time
        // below half the window would start before the buffer.
        const double level = levelOf (loud, p.samples (t - 0.5 * attackWindow), p.samples (attackWindow));
        portrait.attack.push_back (std::max (hearingFloor, level - portrait.heldLevel));
    }

    portrait.secondsToQuiet = (lastAbove (loud, noteOff, (float) quietLevel) + 1 - noteOff) / p.sampleRate();
    // If the limit stopped the render first, this is only how far the sound was followed, and
    // summaryOf marks it with a "+".
    portrait.secondsToSilence = (lastAbove (loud, noteOff, 0.0f) + 1 - noteOff) / p.sampleRate();

    if (scope == PortraitScope::soundAndHeldPeaks)
        for (const auto& voicing : heldVoicings)
            for (const int modWheel : heldModWheels)
                portrait.heldPeaks.push_back (peakOfHeldVoicing (p, voicing, modWheel, tailLimitSeconds));
    // Leaves the instance faded, as far as the limit allows, for whoever plays it next.
    renderUntilFaded (p, tailLimitSeconds);
    return portrait;
}

PortraitDistance distanceBetween (const PresetPortrait& a, const PresetPortrait& b)
{
    // Two equal portraits keep the initial 0 dB and an empty `where`. On a tie the measure
    // considered first is named.
    PortraitDistance largest;
    const auto consider = [&largest] (double difference, std::string where)
    {
        if (std::abs (difference) > largest.decibels)
            largest = { std::abs (difference), std::move (where) };
    };

    for (size_t i = 0; i < std::min (a.channelLevels.size(), b.channelLevels.size()); ++i)
        consider (a.channelLevels[i] - b.channelLevels[i], i == 0 ? "left level" : "right level");

    if (! a.bands.empty() && ! b.bands.empty())
    {
        const double loudest = std::max (*std::max_element (a.bands.begin(), a.bands.end()),
                                         *std::max_element (b.bands.begin(), b.bands.end()));
        const size_t perChannel = std::size (broadBands);
        // A band counts if either portrait has it within range. With the loudest at -20 dB, -45
        // against -60 counts as 15 dB, while -52 against -60 is skipped. Index 5 is "low mids
        // right".
        for (size_t i = 0; i < std::min (a.bands.size(), b.bands.size()); ++i)
            if (std::max (a.bands[i], b.bands[i]) > loudest - heardBandRange)
                consider (a.bands[i] - b.bands[i],
                          std::string (broadBands[i % perChannel].name) + (i < perChannel ? " left" : " right"));
    }

    consider (a.width - b.width, "width");
    for (size_t i = 0; i < std::min (a.attack.size(), b.attack.size()); ++i)
        consider (a.attack[i] - b.attack[i],
                  "level at " + std::to_string ((int) std::lround (attackTimes[i] * 1000.0)) + " ms");
    return largest;
}

std::string summaryOf (const PresetPortrait& portrait)
{
    juce::String attack;
    for (const double a : portrait.attack)
        attack << juce::String (a, 1) << " ";
    // Stays empty for a portrait of the sound alone, and the line then ends with "held peaks".
    juce::String held;
    for (const auto& h : portrait.heldPeaks)
        held << (held.isEmpty() ? "" : ",") << " " << h.voicing->name << " mw " << h.modWheel << " "
             << juce::String (h.peak, 2) << " (" << juce::String (h.seconds, 1) << " s)";
    return juce::String::formatted (
               "peak %+6.1f dBFS (v100 %+6.1f), level %+6.1f dB, width %+6.1f dB, quiet after %5.1f s, "
               "silent after %5.1f s%s, attack ",
               portrait.loudestPeak, portrait.mezzoPeak, portrait.heldLevel, portrait.width, portrait.secondsToQuiet,
               portrait.secondsToSilence, portrait.tailEnded ? "" : "+")
               .toStdString()
           + attack.trimEnd().toStdString() + "; held peaks" + held.toStdString();
}
} // namespace vantor::test
