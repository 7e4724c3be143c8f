// vantor-modules: lists the effect-module catalogue and runs one module over a WAV file, for trying the
// modules by ear.
//
//   vantor-modules list
//   vantor-modules run NAME IN.wav OUT.wav [--set INDEX=VALUE]... [--tempo BPM] [--tail SECONDS]
//
// The input must be at 44100 Hz (mono is played on both sides); the output is a 32-bit float stereo WAV
// that also holds the module's tail. A synced module follows the given tempo (default 120 BPM), with
// tempo division 9 standing for one beat. Denormals are flushed to zero while the module runs.
#include "catalogue/modules/ModuleCatalogue.h"
#include "catalogue/modules/ModuleInstance.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
int usage()
{
    std::cerr << "usage: vantor-modules list\n"
                 "       vantor-modules run NAME IN.wav OUT.wav [--set INDEX=VALUE]... [--tempo BPM] "
                 "[--tail SECONDS]\n";
    return 2;
}

// Walks every catalogue position, so a module without a descriptor in this build still shows its
// number and name. The printed position starts at 1, but the parameter numbers start at 0 because
// they are the INDEX that --set takes.
void listCatalogue()
{
    for (int position = 0; position < moduleCatalogueSize; ++position)
    {
        const EffectModuleDescriptor* d = moduleAt (position);
        std::printf ("%2d  %s%s\n", position + 1, moduleCatalogueName (position),
                     d == nullptr ? "  (not in this build)" : "");
        if (d == nullptr)
            continue;
        for (int i = 0; i < d->parameterCount; ++i)
        {
            const EffectModuleParameter& p = d->parameters[i];
            std::printf ("      %2d  %-10s %d..%d, default %d\n", i, p.name[0] != 0 ? p.name : "(unused)", p.minValue,
                         p.maxValue, p.defaultValue);
        }
    }
}

struct Setting
{
    int index;
    int value;
};

// Splits at the first '=' and lets std::stoi read each half. "3=12" gives index 3 and value 12;
// "3x=12" fails because stoi used only one of the two characters before the '='. On false the
// setting may be half filled, so the caller must drop it.
bool parseSetting (const std::string& text, Setting& setting)
{
    const auto equals = text.find ('=');
    if (equals == std::string::npos)
        return false;
    try
    {
        std::size_t used = 0;
        setting.index = std::stoi (text.substr (0, equals), &used);
        if (used != equals)
            return false;
        const std::string value = text.substr (equals + 1);
        setting.value = std::stoi (value, &used);
        return used == value.size();
    }
    catch (const std::exception&)
    {
        // stoi throws for a half with no number, as in "=5", and for one too large for an int;
        // both count as a bad setting.
        return false;
    }
}

int runModule (int argc, char** argv)
{
    // The program, "run", the module name and two paths make five entries at least; options start
    // at argv[5].
    if (argc < 5)
        return usage();
    const std::string name = argv[2];
    const EffectModuleDescriptor* descriptor = findModule (name);
    if (descriptor == nullptr)
    {
        std::cerr << "no module named \"" << name << "\" in this build (see: vantor-modules list)\n";
        return 1;
    }

    std::vector<Setting> settings;
    double bpm = 120.0;
    double tailSeconds = 4.0;
    for (int a = 5; a < argc; ++a)
    {
        const std::string option = argv[a];
        if (a + 1 >= argc)
            return usage();
        const std::string value = argv[++a];
        if (option == "--set")
        {
            Setting s {};
            if (! parseSetting (value, s))
            {
                std::cerr << "--set needs INDEX=VALUE with integers, not \"" << value << "\"\n";
                return 2;
            }
            settings.push_back (s);
        }
        else if (option == "--tempo" || option == "--tail")
        {
            char* end = nullptr;
            const double number = std::strtod (value.c_str(), &end);
            // The whole text must be one number within the range. "120bpm" fails because end stops
            // at the 'b', and a NaN, which strtod accepts, fails both comparisons.
            const bool valid = end != value.c_str() && *end == 0 && number >= (option == "--tempo" ? 20.0 : 0.0)
                               && number <= (option == "--tempo" ? 400.0 : 120.0);
            if (! valid)
            {
                std::cerr << option << (option == "--tempo" ? " takes 20 to 400 BPM" : " takes 0 to 120 seconds")
                          << ", not \"" << value << "\"\n";
                return 2;
            }
            (option == "--tempo" ? bpm : tailSeconds) = number;
        }
        else
            return usage();
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const juce::File inFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]);
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (inFile));
    if (reader == nullptr)
    {
        std::cerr << "cannot read audio from " << inFile.getFullPathName() << "\n";
        return 1;
    }
    if (reader->sampleRate != 44100.0)
    {
        std::cerr << "the modules run at 44100 Hz; " << inFile.getFullPathName() << " is at " << reader->sampleRate
                  << " Hz\n";
        return 1;
    }
    // An hour is 158,760,000 frames. With the longest tail, 120 seconds or 5,292,000 frames, the
    // sums below still fit in an int.
    if (reader->lengthInSamples > static_cast<juce::int64> (44100) * 60 * 60)
    {
        std::cerr << "the input is longer than an hour\n";
        return 1;
    }

    const auto inputFrames = static_cast<int> (reader->lengthInSamples);
    const int tailFrames = static_cast<int> (tailSeconds * 44100.0);
    // Rounds input plus tail up to whole blocks, because the loop below hands over full blocks
    // only. If a block held 64 frames, 100 frames would give (100 + 63) / 64 = 2 blocks, so 128
    // frames.
    const int frames = (inputFrames + tailFrames + moduleBlockFrames - 1) / moduleBlockFrames * moduleBlockFrames;
    // An empty input with no tail gives 0 frames; the maximum still leaves one block to process.
    // Past the input the buffer keeps the zeros from clear, which is the silence the module's tail
    // sounds into.
    juce::AudioBuffer<float> audio (2, std::max (frames, moduleBlockFrames));
    audio.clear();
    reader->read (&audio, 0, inputFrames, 0, true, true);
    if (reader->numChannels == 1)
        audio.copyFrom (1, 0, audio, 0, 0, inputFrames);

    ModuleInstance instance (*descriptor);
    for (const Setting& s : settings)
        if (instance.set (s.index, s.value) != 0)
        {
            std::cerr << "\"" << name << "\" has no parameter " << s.index << "\n";
            return 2;
        }
    // Frames in one beat: at 120 BPM, 44100 * 60 / 120 = 22050.
    const double samplesPerBeat = 44100.0 * 60.0 / bpm;
    // Settings and tempo are in place before reset and snap, and no audio is processed until both
    // have run.
    instance.driveTempo (0.0, samplesPerBeat);
    instance.reset();
    instance.snap();

    {
        juce::ScopedNoDenormals noDenormals;
        float block[moduleBlockFloats];
        for (int start = 0; start < audio.getNumSamples(); start += moduleBlockFrames)
        {
            for (int n = 0; n < moduleBlockFrames; ++n)
            {
                block[2 * n] = audio.getSample (0, start + n);
                block[2 * n + 1] = audio.getSample (1, start + n);
            }
            // The position is the block's first frame counted from the start of the input, so the
            // beat moves on with the audio.
            instance.driveTempo (static_cast<double> (start), samplesPerBeat);
            instance.process (block);
            for (int n = 0; n < moduleBlockFrames; ++n)
            {
                audio.setSample (0, start + n, block[2 * n]);
                audio.setSample (1, start + n, block[2 * n + 1]);
            }
        }
    }

    const juce::File outFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[4]);
    // The samples go to a temporary file first, so a failed write leaves an existing output file
    // as it was.
    juce::TemporaryFile temporary (outFile);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    if (auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile()); stream->openedOk())
    {
        writer.reset (wav.createWriterFor (stream.get(), 44100.0, 2, 32, {}, 0));
        // Without a writer the unique_ptr keeps the stream and deletes it.
        if (writer != nullptr)
            stream.release(); // the writer owns the stream now
    }
    const bool written = writer != nullptr && writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    // Deleting the writer completes the WAV file and closes its stream, which has to happen before
    // the temporary file replaces the target.
    writer.reset();
    if (! written || ! temporary.overwriteTargetFileWithTemporary())
    {
        std::cerr << "cannot write " << outFile.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // "list" takes no further arguments; with any it falls through to the usage text.
    if (argc >= 2 && std::string (argv[1]) == "list" && argc == 2)
    {
        listCatalogue();
        return 0;
    }
    if (argc >= 2 && std::string (argv[1]) == "run")
        return runModule (argc, argv);
    return usage();
}
