/*
 * Turns the program's arguments into a CommandLine, or into one message saying what is wrong.
 * parseCommandLine checks the command, takes the plug-in path and walks the options: commandTakes
 * rejects those the command does not accept, flags are set on the spot, and the rest pass their
 * next argument to applyOption. Rules that involve several options are checked after the walk, so
 * they hold in whatever order the options were typed. The first problem ends the parsing.
 */
#include "tools/vantor-host/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace vantor::host
{
namespace
{
// The error messages in applyOption spell these limits out as text, so a change here needs the
// same change there.
constexpr double minSampleRate = 8000.0, maxSampleRate = 384000.0;
constexpr int maxBlockSize = 8192;
constexpr double maxSeconds = 24.0 * 3600.0;
constexpr double maxWarmupSeconds = 60.0;
constexpr double maxPaceFactor = 1000.0;
constexpr int benchBlockSize = 128;
constexpr int maxInstances = 64;

// The whole text as a finite number, or nothing.
std::optional<double> parseNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return std::nullopt;

    // Points into `trimmed`, which therefore has to stay alive until the last use of `end`.
    const char* begin = trimmed.toRawUTF8();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // reject a good number.
    errno = 0;
    const double value = std::strtod (begin, &end);

    // Each test catches a different input: "1e999" sets errno, "abc" leaves end at the beginning,
    // "48k" stops at the k, and "inf" or "nan" parse completely but are not finite.
    if (errno != 0 || end == begin || *end != '\0' || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

// The same path, or (when both exist) the same file through a link.
bool isSameFile (const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;

    // The overload with an error code does not throw. An output file that does not exist yet gives
    // false or an error, and both count as a different file.
    std::error_code error;
    return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error)
           && ! error;
}

// Relative paths are taken from the working directory; getChildFile returns an absolute path as it
// is.
juce::File fileArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// The one place that ties options to commands; info and state fall through to false and so take
// none. A name added here also needs handling below: a flag needs its place in parseCommandLine,
// or it would swallow the next argument, and applyOption quietly accepts an option it has no
// branch for.
bool commandTakes (const juce::String& command, const juce::String& option)
{
    if (command == "render")
        return option == "--midi" || option == "--out" || option == "--rate" || option == "--block"
               || option == "--seconds" || option == "--tail" || option == "--float" || option == "--set"
               || option == "--warmup" || option == "--pace" || option == "--realtime"
               || option == "--process-level-unsupported";

    if (command == "bench")
        return option == "--midi" || option == "--rate" || option == "--block" || option == "--seconds"
               || option == "--tail" || option == "--set" || option == "--warmup" || option == "--json"
               || option == "--only" || option == "--paced" || option == "--evict" || option == "--fork"
               || option == "--neighbour";

    if (command == "idle")
        return option == "--rate" || option == "--block" || option == "--seconds" || option == "--json";

    if (command == "memory")
        return option == "--rate" || option == "--block" || option == "--instances" || option == "--seconds"
               || option == "--json";

    return false;
}

// Returns the problem, so an empty result means success. Each value is checked before it is
// stored, and a rejected one leaves its field as it was.
std::optional<juce::String> applyOption (CommandLine& line, const juce::String& option, const juce::String& value)
{
    if (option == "--midi")
    {
        line.midi = fileArgument (value);
    }
    else if (option == "--out")
    {
        line.out = fileArgument (value);
    }
    else if (option == "--only")
    {
        line.only = value;
    }
    else if (option == "--json")
    {
        line.json = fileArgument (value);
    }
    else if (option == "--rate")
    {
        const auto rate = parseNumber (value);
        if (! rate || *rate < minSampleRate || *rate > maxSampleRate)
            return "--rate must be a sample rate from 8000 to 384000";
        line.render.sampleRate = *rate;
    }
    else if (option == "--block")
    {
        const auto block = parseNumber (value);
        // Checked while still a double, so that 128.5 is refused instead of being cut to 128 and
        // the cast below is exact.
        if (! block || *block < 1 || *block > maxBlockSize || *block != std::floor (*block))
            return "--block must be a whole number from 1 to 8192";
        line.render.blockSize = (int) *block;
        // Keeps a typed 128 apart from bench's default of 128, which the block size alone cannot
        // show.
        line.blockGiven = true;
    }
    else if (option == "--seconds" || option == "--tail")
    {
        const auto seconds = parseNumber (value);
        // Zero is refused for --seconds but allowed for --tail, where it means no extra time.
        if (! seconds || *seconds < 0.0 || *seconds > maxSeconds || (option == "--seconds" && *seconds == 0.0))
            return option + " must be a number of seconds up to 86400" + (option == "--seconds" ? " (above 0)" : "");
        if (option == "--seconds")
            line.render.seconds = *seconds;
        else
            line.render.tailSeconds = *seconds;
    }
    else if (option == "--warmup")
    {
        const auto seconds = parseNumber (value);
        if (! seconds || *seconds < 0.0 || *seconds > maxWarmupSeconds)
            return "--warmup must be a number of seconds from 0 to 60";
        line.render.warmupSeconds = *seconds;
    }
    else if (option == "--pace")
    {
        const auto factor = parseNumber (value);
        // The lower bound also keeps out 0, which BlockPace takes to mean unpaced.
        if (! factor || *factor < 0.01 || *factor > maxPaceFactor)
            return "--pace must be a multiple of real time from 0.01 to 1000";
        line.render.paceFactor = *factor;
    }
    else if (option == "--neighbour")
    {
        const auto cpu = parseNumber (value);
        // A glibc cpu_set_t, the type CacheThrasher fills, has places for processors 0 to 1023.
        if (! cpu || *cpu < 0 || *cpu > 1023 || *cpu != std::floor (*cpu))
            return "--neighbour must be a processor number from 0 to 1023";
        line.neighbourCpu = (int) *cpu;
    }
    else if (option == "--instances")
    {
        const auto count = parseNumber (value);
        if (! count || *count < 1 || *count > maxInstances || *count != std::floor (*count))
            return "--instances must be a whole number from 1 to 64";
        line.instances = (int) *count;
    }
    else if (option == "--set")
    {
        // Splits at the last '=', so a parameter name may contain one: "A=B=0.5" sets "A=B" to
        // 0.5.
        const auto name = value.upToLastOccurrenceOf ("=", false, false);
        const auto number = parseNumber (value.fromLastOccurrenceOf ("=", false, false));
        // The test for '=' is needed because both JUCE calls return the whole text when it is
        // absent; a bare "0.5" would otherwise pass as a parameter named "0.5" with value 0.5.
        if (! value.containsChar ('=') || name.isEmpty() || ! number || *number < 0.0 || *number > 1.0)
            return "--set takes name=value with a normalised value from 0 to 1, not \"" + value + "\"";
        // Settings keep the order in which they were typed, and a repeated name is kept as a
        // further entry. Whether the plug-in has such a parameter is not checked here.
        line.settings.push_back ({ name, (float) *number });
    }

    return std::nullopt;
}
} // namespace

juce::String usageText()
{
    // The defaults and sizes quoted are plain text and do not follow the code: bench's "--block
    // 128", for instance, has to be kept equal to benchBlockSize by hand.
    return "usage:\n"
           "  vantor-host info <plugin>\n"
           "  vantor-host render <plugin> --midi FILE.mid --out FILE.wav [--rate 48000] [--block 512]\n"
           "                     [--seconds S | --tail 2] [--float] [--warmup 0] [--set name=value ...]\n"
           "                     [--pace FACTOR] [--realtime] [--process-level-unsupported]\n"
           "  vantor-host state <plugin>\n"
           "  vantor-host bench <plugin> [--midi FILE.mid] [--rate 48000] [--block 128] [--seconds S]\n"
           "                    [--tail 2] [--warmup 0] [--set name=value ...] [--json FILE.json] [--only TEXT]\n"
           "                    [--paced [--evict] [--fork]] [--neighbour CPU]\n"
           "  vantor-host idle <plugin> [--rate 48000] [--block 128] [--seconds 5] [--json FILE.json]\n"
           "  vantor-host memory <plugin> [--instances 4] [--rate 48000] [--block 128] [--seconds 10]\n"
           "                     [--json FILE.json]\n"
           "<plugin> is a *.vst3 bundle (VST3) or a *.so module (VST2). --set values are normalised (0 to 1).\n"
           "--warmup is wall time the plug-in gets after preparing, before the first block (none by default).\n"
           "render tells the plug-in it renders offline and runs as fast as it can; --realtime says it plays in\n"
           "real time, --pace hands over the blocks at FACTOR times real time (1: a real-time host's callback),\n"
           "--process-level-unsupported answers a VST2 plug-in's question whether it runs offline with 0 (\"not\n"
           "supported\"), as some hosts do whatever they are doing.\n"
           "bench without --midi measures the instrument idle and with 1, 8, 16, 32 and 50 voices, its five\n"
           "effect sections off and on, and 1, 8 and 50 voices with the five sections as the mod wheel,\n"
           "expression and pitch bend move in every block (\"+ controllers\", reported beside the plain ones),\n"
           "each for --seconds (10) on a fresh instance; --json also writes the\n"
           "results to a file that a later run can be compared against; --only runs just the scenarios whose\n"
           "name contains TEXT (\"idle\", \"50 voices, five\"); each scenario then plays 2 s at real-time pace.\n"
           "--paced plays each scenario wholly at real-time pace, as a host's audio callback calls, from the\n"
           "first block after the warm-up (the one that starts the notes) for --seconds (10), and reports the\n"
           "cost per block, the worst and 99th-percentile block, and the page faults the calling thread takes in\n"
           "the first block and in all later ones; --evict walks a 4 MB buffer between blocks (a cold cache\n"
           "whatever the machine does). Without --block it plays each scenario at 32, 64, 128 and 512 frames a\n"
           "block, each on a fresh instance, and reports the cost per sample at each beside the processor's\n"
           "model; the table of blocks is the 128-frame run's. --fork makes the process fork once half way through\n"
           "each scenario (the child ends at once) and reports the page faults in the blocks from then on.\n"
           "--neighbour runs a thread on processor CPU that keeps writing through a 64 MB buffer for the whole\n"
           "run (pin the bench itself to another one with taskset).\n"
           "idle measures the threads the plug-in adds and their share of one core while the host does not\n"
           "process: --seconds (5) after a second of blocks, then as long after the host released it; first,\n"
           "for comparison, as long while the host goes on processing silence at real-time pace.\n"
           "memory loads --instances (4) instances one after another, each prepared and given a second of\n"
           "blocks, and reports the resident size of the process after each and how much of what each added\n"
           "is allocations (tools/memory-owners splits those into the plug-in's and the host's, by call\n"
           "site); then all of them play a chord every 2 s for --seconds (10) at real-time pace, and it\n"
           "reports what that added.\n";
}

// Expects the arguments without the program's name: the command first, then the plug-in, then the
// options. `error` is written only when nothing is returned.
std::optional<CommandLine> parseCommandLine (const juce::StringArray& args, juce::String& error)
{
    if (args.size() < 2)
    {
        error = args.isEmpty() ? "no command given" : "no plug-in given";
        return std::nullopt;
    }

    CommandLine line;
    line.command = args[0];

    if (line.command != "info" && line.command != "render" && line.command != "state" && line.command != "bench"
        && line.command != "idle" && line.command != "memory")
    {
        error = "unknown command \"" + line.command + "\"";
        return std::nullopt;
    }

    line.plugin = fileArgument (args[1]);
    // Defaults that depend on the command are set before the options are read, so that --realtime
    // and --block can override them. The measuring commands start as real-time hosts with
    // 128-frame blocks; the others start offline.
    line.render.offline = line.command != "bench" && line.command != "idle" && line.command != "memory";
    if (line.command == "bench" || line.command == "idle" || line.command == "memory")
        line.render.blockSize = benchBlockSize;

    for (int i = 2; i < args.size(); ++i)
    {
        const auto& option = args[i];

        if (! commandTakes (line.command, option))
        {
            error = "\"" + option + "\" is not an option of " + line.command;
            return std::nullopt;
        }

        // Flags take no value. The conditional expression yields a reference to the chosen member,
        // so the assignment at its end sets that member.
        if (option == "--float" || option == "--paced" || option == "--evict" || option == "--fork")
        {
            (option == "--float"   ? line.floatSamples
             : option == "--paced" ? line.paced
             : option == "--evict" ? line.evict
                                   : line.fork) = true;
            continue;
        }

        // One assignment serves both flags with opposite values: --realtime sets offline to false,
        // and --process-level-unsupported sets its own member to true.
        if (option == "--realtime" || option == "--process-level-unsupported")
        {
            (option == "--realtime" ? line.render.offline : line.render.processLevelUnsupported) = option != "--realtime";
            continue;
        }

        // Guards the read of the next argument below. That argument is taken as the value whatever
        // it looks like, so "--tail -1" reaches the range check instead of being read as an
        // option.
        if (i + 1 >= args.size())
        {
            error = option + " needs a value";
            return std::nullopt;
        }

        // The increment steps over the value, so the loop goes on with the next option.
        if (auto problem = applyOption (line, option, args[++i]))
        {
            error = *problem;
            return std::nullopt;
        }
    }

    // No command needs testing, since commandTakes lets only bench have these options. With both
    // given, the message names --evict.
    if ((line.evict || line.fork) && ! line.paced)
    {
        error = line.evict ? "--evict needs --paced" : "--fork needs --paced";
        return std::nullopt;
    }
    if (line.paced && line.midi)
    {
        error = "--paced plays the scenarios, not --midi";
        return std::nullopt;
    }

    // Has to come before the comparison below, which dereferences both optionals.
    if (line.command == "render" && (! line.midi || ! line.out))
    {
        error = "render needs --midi and --out";
        return std::nullopt;
    }

    // Catches a link to the MIDI file as well as the same path, before a render could overwrite
    // its own input.
    if (line.command == "render" && isSameFile (*line.midi, *line.out))
    {
        error = "--out names the MIDI input " + line.midi->getFullPathName() + "; choose another file for the render";
        return std::nullopt;
    }

    return line;
}
} // namespace vantor::host
