// Entry point of the benchmarks: DSP runs with denormals flushed to zero, as it does on a host's audio
// thread, so that filter and reverb tails are timed at their real cost.
#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

int main (int argc, char** argv)
{
    juce::ScopedNoDenormals noDenormals;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
