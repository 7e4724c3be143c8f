/*
 * Plays a set of benchmark scenarios through a hosted plug-in and turns the timings into a text
 * table or a JSON document. runInstrumentBench filters the scenarios and takes one of two paths
 * for the whole run: free-running, where measure and then measurePaced drive the same instance, or
 * paced, where runPacedScenario gives each block size an instance of its own. Both paths fill a
 * ScenarioResult, and whether pacedRun is set later tells the two public formatters which layout
 * to write. The formatters need the same options as the run, because they work out block and audio
 * durations from them again.
 */
#include "tools/vantor-host/InstrumentBench.h"

#include "tools/vantor-host/ControllerStream.h"
#include "tools/vantor-host/CpuDescription.h"
#include "tools/vantor-host/PacedBench.h"
#include "tools/vantor-host/RealTimePacer.h"

#include <algorithm>
#include <memory>

#include <sys/resource.h>
#include <thread>
#include <time.h>

namespace vantor::host
{
namespace
{
constexpr double settleSeconds = 1.0;
constexpr double idleSettleSeconds = 4.0;

// Kept out of line so that a profiler can count the measured blocks alone
// (valgrind --tool=callgrind --toggle-collect='*processMeasuredBlock*').
[[gnu::noinline]] void processMeasuredBlock (HostedPlugin& plugin, juce::AudioBuffer<float>& buffer,
                                             juce::MidiBuffer& midi)
{
    // Blocks of measurePaced come through here as well as those of measure, so a profiler toggled
    // on this name counts both stretches.
    plugin.process (buffer, midi);
}

// Runs settling and measured blocks in one loop as fast as the plug-in allows. The notes start in
// the first block and are never released, so they still sound when measurePaced takes over the
// instance.
RenderStats measure (HostedPlugin& plugin, const BenchScenario& scenario, const RenderOptions& options)
{
    // At least one frame, since the loop below advances by this amount and would never end with 0.
    const int block = juce::jmax (1, options.blockSize);
    // Both stretches are counted in samples and end on a block boundary. At 48000 Hz with 512
    // frames, one second of settling is 48000 samples, which takes 94 blocks, so measuring starts
    // at sample 48128. Ten seconds measured then give 938 blocks, or 480256 samples, and the
    // figures divide by that real count.
    const auto settle = (int64_t) ((scenario.voices == 0 ? idleSettleSeconds : settleSeconds) * options.sampleRate);
    const auto measured = (int64_t) (options.seconds.value_or (10.0) * options.sampleRate);

    // Allocated once, ahead of the loop, so that creating the buffers is not part of any block's
    // time.
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    RenderStats stats;

    for (int64_t start = 0; start < settle + measured; start += block)
    {
        // The plug-in's output is left in this buffer, so without clearing it would be handed back
        // as input. The MIDI buffer is emptied for a similar reason: the note-ons of the first
        // block would otherwise be sent again in every block.
        buffer.clear();
        midi.clear();
        if (start == 0)
            for (int note : scenario.notes)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        // start is a multiple of block, so the division gives the exact index of the block.
        if (scenario.controllerStream)
            addControllerStream (midi, (long) (start / block), block);

        // A block belongs to the settling stretch when it begins before the boundary, even if it
        // ends after it.
        if (start < settle)
        {
            const auto before = juce::Time::getHighResolutionTicks();
            // Called directly and not through processMeasuredBlock, which keeps settling blocks
            // out of a profiler's count.
            plugin.process (buffer, midi);
            const double elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks()
                                                                             - before);
            // The first block carries the note-ons, so its time is kept apart. It also takes part
            // in the worst settling block below.
            if (start == 0)
                stats.firstBlockSeconds = elapsed;
            stats.worstSettlingBlockSeconds = std::max (stats.worstSettlingBlockSeconds, elapsed);
            // Skips the sums below, so settling blocks count neither towards the load nor towards
            // peak and RMS.
            continue;
        }

        // The readings are nested: page faults outermost, then thread CPU time, then wall time
        // closest to the call. The wall time therefore leaves out the cost of the other two
        // readings. They are taken back in reverse order after the call.
        const long faultsBefore = threadPageFaults();
        const double cpuBefore = RealTimePacer::threadCpuSeconds();
        const auto before = juce::Time::getHighResolutionTicks();
        processMeasuredBlock (plugin, buffer, midi);
        const double elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - before);
        const double cpu = RealTimePacer::threadCpuSeconds() - cpuBefore;
        stats.pageFaults += threadPageFaults() - faultsBefore;

        // Wall time and thread CPU time each keep a total and a maximum of their own, so the worst
        // block by one clock need not be the worst by the other.
        stats.processSeconds += elapsed;
        stats.worstBlockSeconds = std::max (stats.worstBlockSeconds, elapsed);
        stats.processCpuSeconds += cpu;
        stats.worstBlockCpuSeconds = std::max (stats.worstBlockCpuSeconds, cpu);
        stats.samples += block;
        ++stats.blocks;
        // The level scan comes after all the readings, so its cost is in none of them. It reads
        // both channels, so sumOfSquares gathers two values for each frame counted in samples.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
            {
                const float x = buffer.getSample (ch, i);
                stats.peak = std::max (stats.peak, std::abs (x));
                // Squared and summed in double, because a float total would lose small values over
                // hundreds of thousands of samples.
                stats.sumOfSquares += (double) x * x;
            }
    }
    return stats;
}

double pacedSecondsOf (const RenderOptions& options)
{
    return std::min (maxPacedSeconds, options.seconds.value_or (10.0));
}

// The scenario goes on playing, one block every block duration of wall time.
RealTimePacer measurePaced (HostedPlugin& plugin, const BenchScenario& scenario, const RenderOptions& options)
{
    const int block = juce::jmax (1, options.blockSize);
    // Rounds down to whole blocks: 2 s at 48000 Hz with 512 frames is 187.5, so 187 blocks are
    // played.
    const auto blocks = (int64_t) (pacedSecondsOf (options) * options.sampleRate / block);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    // The period is one block's duration in seconds, for example 512 / 48000 = 0.01067.
    RealTimePacer pacer (block / options.sampleRate);
    for (int64_t i = 0; i < blocks; ++i)
        pacer.runBlock (
            [&]
            {
                // No note-on is sent here: the instance must come straight from measure, with its
                // notes still held. A freshly prepared one would play silence.
                buffer.clear();
                midi.clear();
                if (scenario.controllerStream)
                    addControllerStream (midi, (long) i, block);
                processMeasuredBlock (plugin, buffer, midi);
            });
    // The pacer carries the figures it gathered, and the caller reads the CPU percentages from it.
    return pacer;
}
} // namespace

namespace
{
// A fresh instance of the plug-in with the scenario's settings applied (result.applied false where it lacks one),
// prepared for `blockSize` and given the warm-up.
std::unique_ptr<HostedPlugin> preparedInstance (const juce::File& pluginFile, const BenchScenario& scenario,
                                                const RenderOptions& options, int blockSize, ScenarioResult& result,
                                                juce::String& error)
{
    // On failure the null pointer travels up through the callers, which end the whole run and
    // leave the loader's message in error.
    auto plugin = loadHostedPlugin (pluginFile, error);
    if (plugin == nullptr)
        return nullptr;
    // Applied in list order, so when a name occurs twice the later value is set last. An unknown
    // name is not an error: the rest are still applied, and the reports mark the row.
    for (const auto& [name, value] : scenario.settings)
    {
        const int index = plugin->findParameter (name);
        if (index < 0)
            result.applied = false;
        else
            plugin->setParameterValue (index, value);
    }
    // Prepared with the size passed in, not options.blockSize, because a paced run plays sizes
    // other than that one. The settings are already in place at this point, so the warm-up passes
    // with them set.
    plugin->prepare (options.sampleRate, blockSize, false);
    // Rounded to whole milliseconds: 1.5 s sleeps for 1500 ms, while anything under half a
    // millisecond sleeps for 0.
    if (options.warmupSeconds > 0.0)
        std::this_thread::sleep_for (std::chrono::milliseconds ((int) std::lround (options.warmupSeconds * 1000.0)));
    return plugin;
}

// The paced runs of one scenario: at the options' block size, and at each of the mode's block sizes.
bool runPacedScenario (const juce::File& pluginFile, const RenderOptions& options, const BenchMode& mode,
                       ScenarioResult& result, juce::String& error)
{
    const int ownSize = juce::jmax (1, options.blockSize);
    auto sizes = mode.pacedBlockSizes;
    // The options' own size must be among those played, since its run is what fills pacedRun, and
    // the paced reports read that without checking. With 32, 64, 128 and 512 listed and 256 as the
    // own size, five runs are made.
    if (std::find (sizes.begin(), sizes.end(), ownSize) == sizes.end())
        sizes.push_back (ownSize);
    for (const int size : sizes)
    {
        // A new instance for each size, so no voices, tails or buffers carry over from the size
        // before. It is destroyed at the end of the iteration, before the next one is loaded.
        auto plugin = preparedInstance (pluginFile, result.scenario, options, size, result, error);
        if (plugin == nullptr)
            return false;
        // A copy with the block size replaced. The caller's options stay as they are, and ownSize
        // is still compared against them below.
        auto sized = options;
        sized.blockSize = size;
        const auto stats = runPaced (*plugin, result.scenario.notes, sized,
                                     { mode.evictBetweenBlocks, mode.forkHalfWay, result.scenario.controllerStream });
        plugin->release();
        if (size == ownSize)
            result.pacedRun = stats;
        // Stays empty when the mode lists no sizes to compare, and blockSizeReport then adds no
        // table.
        if (mode.pacedBlockSizes.size() > 1)
            result.pacedByBlockSize.push_back ({ size, stats });
    }
    // The own size may have been appended last, so the entries are put in ascending order here.
    // Only the size is compared, as the statistics have no order of their own to rely on.
    std::sort (result.pacedByBlockSize.begin(), result.pacedByBlockSize.end(),
               [] (const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}
} // namespace

std::vector<ScenarioResult> runInstrumentBench (const juce::File& pluginFile, const RenderOptions& options,
                                                const std::vector<std::pair<std::string, float>>& extraSettings,
                                                const juce::String& only, const BenchMode& mode, juce::String& error)
{
    std::vector<ScenarioResult> results;
    // Taken by value, because the extra settings are appended to it below.
    for (auto scenario : instrumentBenchScenarios())
    {
        // The match is case-sensitive and may hit several names: "8 voices" selects that chord
        // without effects, with effects, and with the controllers.
        if (only.isNotEmpty() && ! juce::String (scenario.name).contains (only))
            continue;
        // Placed after the scenario's own settings, so an extra setting for the same parameter
        // overrides the scenario's value.
        scenario.settings.insert (scenario.settings.end(), extraSettings.begin(), extraSettings.end());
        // The values follow the order of the fields in ScenarioResult, so a change there must be
        // made here too. The scenario is copied in with the extra settings already added, and
        // runPacedScenario reads it from the result.
        ScenarioResult result { scenario, {}, true, 0.0, 0.0, std::nullopt, {} };
        if (mode.paced)
        {
            // A failed load discards the results of earlier scenarios as well, so the caller gets
            // either a full list or an empty one with a message.
            if (! runPacedScenario (pluginFile, options, mode, result, error))
                return {};
        }
        else
        {
            auto plugin = preparedInstance (pluginFile, scenario, options, juce::jmax (1, options.blockSize), result,
                                            error);
            if (plugin == nullptr)
                return {};
            // These two calls must keep their order, since the paced stretch plays on with the
            // notes started here.
            result.stats = measure (*plugin, scenario, options);
            const auto paced = measurePaced (*plugin, scenario, options);
            result.pacedCpuPercent = paced.cpuPercent();
            result.pacedThreadCpuPercent = paced.threadCpuPercent();
            plugin->release();
        }
        results.push_back (std::move (result));
    }
    // Reached with no results only when the filter matched nothing, because load failures have
    // already returned. The loader's message is therefore not overwritten.
    if (results.empty())
        error = "no bench scenario's name contains \"" + only + "\"";
    return results;
}

namespace
{
// One scenario's statistics converted to the units shown, shared by the text and JSON forms so
// that both give the same numbers. A ratio whose divisor would be zero stays 0.
struct ScenarioFigures
{
    double factor = 0.0, load = 0.0, perVoiceSample = 0.0, worstMs = 0.0, worstPercent = 0.0, rms = 0.0;
    double cpuLoad = 0.0, worstCpuMs = 0.0, firstBlockMs = 0.0, worstSettlingMs = 0.0;
};

ScenarioFigures figuresOf (const ScenarioResult& r, const RenderOptions& options)
{
    const double blockSeconds = juce::jmax (1, options.blockSize) / options.sampleRate;
    const double audioSeconds = (double) r.stats.samples / options.sampleRate;
    ScenarioFigures f;
    f.factor = r.stats.processSeconds > 0.0 ? audioSeconds / r.stats.processSeconds : 0.0;
    f.load = audioSeconds > 0.0 ? 100.0 * r.stats.processSeconds / audioSeconds : 0.0;
    f.perVoiceSample = r.scenario.voices > 0 && r.stats.samples > 0
                           ? 1.0e9 * r.stats.processSeconds / ((double) r.scenario.voices * (double) r.stats.samples)
                           : 0.0;
    f.worstMs = r.stats.worstBlockSeconds * 1000.0;
    // Set against one block's duration: 2 ms in a block of 10.667 ms is 18.75 %. Above 100 the
    // block took longer than the audio it holds.
    f.worstPercent = 100.0 * r.stats.worstBlockSeconds / blockSeconds;
    f.rms = r.stats.rms();
    f.cpuLoad = audioSeconds > 0.0 ? 100.0 * r.stats.processCpuSeconds / audioSeconds : 0.0;
    f.worstCpuMs = r.stats.worstBlockCpuSeconds * 1000.0;
    f.firstBlockMs = r.stats.firstBlockSeconds * 1000.0;
    f.worstSettlingMs = r.stats.worstSettlingBlockSeconds * 1000.0;
    return f;
}
} // namespace

namespace
{
// The first result speaks for all, since one run uses one mode throughout. An empty list counts as
// not paced, so the paced formatters can rely on having at least one result.
bool isPacedRun (const std::vector<ScenarioResult>& results)
{
    return ! results.empty() && results.front().pacedRun.has_value();
}

juce::String pacedJson (const std::vector<ScenarioResult>& results, const RenderOptions& options)
{
    juce::Array<juce::var> scenarios;
    for (const auto& r : results)
    {
        const auto& p = *r.pacedRun;
        // Allocated with new and never deleted here: the juce::var made from it below holds a
        // counted reference and frees it.
        auto* object = new juce::DynamicObject();
        object->setProperty ("name", juce::String (r.scenario.name));
        object->setProperty ("voices", r.scenario.voices);
        object->setProperty ("effects", r.scenario.effects);
        object->setProperty ("controller_stream", r.scenario.controllerStream);
        // juce::var accepts int and int64 but has no constructor for long, so counts are cast to
        // leave no ambiguity.
        object->setProperty ("blocks", (juce::int64) p.blocks);
        object->setProperty ("cpu_percent", p.cpuPercent());
        object->setProperty ("thread_cpu_percent", p.threadCpuPercent());
        object->setProperty ("us_per_block", p.microsecondsPerBlock());
        object->setProperty ("p99_block_us", 1.0e6 * p.percentile99BlockSeconds);
        object->setProperty ("worst_block_ms", 1000.0 * p.worstBlockSeconds);
        object->setProperty ("worst_block_thread_cpu_ms", 1000.0 * p.worstBlockCpuSeconds);
        object->setProperty ("first_block_page_faults", (juce::int64) p.firstBlockPageFaults);
        object->setProperty ("later_page_faults", (juce::int64) p.laterPageFaults);
        object->setProperty ("page_faults_per_second", p.laterPageFaultsPerSecond());
        object->setProperty ("rms_dbfs", p.rmsDecibels());
        object->setProperty ("late_blocks", (juce::int64) p.lateBlocks);
        object->setProperty ("page_faults_after_fork", (juce::int64) p.pageFaultsAfterFork);
        object->setProperty ("applied", r.applied);
        juce::Array<juce::var> sizes;
        for (const auto& [size, stats] : r.pacedByBlockSize)
        {
            auto* entry = new juce::DynamicObject();
            entry->setProperty ("block_size", size);
            entry->setProperty ("ns_per_sample", stats.nanosecondsPerSample());
            entry->setProperty ("cpu_percent", stats.cpuPercent());
            sizes.add (juce::var (entry));
        }
        // Written even when no sizes were compared, as an empty array, so a reader finds the field
        // in every scenario.
        object->setProperty ("by_block_size", sizes);
        scenarios.add (juce::var (object));
    }
    auto* root = new juce::DynamicObject();
    root->setProperty ("mode", "paced");
    root->setProperty ("cpu", cpuDescription());
    root->setProperty ("sample_rate", options.sampleRate);
    root->setProperty ("block_size", juce::jmax (1, options.blockSize));
    root->setProperty ("seconds_per_scenario", options.seconds.value_or (10.0));
    root->setProperty ("warmup_seconds", options.warmupSeconds);
    root->setProperty ("scenarios", scenarios);
    return juce::JSON::toString (juce::var (root));
}

// The cost per sample at each block size played, and at each its ratio to the cost at 128 frames.
juce::String blockSizeReport (const std::vector<ScenarioResult>& results)
{
    // Needs at least one result, which pacedReport's caller has checked.
    if (results.front().pacedByBlockSize.empty())
        return {};
    constexpr int reference = 128;
    juce::String text;
    text << "\ncost per sample at real-time pace, ns (x the " << reference << "-frame cost), by frames a block\n";
    text << juce::String ("scenario").paddedRight (' ', 38);
    // The columns come from the first scenario alone. They fit every row because all scenarios
    // play the same sizes and runPacedScenario sorts them.
    for (const auto& [size, stats] : results.front().pacedByBlockSize)
        text << juce::String (size).paddedLeft (' ', 18);
    text << "\n";
    for (const auto& r : results)
    {
        // Stays 0 when the reference size was not played, and the row then shows costs without
        // ratios. With 40.0 ns at 128 frames and 60.0 ns at 32, the cell for 32 reads "60.0
        // (1.50x)".
        double referenceCost = 0.0;
        for (const auto& [size, stats] : r.pacedByBlockSize)
            if (size == reference)
                referenceCost = stats.nanosecondsPerSample();
        text << juce::String (r.scenario.name).paddedRight (' ', 38);
        for (const auto& [size, stats] : r.pacedByBlockSize)
        {
            const double cost = stats.nanosecondsPerSample();
            const auto ratio = referenceCost > 0.0 ? " (" + juce::String (cost / referenceCost, 2) + "x)"
                                                   : juce::String();
            text << (juce::String (cost, 1) + ratio).paddedLeft (' ', 18);
        }
        text << "\n";
    }
    return text;
}

// Each scenario played with the controller stream beside the same chord played without it: the share of one
// core in the thread's CPU time, and the first against the second.
juce::String controllerStreamReport (const std::vector<ScenarioResult>& results)
{
    juce::String text;
    for (const auto& moving : results)
    {
        if (! moving.scenario.controllerStream)
            continue;
        for (const auto& plain : results)
        {
            // Partners are found by voice count and effects, not by name, so "8 voices +
            // controllers, five effects" meets "8 voices, five effects". If the filter left the
            // plain one out, the row is missing.
            if (plain.scenario.controllerStream || plain.scenario.voices != moving.scenario.voices
                || plain.scenario.effects != moving.scenario.effects)
                continue;
            // The heading is written with the first pair found, so a run without pairs returns
            // empty text.
            if (text.isEmpty())
                text << "\nwith the controller stream against without, thread cpu %\n"
                     << juce::String ("scenario").paddedRight (' ', 38) << juce::String ("with").paddedLeft (' ', 10)
                     << juce::String ("without").paddedLeft (' ', 10) << juce::String ("ratio").paddedLeft (' ', 8)
                     << "\n";
            // For example, 6.0 % with the stream and 5.0 % without gives 1.200x. A zero divisor
            // prints a dash.
            const double with = moving.pacedRun->threadCpuPercent(), without = plain.pacedRun->threadCpuPercent();
            text << juce::String (moving.scenario.name).paddedRight (' ', 38)
                 << juce::String (with, 3).paddedLeft (' ', 10) << juce::String (without, 3).paddedLeft (' ', 10)
                 << (without > 0.0 ? juce::String (with / without, 3) + "x" : juce::String ("-")).paddedLeft (' ', 8)
                 << "\n";
        }
    }
    return text;
}

juce::String pacedReport (const std::vector<ScenarioResult>& results, const RenderOptions& options)
{
    const double blockSeconds = juce::jmax (1, options.blockSize) / options.sampleRate;
    juce::String text;
    text << "processor: " << cpuDescription() << "\n";
    text << "sample rate: " << juce::String (options.sampleRate, 0) << " Hz, block size: " << options.blockSize << " ("
         << juce::String (blockSeconds * 1000.0, 3) << " ms), " << juce::String (options.seconds.value_or (10.0), 1)
         << " s per scenario at real-time pace after " << juce::String (options.warmupSeconds, 1) << " s of warm-up\n";
    // The widths here are repeated in the rows below and must change together. Padding does not
    // shorten text, so a value wider than its column pushes the rest of the row to the right.
    text << juce::String ("scenario").paddedRight (' ', 38) << juce::String ("cpu %").paddedLeft (' ', 9)
         << juce::String ("thread cpu %").paddedLeft (' ', 14) << juce::String ("us/block").paddedLeft (' ', 10)
         << juce::String ("p99 us").paddedLeft (' ', 9) << juce::String ("worst ms").paddedLeft (' ', 10)
         << juce::String ("worst cpu ms").paddedLeft (' ', 14) << juce::String ("faults 1st").paddedLeft (' ', 12)
         << juce::String ("faults after").paddedLeft (' ', 14) << juce::String ("faults/s").paddedLeft (' ', 10)
         << juce::String ("rms dBFS").paddedLeft (' ', 10) << juce::String ("late").paddedLeft (' ', 6)
         << juce::String ("after fork").paddedLeft (' ', 12) << "\n";
    for (const auto& r : results)
    {
        const auto& p = *r.pacedRun;
        // The last column shows a dash when no block ran after a fork, which keeps that case apart
        // from a measured count of 0.
        text << juce::String (r.scenario.name).paddedRight (' ', 38)
             << juce::String (p.cpuPercent(), 3).paddedLeft (' ', 9)
             << juce::String (p.threadCpuPercent(), 3).paddedLeft (' ', 14)
             << juce::String (p.microsecondsPerBlock(), 2).paddedLeft (' ', 10)
             << juce::String (1.0e6 * p.percentile99BlockSeconds, 1).paddedLeft (' ', 9)
             << juce::String (1000.0 * p.worstBlockSeconds, 3).paddedLeft (' ', 10)
             << juce::String (1000.0 * p.worstBlockCpuSeconds, 3).paddedLeft (' ', 14)
             << juce::String ((juce::int64) p.firstBlockPageFaults).paddedLeft (' ', 12)
             << juce::String ((juce::int64) p.laterPageFaults).paddedLeft (' ', 14)
             << juce::String (p.laterPageFaultsPerSecond(), 2).paddedLeft (' ', 10)
             << juce::String (p.rmsDecibels(), 1).paddedLeft (' ', 10)
             << juce::String ((juce::int64) p.lateBlocks).paddedLeft (' ', 6)
             << (p.blocksAfterFork > 0 ? juce::String ((juce::int64) p.pageFaultsAfterFork) : juce::String ("-"))
                    .paddedLeft (' ', 12)
             << (r.applied ? "" : "  (the plug-in lacks some of the scenario's parameters)") << "\n";
    }
    // Either addition may be empty, in which case the main table stands alone.
    return text + blockSizeReport (results) + controllerStreamReport (results);
}
} // namespace

juce::String instrumentBenchJson (const std::vector<ScenarioResult>& results, const RenderOptions& options)
{
    // The two kinds of run fill different fields, so a paced result must not go on to the code
    // below, which would report its empty statistics as zeros.
    if (isPacedRun (results))
        return pacedJson (results, options);
    juce::Array<juce::var> scenarios;
    for (const auto& r : results)
    {
        const auto f = figuresOf (r, options);
        auto* object = new juce::DynamicObject();
        object->setProperty ("name", juce::String (r.scenario.name));
        object->setProperty ("voices", r.scenario.voices);
        object->setProperty ("effects", r.scenario.effects);
        object->setProperty ("real_time_factor", f.factor);
        object->setProperty ("cpu_percent", f.load);
        object->setProperty ("ns_per_voice_sample", f.perVoiceSample);
        object->setProperty ("worst_block_ms", f.worstMs);
        object->setProperty ("worst_block_percent", f.worstPercent);
        // JSON has no infinity, so silence is written as -999, where the text report prints
        // "-inf". An RMS of 0.1 gives -20 dB.
        object->setProperty ("rms_dbfs", f.rms > 0.0 ? 20.0 * std::log10 (f.rms) : -999.0);
        object->setProperty ("thread_cpu_percent", f.cpuLoad);
        object->setProperty ("worst_block_thread_cpu_ms", f.worstCpuMs);
        object->setProperty ("page_faults", (juce::int64) r.stats.pageFaults);
        object->setProperty ("note_on_block_ms", f.firstBlockMs);
        object->setProperty ("worst_settling_block_ms", f.worstSettlingMs);
        object->setProperty ("applied", r.applied);
        object->setProperty ("paced_cpu_percent", r.pacedCpuPercent);
        object->setProperty ("paced_thread_cpu_percent", r.pacedThreadCpuPercent);
        scenarios.add (juce::var (object));
    }

    auto* root = new juce::DynamicObject();
    root->setProperty ("sample_rate", options.sampleRate);
    root->setProperty ("block_size", juce::jmax (1, options.blockSize));
    root->setProperty ("seconds_per_scenario", options.seconds.value_or (10.0));
    root->setProperty ("paced_seconds", pacedSecondsOf (options));
    root->setProperty ("scenarios", scenarios);
    return juce::JSON::toString (juce::var (root));
}

juce::String instrumentBenchReport (const std::vector<ScenarioResult>& results, const RenderOptions& options)
{
    if (isPacedRun (results))
        return pacedReport (results, options);
    const double blockSeconds = juce::jmax (1, options.blockSize) / options.sampleRate;
    juce::String text;
    text << "sample rate: " << juce::String (options.sampleRate, 0) << " Hz, block size: " << options.blockSize << " ("
         << juce::String (blockSeconds * 1000.0, 3)
         << " ms), measured: " << juce::String (options.seconds.value_or (10.0), 1) << " s per scenario, then "
         << juce::String (pacedSecondsOf (options), 1) << " s at real-time pace\n";
    // As in the paced table, these widths are matched one by one by the row code below.
    text << juce::String ("scenario").paddedRight (' ', 38) << juce::String ("real-time factor").paddedLeft (' ', 17)
         << juce::String ("cpu %").paddedLeft (' ', 9) << juce::String ("ns/voice-sample").paddedLeft (' ', 17)
         << juce::String ("worst block ms").paddedLeft (' ', 16) << juce::String ("worst/block %").paddedLeft (' ', 15)
         << juce::String ("rms dBFS").paddedLeft (' ', 10) << juce::String ("thread cpu %").paddedLeft (' ', 14)
         << juce::String ("worst cpu ms").paddedLeft (' ', 14) << juce::String ("note-on ms").paddedLeft (' ', 12)
         << juce::String ("faults").paddedLeft (' ', 8) << juce::String ("paced cpu %").paddedLeft (' ', 13)
         << juce::String ("paced thread %").paddedLeft (' ', 16) << "\n";

    for (const auto& r : results)
    {
        const auto f = figuresOf (r, options);
        const double factor = f.factor, load = f.load, perVoiceSample = f.perVoiceSample, rms = f.rms;

        // Idle has no voices to divide by, so its cost per voice prints as a dash, while the JSON
        // form carries 0 there.
        text << juce::String (r.scenario.name).paddedRight (' ', 38) << juce::String (factor, 1).paddedLeft (' ', 17)
             << juce::String (load, 3).paddedLeft (' ', 9)
             << (r.scenario.voices > 0 ? juce::String (perVoiceSample, 2) : juce::String ("-")).paddedLeft (' ', 17)
             << juce::String (f.worstMs, 3).paddedLeft (' ', 16) << juce::String (f.worstPercent, 1).paddedLeft (' ', 15)
             << (rms > 0.0 ? juce::String (20.0 * std::log10 (rms), 1) : juce::String ("-inf")).paddedLeft (' ', 10)
             << juce::String (f.cpuLoad, 3).paddedLeft (' ', 14) << juce::String (f.worstCpuMs, 3).paddedLeft (' ', 14)
             << juce::String (f.firstBlockMs, 3).paddedLeft (' ', 12)
             << juce::String ((juce::int64) r.stats.pageFaults).paddedLeft (' ', 8)
             << juce::String (r.pacedCpuPercent, 3).paddedLeft (' ', 13)
             << juce::String (r.pacedThreadCpuPercent, 3).paddedLeft (' ', 16)
             << (r.applied ? "" : "  (the plug-in lacks some of the scenario's parameters)") << "\n";
    }
    return text;
}
} // namespace vantor::host
