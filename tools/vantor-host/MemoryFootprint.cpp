/*
 * Measures how much memory a plug-in's instances take, by reading the process's own figures at
 * fixed moments. measureMemoryFootprint takes a baseline, then loads, prepares and runs one
 * instance at a time, appending a resident and a heap reading after each. It then lets
 * playTogether drive all of them at real-time pace and takes one last resident reading. The small
 * helpers at the top derive differences and means from the stored readings, and the text report
 * and the JSON both go through them, so the two agree. All instances must stay alive until the
 * last reading.
 */
#include "tools/vantor-host/MemoryFootprint.h"

#include "tools/vantor-host/HostedPlugin.h"

#include <chrono>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <thread>

namespace vantor::host
{
namespace
{
// Kept apart from the later instances because the first one also bears whatever is paid once per
// process.
double firstInstanceMegabytes (const MemoryFootprint& footprint)
{
    return footprint.residentMegabytes.empty() ? 0.0
                                               : footprint.residentMegabytes.front() - footprint.residentMegabytesBefore;
}

double extraInstanceMegabytes (const MemoryFootprint& footprint)
{
    const auto count = footprint.residentMegabytes.size();
    // With no later instance there is no mean to give, and the unsigned count - 1 would be 0 or
    // wrap around.
    if (count < 2)
        return 0.0;
    // The steps between readings cancel out except for the ends: 100, 110 and 130 MB give (130 -
    // 100) / 2 = 15 MB per further instance.
    return (footprint.residentMegabytes.back() - footprint.residentMegabytes.front()) / (double) (count - 1);
}

double extraInstanceHeapMegabytes (const MemoryFootprint& footprint)
{
    const auto count = footprint.heapMegabytes.size();
    if (count < 2)
        return 0.0;
    return (footprint.heapMegabytes.back() - footprint.heapMegabytes.front()) / (double) (count - 1);
}

// Negative when the process shrank while playing.
double playedGrowthPerInstanceMegabytes (const MemoryFootprint& footprint)
{
    // Without playing, residentMegabytesPlayed keeps its initial 0, and the difference would come
    // out as a large false drop.
    if (footprint.playedSeconds <= 0.0 || footprint.residentMegabytes.empty())
        return 0.0;
    return (footprint.residentMegabytesPlayed - footprint.residentMegabytes.back())
           / (double) footprint.residentMegabytes.size();
}

// The chord's notes on and off that fall in the block starting at `start`: on every two seconds, off one and
// a half seconds later.
void addChordEvents (juce::MidiBuffer& midi, int64_t start, int block, double sampleRate)
{
    const auto period = (int64_t) (2.0 * sampleRate);
    const auto held = (int64_t) (1.5 * sampleRate);
    const auto phase = start % period;
    for (const int note : { 60, 64, 67 })
    {
        if (phase < block)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), (int) phase);
        // The note-off lies in the block when held is within [phase, phase + block). At 48 kHz
        // held is 72000, so with blocks of 512 it falls in the one starting at 71680, at offset
        // 320.
        if (phase <= held && held < phase + block)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), (int) (held - phase));
    }
}

// Plays the chord on every instance, block by block, each block's round at the time a host's audio callback
// would run it. Returns the loudest sample played.
float playTogether (std::vector<std::unique_ptr<HostedPlugin>>& plugins, double sampleRate, int block, double seconds)
{
    float peak = 0.0f;
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    // Reserved up front so that adding the few chord events need not allocate while the blocks are
    // timed.
    midi.ensureSize (1024);
    const auto blockPeriod = std::chrono::duration<double> ((double) block / sampleRate);
    auto due = std::chrono::steady_clock::now();
    for (int64_t start = 0; start < (int64_t) (seconds * sampleRate); start += block)
    {
        // The instances run one after another on this thread, so a round keeps pace only if all of
        // them together finish within one block period.
        for (auto& plugin : plugins)
        {
            // One buffer serves all instances; uncleared, it would feed the previous instance's
            // output to the next as input.
            buffer.clear();
            midi.clear();
            addChordEvents (midi, start, block, sampleRate);
            plugin->process (buffer, midi);
            peak = std::max (peak, buffer.getMagnitude (0, block));
        }
        // The deadline advances by a fixed step from the previous deadline, not from the current
        // time, so a late round is made up by shorter waits and the delays do not add up.
        due += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockPeriod);
        std::this_thread::sleep_until (due);
    }
    return peak;
}
} // namespace

double residentMegabytes()
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    // Searching backwards from position 0 can match only at the start of the line. The number
    // parser skips the blanks and stops at the unit, so a value of 204800 kB gives 200. If the
    // file cannot be opened, the loop ends at once and the result is 0.
    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stod (line.substr (6)) / 1024.0; // given in kB
    return 0.0;
}

double heapInUseMegabytes()
{
    // The fields are byte counts of type size_t, so heaps beyond 2 GB do not overflow. Large
    // blocks mapped on their own are not part of uordblks, hence the sum.
    const auto heap = mallinfo2();
    return (double) (heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

std::optional<MemoryFootprint> measureMemoryFootprint (const juce::File& pluginFile, const RenderOptions& options,
                                                       int instances, juce::String& error,
                                                       const std::function<void()>& loaded)
{
    MemoryFootprint footprint;
    // The baseline has to be read before anything is loaded, since the first instance's cost is
    // measured against it.
    footprint.residentMegabytesBefore = residentMegabytes();
    footprint.heapMegabytesBefore = heapInUseMegabytes();

    // A block size of 0 would keep the loops below from ever advancing.
    const int block = juce::jmax (1, options.blockSize);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    std::vector<std::unique_ptr<HostedPlugin>> plugins;

    for (int i = 0; i < instances; ++i)
    {
        auto plugin = loadHostedPlugin (pluginFile, error);
        // One failed load discards the readings taken so far; the caller gets no partial result.
        if (plugin == nullptr)
            return std::nullopt;

        // Prepared as for real-time use whatever options.offline says, because the instances are
        // later played at that pace.
        plugin->prepare (options.sampleRate, block, false);
        // One second of silent audio, run as fast as it will go, so that memory the plug-in claims
        // on its first blocks counts in this instance's reading.
        for (int64_t done = 0; done < (int64_t) options.sampleRate; done += block)
        {
            buffer.clear();
            plugin->process (buffer, midi);
        }
        // Keeping the instance open makes the next reading cumulative.
        plugins.push_back (std::move (plugin));
        footprint.residentMegabytes.push_back (residentMegabytes());
        footprint.heapMegabytes.push_back (heapInUseMegabytes());
    }
    if (loaded)
        loaded();

    footprint.playedSeconds = options.seconds.value_or (10.0);
    if (footprint.playedSeconds > 0.0)
    {
        footprint.playedPeak = playTogether (plugins, options.sampleRate, block, footprint.playedSeconds);
        footprint.residentMegabytesPlayed = residentMegabytes();
    }

    // Released only after the last reading, so that memory given back here cannot lower it.
    for (auto& plugin : plugins)
        plugin->release();
    return footprint;
}

juce::String memoryFootprintReport (const MemoryFootprint& footprint)
{
    juce::String text;
    text << "resident before loading: " << juce::String (footprint.residentMegabytesBefore, 1) << " MB\n";
    double previous = footprint.residentMegabytesBefore;
    double previousHeap = footprint.heapMegabytesBefore;
    for (std::size_t i = 0; i < footprint.residentMegabytes.size(); ++i)
    {
        const double now = footprint.residentMegabytes[i];
        // A missing heap reading repeats the previous one, so the line shows an increase of 0
        // instead of reading past the end.
        const double heap = i < footprint.heapMegabytes.size() ? footprint.heapMegabytes[i] : previousHeap;
        text << (int) i + 1 << (i == 0 ? " instance:  " : " instances: ") << juce::String (now, 1) << " MB (+"
             << juce::String (now - previous, 1) << " MB; allocations +" << juce::String (heap - previousHeap, 2)
             << " MB)\n";
        // Carried forward so that each line shows its own step: 120 MB and then 150 MB prints
        // +30.0 for the second.
        previous = now;
        previousHeap = heap;
    }
    text << "first instance: " << juce::String (firstInstanceMegabytes (footprint), 1)
         << " MB, each further instance: " << juce::String (extraInstanceMegabytes (footprint), 1) << " MB (of it "
         << juce::String (extraInstanceHeapMegabytes (footprint), 2)
         << " MB allocations, plug-in's and host's together)\n";
    if (footprint.playedSeconds > 0.0)
        text << "after playing a chord every 2 s for " << juce::String (footprint.playedSeconds, 1)
             << " s: " << juce::String (footprint.residentMegabytesPlayed, 1) << " MB (+"
             << juce::String (playedGrowthPerInstanceMegabytes (footprint), 2) << " MB per instance; peak "
             << juce::String (juce::Decibels::gainToDecibels (footprint.playedPeak), 1) << " dBFS)\n";
    return text;
}

juce::String memoryFootprintJson (const MemoryFootprint& footprint)
{
    // Reference-counted: the var built in the last line takes hold of it and frees it, so it must
    // not be deleted here.
    auto* root = new juce::DynamicObject();
    root->setProperty ("resident_mb_before", footprint.residentMegabytesBefore);
    juce::Array<juce::var> sizes;
    for (const double size : footprint.residentMegabytes)
        sizes.add (size);
    root->setProperty ("resident_mb", sizes);
    root->setProperty ("first_instance_mb", firstInstanceMegabytes (footprint));
    root->setProperty ("extra_instance_mb", extraInstanceMegabytes (footprint));
    root->setProperty ("heap_mb_before", footprint.heapMegabytesBefore);
    juce::Array<juce::var> heaps;
    for (const double heap : footprint.heapMegabytes)
        heaps.add (heap);
    root->setProperty ("heap_mb", heaps);
    root->setProperty ("extra_instance_heap_mb", extraInstanceHeapMegabytes (footprint));
    root->setProperty ("played_seconds", footprint.playedSeconds);
    root->setProperty ("resident_mb_played", footprint.residentMegabytesPlayed);
    root->setProperty ("played_growth_per_instance_mb", playedGrowthPerInstanceMegabytes (footprint));
    // A peak of 0, from silence or from no playing at all, becomes the conversion's floor of -100
    // dB, which keeps the JSON number finite.
    root->setProperty ("played_peak_dbfs", juce::Decibels::gainToDecibels (footprint.playedPeak));
    return juce::JSON::toString (juce::var (root));
}
} // namespace vantor::host
