/*
 * Drives a hosted plug-in through a MIDI schedule and gathers level and timing figures on the way.
 * renderThrough prepares the plug-in, then for each block fills the MIDI, times the process call,
 * cleans and measures two channels and passes them to a sink that may stop the run. renderToWav
 * supplies a sink that writes to a temporary file, which replaces the target only after a complete
 * render.
 */
#include "tools/vantor-host/OfflineRenderer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace vantor::host
{
int64_t renderLengthInSamples (const MidiSchedule& schedule, const RenderOptions& options)
{
    // A fixed length replaces the MIDI length and the tail alike; no tail is added to it.
    const double seconds = options.seconds.value_or (schedule.lengthSeconds() + options.tailSeconds);
    // Rounded up so that a fraction of a sample at the end is not lost; a negative length renders
    // nothing.
    return (int64_t) std::ceil (std::max (0.0, seconds) * options.sampleRate);
}

RenderStats renderThrough (HostedPlugin& plugin, const MidiSchedule& schedule, const RenderOptions& options,
                           const BlockSink& sink)
{
    RenderStats stats;
    const auto& id = plugin.identity();
    const int blockSize = juce::jmax (1, options.blockSize);
    // The same buffer carries input and output, so it needs the larger count, and at least two
    // channels because the sink is given stereo.
    const int numChannels = juce::jmax (2, id.numInputChannels, id.numOutputChannels);
    const int64_t total = renderLengthInSamples (schedule, options);

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    MidiSchedule::Cursor cursor (schedule, options.sampleRate);

    plugin.answerProcessLevelUnsupported (options.processLevelUnsupported);
    plugin.prepare (options.sampleRate, blockSize, options.offline);
    if (options.warmupSeconds > 0.0)
        juce::Thread::sleep ((int) std::lround (options.warmupSeconds * 1000.0));

    const BlockPace pace (options.sampleRate, options.paceFactor);
    for (int64_t start = 0; start < total; start += blockSize)
    {
        pace.waitForBlock (start);
        // The last block may be short: 1000 samples in blocks of 512 give 512 and then 488.
        const int numSamples = (int) std::min<int64_t> (blockSize, total - start);
        // The final flag keeps the existing allocation when the block shrinks.
        buffer.setSize (numChannels, numSamples, false, false, true);
        buffer.clear();
        midi.clear();
        cursor.fillBlock (start, numSamples, midi);

        // The clock is read right around the process call, so pacing, MIDI filling and the sink do
        // not count as plug-in time.
        const auto before = juce::Time::getHighResolutionTicks();
        plugin.process (buffer, midi);
        const double elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - before);

        stats.processSeconds += elapsed;
        stats.worstBlockSeconds = std::max (stats.worstBlockSeconds, elapsed);
        stats.samples += numSamples;
        ++stats.blocks;

        // A mono plug-in's output is doubled before measuring, so both channels hold sound and the
        // RMS divisor of two channels stays right.
        if (id.numOutputChannels == 1)
            buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);

        for (int ch = 0; ch < 2; ++ch)
        {
            auto* samples = buffer.getWritePointer (ch);

            for (int i = 0; i < numSamples; ++i)
            {
                // Replaced before the sums, since a single NaN or infinity would spoil the sum of
                // squares for the whole run.
                if (! std::isfinite (samples[i]))
                {
                    samples[i] = 0.0f;
                    ++stats.nonFiniteSamples;
                }

                stats.peak = std::max (stats.peak, std::abs (samples[i]));
                stats.sumOfSquares += (double) samples[i] * (double) samples[i];
            }
        }

        // The block that the sink refuses is already counted in the figures.
        if (sink != nullptr && ! sink (buffer, numSamples))
            break;
    }

    plugin.release();
    return stats;
}

bool renderToWav (HostedPlugin& plugin, const MidiSchedule& schedule, const RenderOptions& options,
                  const juce::File& out, bool floatSamples, RenderStats& stats, juce::String& error)
{
    // The destructor deletes the temporary file, so the early returns leave the target as it was.
    juce::TemporaryFile temporary (out);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer;

    if (auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile()); stream->openedOk())
    {
        writer.reset (wav.createWriterFor (stream.get(), options.sampleRate, 2, floatSamples ? 32 : 24, {}, 0));

        // Given up only on success: when no writer is created, the stream is still owned here and
        // must be freed here.
        if (writer != nullptr)
            stream.release(); // the writer owns the stream now
    }

    if (writer == nullptr)
    {
        error = "cannot write " + out.getFullPathName();
        return false;
    }

    // Stays true if the render has no blocks, in which case a WAV without samples is the valid
    // result.
    bool written = true;
    stats = renderThrough (plugin, schedule, options,
                           [&] (const juce::AudioBuffer<float>& block, int numSamples)
                           {
                               written = writer->writeFromAudioSampleBuffer (block, 0, numSamples);
                               return written;
                           });

    // The writer has to be destroyed before the file is moved, as that also closes the stream.
    writer.reset(); // flushes the header

    if (! written || ! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot write " + out.getFullPathName();
        return false;
    }

    return true;
}
} // namespace vantor::host
