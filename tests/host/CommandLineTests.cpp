// The command line of vantor-host: what it accepts and what it refuses.

#include "tools/vantor-host/CommandLine.h"
#include "tools/vantor-host/CpuDescription.h"
#include "tools/vantor-host/PluginReport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace vantor::test
{
namespace
{
using host::parseCommandLine;
using vantor::test::TempFolder;

// Splits at spaces and knows no quote character, so an argument built this way cannot hold a
// space; the tests with real paths build their array directly. An empty text gives no arguments at
// all, which is the first row of the refusals.
juce::StringArray words (const char* text)
{
    return juce::StringArray::fromTokens (text, " ", "");
}

// Every option here has a value other than its default or is a switch, so an option that was
// parsed but dropped would show.
TEST (VantorHostCommandLine, RenderTakesItsOptions)
{
    juce::String error;
    const auto line = parseCommandLine (words ("render p.vst3 --midi a.mid --out b.wav --rate 44100 --block 256 "
                                               "--seconds 3.5 --float --set Level=0.25 --set Viola=1"),
                                        error);
    ASSERT_TRUE (line.has_value()) << error;
    EXPECT_EQ (line->command, "render");
    EXPECT_EQ (line->plugin.getFileName(), "p.vst3");
    EXPECT_EQ (line->midi->getFileName(), "a.mid");
    EXPECT_EQ (line->out->getFileName(), "b.wav");
    EXPECT_EQ (line->render.sampleRate, 44100.0);
    EXPECT_EQ (line->render.blockSize, 256);
    EXPECT_EQ (line->render.seconds, 3.5);
    // True without an option asking for it: a render is offline unless --realtime is given, while
    // a bench is not.
    EXPECT_TRUE (line->render.offline);
    EXPECT_TRUE (line->floatSamples);
    // Asserted, since the next lines index the list. A repeated --set adds to the list in the
    // order given and does not replace the one before.
    ASSERT_EQ (line->settings.size(), 2u);
    EXPECT_EQ (line->settings[0].name, "Level");
    EXPECT_FLOAT_EQ (line->settings[0].value, 0.25f);
}

// Parses one command line after another, each adding the option whose default the first one
// showed. The first result, line, is read again down to the end of the test.
TEST (VantorHostCommandLine, DefaultsAndNamesWithEqualsSigns)
{
    juce::String error;
    // The value follows the last equals sign: "a=b=0.5" sets the row "a=b" to 0.5. Split at the
    // first sign, the value would read "b=0.5", which is no number.
    const auto line = parseCommandLine (words ("bench libVantor.so --set a=b=0.5"), error);
    ASSERT_TRUE (line.has_value()) << error;
    EXPECT_EQ (line->render.sampleRate, 48000.0);
    EXPECT_EQ (line->render.blockSize, 128); // the bench measures the small blocks a live host uses
    EXPECT_FALSE (line->render.seconds.has_value());
    EXPECT_EQ (line->render.tailSeconds, 2.0);
    EXPECT_EQ (line->render.warmupSeconds, 0.0);
    EXPECT_FALSE (line->render.offline);
    EXPECT_FALSE (line->json.has_value());

    const auto json = parseCommandLine (words ("bench libVantor.so --json results.json"), error);
    ASSERT_TRUE (json.has_value()) << error;
    ASSERT_TRUE (json->json.has_value());
    EXPECT_EQ (json->json->getFileName(), "results.json");
    EXPECT_TRUE (json->only.isEmpty()); // every scenario

    // Back to the plain bench, to show that these switches are off and no neighbour is named until
    // asked for.
    EXPECT_FALSE (line->paced);
    EXPECT_FALSE (line->evict);
    EXPECT_FALSE (line->fork);
    EXPECT_FALSE (line->neighbourCpu.has_value());
    // --evict and --fork are accepted here because --paced stands beside them; the refusals below
    // hold each of them alone.
    const auto paced = parseCommandLine (words ("bench libVantor.so --paced --evict --fork --neighbour 3"), error);
    ASSERT_TRUE (paced.has_value()) << error;
    EXPECT_TRUE (paced->paced);
    EXPECT_TRUE (paced->evict);
    EXPECT_TRUE (paced->fork);
    EXPECT_EQ (paced->neighbourCpu, 3);
    EXPECT_FALSE (paced->blockGiven); // the paced bench then compares block sizes
    // 128 is also the bench's default, so the block size alone cannot tell a given block from an
    // assumed one; blockGiven can.
    const auto pacedAt = parseCommandLine (words ("bench libVantor.so --paced --block 128"), error);
    ASSERT_TRUE (pacedAt.has_value()) << error;
    EXPECT_TRUE (pacedAt->blockGiven);

    const auto only = parseCommandLine (words ("bench libVantor.so --only idle"), error);
    ASSERT_TRUE (only.has_value()) << error;
    EXPECT_EQ (only->only, "idle");

    // The same field has another default for this command: 512 samples for a render against 128
    // for a bench.
    const auto render = parseCommandLine (words ("render libVantor.so --midi a.mid --out b.wav --warmup 0.25"), error);
    ASSERT_TRUE (render.has_value()) << error;
    EXPECT_EQ (render->render.blockSize, 512);
    EXPECT_EQ (render->render.warmupSeconds, 0.25);
    // A warm-up has an upper limit somewhere from 0.25 up to below 61 seconds.
    EXPECT_FALSE (
        parseCommandLine (words ("render libVantor.so --midi a.mid --out b.wav --warmup 61"), error).has_value());
    EXPECT_FALSE (parseCommandLine (words ("info libVantor.so --warmup 1"), error).has_value());
    // Zero is how the options say "not paced". It cannot be typed: --pace 0 is among the refusals.
    EXPECT_EQ (render->render.paceFactor, 0.0); // as fast as it can
    EXPECT_FALSE (render->render.processLevelUnsupported);

    // The modes hosts export in: paced at a multiple of real time, saying it plays in real time or not saying.
    const auto host = parseCommandLine (
        words ("render libVantor.so --midi a.mid --out b.wav --pace 14 --realtime --process-level-unsupported"), error);
    ASSERT_TRUE (host.has_value()) << error;
    EXPECT_EQ (host->render.paceFactor, 14.0);
    EXPECT_FALSE (host->render.offline);
    EXPECT_TRUE (host->render.processLevelUnsupported);
    ASSERT_EQ (line->settings.size(), 1u);
    EXPECT_EQ (line->settings[0].name, "a=b");
}

// The rows take a command line that would otherwise do and spoil one thing: a missing command,
// plug-in, file or value, a number that is malformed or out of range, or an option that belongs to
// another command or needs --paced. A new option wants a row for each of these that applies to it.
TEST (VantorHostCommandLine, RefusesWhatItCannotUse)
{
    // "nan" and "inf" are worth their own rows: many number parsers read them, and a NaN fails
    // every comparison, so a check such as "refuse if seconds <= 0" would let it pass.
    for (const char* args : {
             "",
             "info",
             "play p.vst3",
             "info p.vst3 --rate 48000",
             "render p.vst3 --midi a.mid",
             "render p.vst3 --out b.wav",
             "render p.vst3 --midi a.mid --out b.wav --rate",
             "render p.vst3 --midi a.mid --out b.wav --rate fast",
             "render p.vst3 --midi a.mid --out b.wav --rate 100",
             "render p.vst3 --midi a.mid --out b.wav --rate 48000x",
             "render p.vst3 --midi a.mid --out b.wav --block 0",
             "render p.vst3 --midi a.mid --out b.wav --block 12.5",
             "render p.vst3 --midi a.mid --out b.wav --block 100000",
             "render p.vst3 --midi a.mid --out b.wav --seconds 0",
             "render p.vst3 --midi a.mid --out b.wav --seconds -1",
             "render p.vst3 --midi a.mid --out b.wav --seconds nan",
             "render p.vst3 --midi a.mid --out b.wav --seconds inf",
             "render p.vst3 --midi a.mid --out b.wav --tail -2",
             "render p.vst3 --midi a.mid --out b.wav --set Level",
             "render p.vst3 --midi a.mid --out b.wav --set =0.5",
             "render p.vst3 --midi a.mid --out b.wav --set Level=1.5",
             "render p.vst3 --midi a.mid --out b.wav --set Level=loud",
             "bench p.vst3 --out b.wav",
             "bench p.vst3 --float",
             "bench p.vst3 --json",
             "bench p.vst3 --only",
             "bench p.vst3 --evict",
             "bench p.vst3 --fork",
             "render p.vst3 --midi a.mid --out b.wav --fork",
             "bench p.vst3 --paced --midi a.mid",
             "bench p.vst3 --neighbour",
             "bench p.vst3 --neighbour -1",
             "bench p.vst3 --neighbour 1.5",
             "render p.vst3 --midi a.mid --out b.wav --paced",
             "render p.vst3 --midi a.mid --out b.wav --only idle",
             "render p.vst3 --midi a.mid --out b.wav --json r.json",
             "render p.vst3 --midi a.mid --out b.wav --pace",
             "render p.vst3 --midi a.mid --out b.wav --pace 0",
             "render p.vst3 --midi a.mid --out b.wav --pace -1",
             "render p.vst3 --midi a.mid --out b.wav --pace 5000",
             "bench p.vst3 --pace 2",
             "bench p.vst3 --process-level-unsupported",
         })
    {
        // Fresh for each row, so a message left by an earlier refusal cannot stand in for a
        // missing one.
        juce::String error;
        EXPECT_FALSE (parseCommandLine (words (args), error).has_value()) << args;
        EXPECT_TRUE (error.isNotEmpty()) << args;
    }
}

// The output must be told from the input by the file it reaches, not by its spelling, or the
// render would destroy the song it reads.
TEST (VantorHostCommandLine, RefusesToRenderOverItsMidiInput)
{
    TempFolder temp;
    const auto midi = temp.file ("song.mid");
    // Four bytes are no playable song, yet the last call of this test accepts the file: parsing
    // the command line does not judge the MIDI content.
    ASSERT_TRUE (midi.replaceWithText ("MThd"));
    // Makes link.mid point to song.mid; the true lets it replace a file of that name.
    ASSERT_TRUE (midi.createSymbolicLink (temp.file ("link.mid"), true));

    // The input's own path, the path through "./", and the link. Comparing texts alone would miss
    // the link.
    for (const auto& out : { midi.getFullPathName(), temp.file ("./song.mid").getFullPathName(),
                             temp.file ("link.mid").getFullPathName() })
    {
        juce::String error;
        // Built as an array, not through words, because the temporary folder's path may hold
        // spaces.
        const auto args = juce::StringArray { "render", "p.vst3", "--midi", midi.getFullPathName(), "--out", out };
        EXPECT_FALSE (parseCommandLine (args, error).has_value()) << out;
        EXPECT_TRUE (error.contains ("names the MIDI input")) << error;
    }

    // The counterpart: another name in the same folder is accepted, so the refusals above come
    // from the file and not from its folder.
    juce::String error;
    const auto args = juce::StringArray { "render", "p.vst3",
                                          "--midi", midi.getFullPathName(),
                                          "--out",  temp.file ("song.wav").getFullPathName() };
    EXPECT_TRUE (parseCommandLine (args, error).has_value()) << error;
}

TEST (VantorHostRenderSummary, LengthPeakAndRms)
{
    // Only the sample rate matters to the expected text; it turns the sample count into seconds.
    host::RenderOptions options;
    options.sampleRate = 48000.0;

    host::RenderStats stats;
    // 96000 samples at 48000 Hz make 2.000 s, and a peak of 0.5 is 20 log10 (0.5) = -6.0 dB. The
    // squares sum to 0.0625 * 192000 = 12000 over both channels; divided by those 192000 values,
    // the root is 0.25, or -12.0 dB. Dividing by 96000 alone would print about -9.0.
    stats.samples = 96000;
    stats.peak = 0.5f;
    stats.sumOfSquares = 0.25 * 0.25 * 2.0 * 96000.0; // both channels at 0.25 RMS
    EXPECT_EQ (host::renderSummary (juce::File ("/tmp/out.wav"), stats, options),
               "wrote /tmp/out.wav: 2.000 s (96000 samples at 48000 Hz), peak -6.0 dBFS, RMS -12.0 dBFS\n");

    // Stats left at their defaults must print -inf for both levels, not a NaN from dividing
    // nothing by nothing.
    EXPECT_TRUE (
        host::renderSummary (juce::File ("/tmp/out.wav"), {}, options).endsWith ("peak -inf dBFS, RMS -inf dBFS\n"));
}
// Feeds the parser fixed texts in the layout of Linux's /proc/cpuinfo, so the result does not
// depend on the machine running the test.
TEST (VantorHostCpuDescription, NamesTheModelItsNumbersAndTheProcessorCount)
{
    struct Case
    {
        const char* cpuinfo;
        const char* expected;
    };
    // The first row has "model" beside "model name", so keys must match whole, and two "processor"
    // lines, which give the count. The second lacks the numbers: the brackets go, and one
    // processor is singular. The third has a processor but no model name, and then the count is
    // left out too.
    const Case cases[] = {
        { "processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu family\t: 26\nmodel\t\t: 2\nmodel name\t: AMD EPYC\n"
          "stepping\t: 1\n\nprocessor\t: 1\ncpu family\t: 26\nmodel\t\t: 2\nmodel name\t: AMD EPYC\n",
          "AMD EPYC (family 26, model 2, stepping 1), 2 logical processors" },
        { "processor : 0\nmodel name : Some Core\n", "Some Core, 1 logical processor" },
        { "processor : 0\nBogoMIPS : 48.00\n", "unknown processor" },
        { "", "unknown processor" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (host::cpuDescriptionOf (c.cpuinfo), juce::String (c.expected)) << c.cpuinfo;
    EXPECT_NE (host::cpuDescription(), juce::String()); // this machine's, whatever it is
}

} // namespace
} // namespace vantor::test
