/*
 * Measures how much processor time a plug-in's own threads use while it has nothing to play. One
 * instance goes through three phases in a fixed order: processing silence at real-time pace,
 * prepared but not called, and released. Each phase runs through measurePhase(), which compares
 * thread snapshots against the one taken before loading, so threads the host already had are left
 * out. The results gather in an IdleFootprint, which the two functions at the end turn into text
 * or JSON.
 */
#include "tools/vantor-host/IdleFootprint.h"

#include "tools/vantor-host/HostedPlugin.h"

#include "tools/vantor-host/RealTimePacer.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>

namespace vantor::host
{
namespace
{
// Long enough for a plug-in that watches for missing blocks (about a second) to notice and settle.
constexpr double silentSettleSeconds = 2.5;
// The shorter settling times follow a change the host makes itself, by starting to process or by
// calling release(), so no wait for missing blocks to be noticed is needed.
constexpr double suspendedSettleSeconds = 0.5;
constexpr double processingSettleSeconds = 0.5;

void sleepFor (double seconds)
{
    std::this_thread::sleep_for (std::chrono::milliseconds ((int) std::lround (seconds * 1000.0)));
}

// How the host spends a stretch of wall time: asleep, or calling the plug-in.
using PassTime = std::function<void (double seconds)>;

// Settles, then measures the threads added since `before` over `seconds`.
double measurePhase (const std::vector<ProcessThread>& before, double settleSeconds, double seconds,
                     std::vector<ProcessThread>& threads, std::vector<double>* perThread = nullptr,
                     std::vector<double>* wakeUpsPerSecond = nullptr, const PassTime& passTime = sleepFor)
{
    // The settling time passes before the first snapshot, so work left over from the previous
    // phase stays out of the figures.
    passTime (settleSeconds);
    const auto first = processThreads();
    const auto start = std::chrono::steady_clock::now();
    passTime (seconds);
    const auto last = processThreads();
    // The time that really passed is the divisor, since both sleeping and paced blocks can overrun
    // the requested seconds.
    const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    threads = threadsAddedSince (before, last);
    // Both optional lists are appended to in the order of `threads`, so entry i belongs to thread
    // i. The caller must pass them in empty, or the indices no longer match.
    if (perThread != nullptr)
        for (const auto& thread : threads)
            perThread->push_back (cpuPercentBetween ({ thread }, first, last, elapsed));
    if (wakeUpsPerSecond != nullptr)
        for (const auto& thread : threads)
            wakeUpsPerSecond->push_back ((double) timesScheduledBetween (thread, first, last) / elapsed);
    return cpuPercentBetween (threads, first, last, elapsed);
}

juce::var namesOf (const std::vector<ProcessThread>& threads)
{
    juce::Array<juce::var> names;
    for (const auto& thread : threads)
        names.add (thread.name);
    return names;
}
} // namespace

std::optional<IdleFootprint> measureIdleFootprint (const juce::File& pluginFile, const RenderOptions& options,
                                                   juce::String& error)
{
    // Has to be taken before the plug-in loads: a thread started during loading would otherwise
    // count as the host's and drop out of every phase.
    const auto before = processThreads();
    auto plugin = loadHostedPlugin (pluginFile, error);
    if (plugin == nullptr)
        return std::nullopt;

    // At least 1, because the block length is the step of the loop below and a divisor later; a
    // step of 0 would never end the loop.
    const int block = juce::jmax (1, options.blockSize);
    plugin->prepare (options.sampleRate, block, false);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    // Plays about one second of silence as fast as it will go, so that first-time work is done
    // before measuring. At 48000 Hz and 512 samples this is 94 blocks. The buffer is cleared each
    // time because process() renders into it.
    for (int64_t done = 0; done < (int64_t) options.sampleRate; done += block)
    {
        buffer.clear();
        plugin->process (buffer, midi);
    }

    IdleFootprint footprint;
    // With the default of 5 seconds the three phases take about 18.5 s including settling: 5.5,
    // 7.5 and 5.5.
    footprint.seconds = options.seconds.value_or (5.0);

    // Silence at the pace of a host's audio callback, on this thread (which is the host's, not the plug-in's).
    const PassTime processSilence = [&] (double seconds)
    {
        RealTimePacer pacer (block / options.sampleRate);
        // Rounded up to whole blocks, so the stretch is never shorter than asked: 5 s at 48000 Hz
        // and 512 samples is 468.75, hence 469 blocks. Each call makes its own pacer, so settling
        // and measuring are paced separately.
        const auto blocks = (std::int64_t) std::ceil (seconds * options.sampleRate / block);
        for (std::int64_t i = 0; i < blocks; ++i)
            pacer.runBlock (
                [&]
                {
                    buffer.clear();
                    midi.clear();
                    plugin->process (buffer, midi);
                });
    };
    footprint.processingCpuPercent = measurePhase (before, processingSettleSeconds, footprint.seconds,
                                                   footprint.threadsWhileProcessing, nullptr,
                                                   &footprint.threadWakeUpsPerSecondWhileProcessing, processSilence);
    // No passTime is given, so this thread sleeps and the plug-in gets no calls although it is
    // still prepared. It follows the processing phase directly, which is why the longer settling
    // time matters here.
    footprint.silentCpuPercent = measurePhase (before, silentSettleSeconds, footprint.seconds,
                                               footprint.threadsWhileSilent, &footprint.threadCpuPercentWhileSilent,
                                               &footprint.threadWakeUpsPerSecondWhileSilent);
    // Ends the prepared state, so this must stay after the two phases that need it; nothing calls
    // process() from here on.
    plugin->release();
    footprint.suspendedCpuPercent = measurePhase (before, suspendedSettleSeconds, footprint.seconds,
                                                  footprint.threadsWhileSuspended);
    return footprint;
}

juce::String idleFootprintReport (const IdleFootprint& footprint)
{
    juce::String text;
    text << "measured: " << juce::String (footprint.seconds, 1) << " s per phase, no editor\n";
    text << "host processing silence (real-time pace): " << juce::String (footprint.processingCpuPercent, 4)
         << " % of one core, " << (int) footprint.threadsWhileProcessing.size() << " threads\n";
    text << "host silent (prepared): " << juce::String (footprint.silentCpuPercent, 4) << " % of one core, "
         << (int) footprint.threadsWhileSilent.size() << " threads\n";
    text << "host suspended (released): " << juce::String (footprint.suspendedCpuPercent, 4) << " % of one core, "
         << (int) footprint.threadsWhileSuspended.size() << " threads\n";
    text << "threads while silent (% of one core, wake-ups per second):\n";
    // The per-thread lists are indexed by the thread list, which relies on measurePhase() having
    // filled all of them in the same phase.
    for (std::size_t i = 0; i < footprint.threadsWhileSilent.size(); ++i)
        text << "  " << footprint.threadsWhileSilent[i].name.paddedRight (' ', 16)
             << juce::String (footprint.threadCpuPercentWhileSilent[i], 4).paddedRight (' ', 10)
             << juce::String (footprint.threadWakeUpsPerSecondWhileSilent[i], 1) << "\n";
    text << "threads while processing silence (wake-ups per second):\n";
    for (std::size_t i = 0; i < footprint.threadsWhileProcessing.size(); ++i)
        text << "  " << footprint.threadsWhileProcessing[i].name.paddedRight (' ', 16)
             << juce::String (footprint.threadWakeUpsPerSecondWhileProcessing[i], 1) << "\n";
    return text;
}

juce::String idleFootprintJson (const IdleFootprint& footprint)
{
    // The var made in the last line takes shared ownership of this reference-counted object and
    // frees it after the text is written.
    auto* root = new juce::DynamicObject();
    root->setProperty ("seconds", footprint.seconds);
    root->setProperty ("silent_cpu_percent", footprint.silentCpuPercent);
    root->setProperty ("suspended_cpu_percent", footprint.suspendedCpuPercent);
    root->setProperty ("processing_cpu_percent", footprint.processingCpuPercent);
    root->setProperty ("silent_threads", (int) footprint.threadsWhileSilent.size());
    root->setProperty ("suspended_threads", (int) footprint.threadsWhileSuspended.size());
    root->setProperty ("thread_names", namesOf (footprint.threadsWhileSilent));
    juce::Array<juce::var> percents, wakeUps;
    // Builds arrays parallel to "thread_names": the same index means the same thread in all three.
    // They cover the silent phase only; the processing phase contributes just its total.
    for (std::size_t i = 0; i < footprint.threadsWhileSilent.size(); ++i)
    {
        percents.add (footprint.threadCpuPercentWhileSilent[i]);
        wakeUps.add (footprint.threadWakeUpsPerSecondWhileSilent[i]);
    }
    root->setProperty ("thread_cpu_percent", percents);
    root->setProperty ("thread_wake_ups_per_second", wakeUps);
    return juce::JSON::toString (juce::var (root));
}
} // namespace vantor::host
