// Time and memory of reading preset files: an ordinary preset, one at the size cap, and files the
// cap refuses (larger than it, or nested far deeper than a preset) before they are parsed. And the time an
// instance takes to be made (a host's scan, a project's load) and then prepared, over many large user presets.

#include "shell/PluginFactory.h"
#include "shell/PluginStateFile.h"
#include "shell/VantorProcessor.h"
#include "tests/support/AudioThreadCalls.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{
// The files live in a folder of their own, removed when the program ends.
struct BenchFolder
{
    BenchFolder() { path.createDirectory(); }
    ~BenchFolder() { path.deleteRecursively(); }
    const juce::File path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("vantor-preset-bench-" + juce::Uuid().toString(), "", false);
} benchFolder;

const juce::File& folder()
{
    return benchFolder.path;
}

PluginIdentity identity()
{
    return makePluginIdentity ("Vantor", fourCharCode ("Vntr"), "QRX:Vantor");
}

juce::String head()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pluginstate><version file=\"1\"/>"
           + identity().createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

juce::File ordinaryPreset()
{
    const auto file = folder().getChildFile ("ordinary.mrl");
    if (! file.existsAsFile())
    {
        auto tasks = ConstructorTaskList::create();
        VantorProcessor p (identity(), nullptr, PresetFolderSource::none(), *tasks);
        tasks.reset();
        juce::MemoryBlock state;
        p.getStateInformation (state);
        savePluginStateFile (file, state, p.getPluginDescription(), "ordinary");
    }
    return file;
}

// A well-formed preset padded with spaces to the given size.
juce::File paddedPreset (const juce::String& name, juce::int64 size)
{
    const auto file = folder().getChildFile (name);
    if (! file.existsAsFile())
    {
        juce::MemoryBlock bytes;
        ordinaryPreset().loadFileAsData (bytes);
        juce::FileOutputStream out (file);
        out.write (bytes.getData(), bytes.getSize());
        out.writeRepeatedByte (' ', (size_t) (size - (juce::int64) bytes.getSize()));
    }
    return file;
}

juce::File sparseFile (juce::int64 size)
{
    const auto file = folder().getChildFile ("sparse.mrl");
    if (! file.existsAsFile())
    {
        file.replaceWithText (head());
        std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) size);
    }
    return file;
}

juce::File deeplyNested (int depth)
{
    const auto file = folder().getChildFile ("nested.mrl");
    if (! file.existsAsFile())
    {
        juce::MemoryOutputStream text;
        text << head();
        for (int i = 0; i < depth; ++i)
            text << "<a>";
        file.replaceWithText (text.toString());
    }
    return file;
}

void readFile (benchmark::State& state, const juce::File& file)
{
    // Every allocation of the reading thread is counted, JUCE's memory blocks included (nothing is counted
    // in a sanitizer build).
    vantor::test::AudioThreadCallCounts counts;
    for (auto _ : state)
    {
        PluginStateFile record;
        const vantor::test::CountedScope scope (counts, vantor::test::CountedCallers::everyone);
        benchmark::DoNotOptimize (readPluginStateFile (record, file, true));
    }
    const auto allocated = counts.allocatedBytes;
    state.counters["file_bytes"] = (double) file.getSize();
    state.counters["allocated_bytes"] = benchmark::Counter ((double) allocated, benchmark::Counter::kAvgIterations);
}

void BM_ReadOrdinaryPreset (benchmark::State& state)
{
    readFile (state, ordinaryPreset());
}
void BM_ReadPresetAtTheSizeCap (benchmark::State& state)
{
    readFile (state, paddedPreset ("cap.mrl", kMaxPresetFileBytes));
}
void BM_RefuseFileOverTheSizeCap (benchmark::State& state)
{
    readFile (state, sparseFile (300ll << 20));
}
void BM_RefuseDeeplyNestedFile (benchmark::State& state)
{
    readFile (state, deeplyNested (200000));
}

// A user preset folder of `count` presets of `bytes` each (well formed, padded with spaces; 0: ordinary ones).
struct LargeUserPresets final : PresetFolderSource
{
    LargeUserPresets (int count, juce::int64 bytes)
        : root (folder().getChildFile ("user-" + juce::String (count) + "x" + juce::String (bytes)))
    {
        if (root.isDirectory())
            return;
        root.createDirectory();
        const auto one = bytes > 0 ? paddedPreset ("user-" + juce::String (bytes) + ".mrl", bytes) : ordinaryPreset();
        for (int i = 0; i < count; ++i)
            one.copyFileTo (root.getChildFile ("User " + juce::String (i).paddedLeft ('0', 3) + ".mrl"));
    }

    juce::File getFactoryPresetFolder() const override { return {}; }
    juce::Array<juce::File> getUserPresetFolders (int type) const override
    {
        return type == 0 ? juce::Array<juce::File> { root } : juce::Array<juce::File>();
    }

    juce::File root;
};

void makeInstance (benchmark::State& state, bool prepare)
{
    const LargeUserPresets presets ((int) state.range (0), state.range (1));
    for (auto _ : state)
    {
        auto tasks = ConstructorTaskList::create();
        VantorProcessor p (identity(), nullptr, presets, *tasks);
        tasks.reset();
        if (prepare)
            p.prepareToPlay (48000.0, 512);
        benchmark::DoNotOptimize (p.getNumPrograms());
        if (prepare)
            p.releaseResources();
    }
    state.counters["preset_bytes"] = (double) (presets.root.getNumberOfChildFiles (juce::File::findFiles)
                                               * juce::File (presets.root.getChildFile ("User 000.mrl")).getSize());
}

void BM_MakeInstance (benchmark::State& state)
{
    makeInstance (state, false);
}
void BM_MakeAndPrepareInstance (benchmark::State& state)
{
    makeInstance (state, true);
}

// Ordinary user presets, 20 of 3 MB and 200 of 1 MB.
void instancePresetCases (benchmark::internal::Benchmark* b)
{
    b->Args ({ 20, 0 })->Args ({ 20, 3 << 20 })->Args ({ 200, 1 << 20 })->Unit (benchmark::kMillisecond);
}

BENCHMARK (BM_ReadOrdinaryPreset);
BENCHMARK (BM_MakeInstance)->Apply (instancePresetCases);
BENCHMARK (BM_MakeAndPrepareInstance)->Apply (instancePresetCases);
BENCHMARK (BM_ReadPresetAtTheSizeCap)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RefuseFileOverTheSizeCap);
BENCHMARK (BM_RefuseDeeplyNestedFile)->Unit (benchmark::kMillisecond);
} // namespace
