#include "shell/AudioPluginInstanceWithPresets.h"
#include "shell/PluginFactory.h"
#include "shell/PluginIdentity.h"
#include "shell/PluginStateFile.h"
#include "shell/VantorProcessor.h"
#include "runtime/Trackable.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>
#include <set>

using vantor::test::TempFolder;

namespace
{
// Preset folders below a temporary folder: factory/ and user<type>/.
struct FolderSource final : PresetFolderSource
{
    explicit FolderSource (const juce::File& r) : root (r) {}
    juce::File getFactoryPresetFolder() const override { return root.getChildFile ("factory"); }
    juce::Array<juce::File> getUserPresetFolders (int type) const override
    {
        auto f = root.getChildFile ("user" + juce::String (type));
        return f.isDirectory() ? juce::Array<juce::File> { f } : juce::Array<juce::File>();
    }
    juce::File root;
};

// A processor whose body is one float; counts loads and runs on a settable clock.
class CountingProcessor final : public AudioPluginInstanceWithPresets
{
public:
    CountingProcessor (const PresetFolderSource& folders, ConstructorTaskList& tasks)
        : AudioPluginInstanceWithPresets (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo()),
                                          folders, tasks)
    {
    }

    float value = 0.0f;
    int loads = 0;
    juce::int64 clock = 1000;

    void savePatchToMemory (juce::MemoryBlock& d) override { d.replaceAll (&value, sizeof (value)); }
    int loadPatchFromMemory (const void* data, std::size_t size) override
    {
        ++loads;
        if (size != sizeof (value))
            return 1;
        std::memcpy (&value, data, sizeof (value));
        return 0;
    }

    void fillInPluginDescription (juce::PluginDescription& d) const override
    {
        d = makePluginIdentity ("Counting", fourCharCode ("Cntg"), "");
    }

    const juce::String getName() const override { return "Counting"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

protected:
    juce::int64 nowMillis() const override { return clock; }
};

juce::MemoryBlock chunkFor (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Writes a preset file for the processor holding `value`.
void writePreset (CountingProcessor& p, const juce::File& file, float value)
{
    const auto old = p.value;
    p.value = value;
    ASSERT_TRUE (
        savePluginStateFile (file, chunkFor (p), p.getPluginDescription(), file.getFileNameWithoutExtension()).ok());
    p.value = old;
}

struct PresetFixture : ::testing::Test
{
    TempFolder temp;
    FolderSource folders { temp.path() };

    std::unique_ptr<CountingProcessor> make()
    {
        auto tasks = ConstructorTaskList::create();
        auto p = std::make_unique<CountingProcessor> (folders, *tasks);
        tasks.reset();
        return p;
    }

    // Factory folder names are unique per fixture, so the process-wide cache never hides a file.
    juce::File factory (const juce::String& name)
    {
        return folders.getFactoryPresetFolder().getChildFile (name + ".mrl");
    }
    juce::File user (int type, const juce::String& name)
    {
        return temp.file ("user" + juce::String (type)).getChildFile (name + ".mrl");
    }

    void makePresets (std::initializer_list<std::pair<juce::File, float>> files)
    {
        auto writer = make();
        for (const auto& [file, value] : files)
            writePreset (*writer, file, value);
    }
};

// The files of some folders that were opened, by name, as the kernel reports each open (the folders' own
// listings are not counted).
class FileOpens
{
public:
    explicit FileOpens (std::initializer_list<juce::File> folders) : fd (inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const auto& folder : folders)
            inotify_add_watch (fd, folder.getFullPathName().toRawUTF8(), IN_OPEN);
    }
    ~FileOpens() { close (fd); }

    FileOpens (const FileOpens&) = delete;
    FileOpens& operator= (const FileOpens&) = delete;

    bool watching() const noexcept { return fd >= 0; }

    // The names of the files opened since the last call.
    std::set<juce::String> take()
    {
        std::set<juce::String> names;
        alignas (inotify_event) char buffer[4096];
        for (ssize_t length; (length = read (fd, buffer, sizeof (buffer))) > 0;)
            for (ssize_t at = 0; at < length;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (buffer + at);
                if ((event->mask & IN_ISDIR) == 0 && event->len > 0)
                    names.insert (juce::String::fromUTF8 (event->name));
                at += (ssize_t) (sizeof (inotify_event) + event->len);
            }
        return names;
    }

private:
    int fd;
};
} // namespace

TEST (PresetNames, SplitIntoThreeParts)
{
    struct Case
    {
        const char* name;
        const char* first;
        const char* second;
        const char* last;
    };
    const Case cases[] = {
        { "012-Strings-Warm-Soft Pad", "Strings", "Warm", "Soft Pad" },
        { "003-Lush", "", "", "Lush" },
        { "Lush Pad", "", "", "Lush Pad" },
        { "12", "", "", "12" },
        { "12-A-B", "", "A", "B" },
        { "01--A--B-C", "A", "B", "C" },
        { "x1-A-B", "", "", "x1-A-B" },
        { "", "", "", "" },
        { "---", "", "", "---" },
        { "1-2-3-4-5", "3", "4", "5" },
    };
    for (const auto& c : cases)
    {
        const auto parts = splitPresetName (c.name);
        EXPECT_EQ (parts.first, c.first) << c.name;
        EXPECT_EQ (parts.second, c.second) << c.name;
        EXPECT_EQ (parts.last, c.last) << c.name;
    }
}

TEST_F (PresetFixture, ProgramListOrderNamesAndSkippedFiles)
{
    makePresets ({ { factory ("002-Strings-Warm-B"), 2 },
                   { factory ("001-A"), 1 },
                   { factory ("._003-Hidden"), 3 },
                   { factory ("sub/004-Brass-Bright-D"), 4 },
                   { user (2, "Zeta"), 6 },
                   { user (0, "My Sound"), 5 } });
    folders.getFactoryPresetFolder().getChildFile ("notes.txt").replaceWithText ("not a preset");

    auto p = make();
    ASSERT_EQ (p->getNumPrograms(), 5);
    // Programs go by their presets' own names; the group words are the preset menus' folders.
    const char* names[] = { "A", "B", "D", "User - My Sound", "User - Zeta" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (p->getProgramName (i), names[i]) << i;

    EXPECT_EQ (p->getPresetGroup (1), "Strings");
    EXPECT_EQ (p->getPresetSubgroup (3), "User");
    EXPECT_EQ (p->getPresetDisplayName (2), "D");
    EXPECT_EQ (p->getPresetGroup (9), "");
    EXPECT_EQ (p->getProgramName (-1), "");

    // The editor's preset bar reads the same parts through the grouped-list interface.
    const GroupedPresetList& grouped = *p;
    EXPECT_EQ (grouped.getPresetGroupName (1), "Strings");
    EXPECT_EQ (grouped.getPresetSubgroupName (1), "Warm");
    EXPECT_EQ (grouped.getPresetDisplayName (1), "B");
    EXPECT_TRUE (p->presetFileExists (0));
    EXPECT_FALSE (p->presetFileExists (5));
    EXPECT_TRUE (p->getPresetImagePath (1).endsWith ("[Selectors]/B.png"));

    // The constructor task selected program 0: its file was loaded and names the current program.
    EXPECT_EQ (p->value, 1.0f);
    EXPECT_EQ (p->loads, 1);
}

TEST_F (PresetFixture, NoImagePathWithoutAFactoryFolder)
{
    struct UserOnly final : PresetFolderSource
    {
        explicit UserOnly (const juce::File& f) : folder (f) {}
        juce::File getFactoryPresetFolder() const override { return {}; } // none found
        juce::Array<juce::File> getUserPresetFolders (int type) const override
        {
            return type == 0 ? juce::Array<juce::File> { folder } : juce::Array<juce::File>();
        }
        juce::File folder;
    } userOnly { temp.file ("user0") };

    makePresets ({ { user (0, "My Sound"), 5 } });
    auto tasks = ConstructorTaskList::create();
    CountingProcessor p (userOnly, *tasks);
    tasks.reset();

    ASSERT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getPresetImagePath (0), "");
}

TEST_F (PresetFixture, NoPresetsMeansNoPrograms)
{
    auto p = make();
    EXPECT_EQ (p->getNumPrograms(), 0);
    p->setCurrentProgram (0);
    EXPECT_EQ (p->loads, 0);
}

TEST_F (PresetFixture, SelectingAProgramLoadsItAndNamesItAfterTheFile)
{
    makePresets ({ { factory ("001-A"), 1 }, { factory ("012-Strings-Warm-Soft Pad"), 7 } });
    auto p = make();
    p->setCurrentProgram (1);
    EXPECT_EQ (p->getCurrentProgram(), 1);
    EXPECT_EQ (p->value, 7.0f);
    EXPECT_EQ (p->getProgramName (1), "Soft Pad");

    p->setCurrentProgram (5); // out of range: ignored
    EXPECT_EQ (p->getCurrentProgram(), 1);
}

// A host lists the programs once and asks for the current one's name at any time: both must be the
// same name, whichever program is current, and loading it does not rename it.
TEST_F (PresetFixture, EveryProgramHasOneNameInTheListAndAsTheCurrentProgram)
{
    makePresets ({ { factory ("000-Orchestra-Ensemble-Grand Ensemble"), 1 },
                   { factory ("006-Strings-Chamber-Quartet"), 2 },
                   { factory ("007-Lush"), 3 },
                   { user (0, "My-Sound"), 4 },
                   { user (1, "Plain"), 5 } });
    auto p = make();
    ASSERT_EQ (p->getNumPrograms(), 5);

    juce::StringArray listed;
    for (int i = 0; i < p->getNumPrograms(); ++i)
        listed.add (p->getProgramName (i));
    EXPECT_EQ (listed, juce::StringArray ({ "Grand Ensemble", "Quartet", "Lush", "User - My-Sound", "User - Plain" }));

    for (int i : { 1, 2, 3, 4, 0 })
    {
        p->setCurrentProgram (i);
        ASSERT_EQ (p->getCurrentProgram(), i);
        for (int j = 0; j < p->getNumPrograms(); ++j)
            EXPECT_EQ (p->getProgramName (j), listed[j]) << "program " << j << " while " << i << " is current";
    }
}

TEST_F (PresetFixture, ReselectRule)
{
    makePresets ({ { factory ("001-A"), 1 } });
    auto p = make(); // the constructor task is the first re-select of program 0
    ASSERT_EQ (p->loads, 1);

    p->clock += 50;
    p->setCurrentProgram (0); // within 50 ms: ignored
    EXPECT_EQ (p->loads, 1);

    p->clock += 1;
    p->setCurrentProgram (0);
    EXPECT_EQ (p->loads, 2);
}

TEST_F (PresetFixture, StateChunkCarriesTheProgramAndRestoresPerWrapper)
{
    makePresets ({ { factory ("001-A"), 1 }, { factory ("002-B"), 2 } });
    auto source = make();
    source->setCurrentProgram (1);
    source->value = 0.5f;
    const auto chunk = chunkFor (*source);
    ASSERT_EQ (chunk.getSize(), 12u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (static_cast<const char*> (chunk.getData()) + 4), 1u);

    struct Case
    {
        juce::AudioProcessor::WrapperType wrapper;
        int expectedProgram;
    };
    for (auto c :
         { Case { juce::AudioProcessor::wrapperType_VST3, 1 }, Case { juce::AudioProcessor::wrapperType_VST, 0 } })
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.wrapper);
        auto restored = make();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        const int loadsBefore = restored->loads;
        restored->setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (restored->getCurrentProgram(), c.expectedProgram);
        EXPECT_EQ (restored->value, 0.5f);
        EXPECT_EQ (restored->loads, loadsBefore + 1); // the body only; the program's file is not loaded
    }
}

TEST_F (PresetFixture, ChunkProgramIndexOutsideTheListIsRejected)
{
    makePresets ({ { factory ("001-A"), 1 } });
    auto p = make();
    auto chunk = chunkFor (*p);
    for (juce::uint32 hostile : { 0xffffffffu, 1u, 0x7fffffffu })
    {
        const auto le = juce::ByteOrder::swapIfBigEndian (hostile);
        std::memcpy (static_cast<char*> (chunk.getData()) + 4, &le, 4);
        p->setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (p->getCurrentProgram(), 0);
        EXPECT_EQ (p->getProgramName (0), "A");
    }
}

// A state is taken whole or not at all: a body the processor refuses takes the chunk's program index along.
TEST_F (PresetFixture, RefusedChunkKeepsTheCurrentProgram)
{
    makePresets ({ { factory ("001-A"), 1 }, { factory ("002-B"), 2 }, { factory ("003-C"), 3 } });
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    auto p = make();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    p->setCurrentProgram (1);
    const auto before = chunkFor (*p);

    auto refused = before;
    const auto program = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 2);
    refused.copyFrom (&program, 4, 4);
    refused.append ("x", 1); // a body of the wrong size
    p->setStateInformation (refused.getData(), (int) refused.getSize());
    EXPECT_FALSE (p->lastStateRestoreSucceeded());
    EXPECT_EQ (p->getCurrentProgram(), 1);
    EXPECT_TRUE (chunkFor (*p) == before);

    refused.setSize (refused.getSize() - 1); // the same chunk, whole: taken with its program
    p->setStateInformation (refused.getData(), (int) refused.getSize());
    EXPECT_TRUE (p->lastStateRestoreSucceeded());
    EXPECT_EQ (p->getCurrentProgram(), 2);
}

// A preset file the instance refuses (not a preset, or one of another plug-in) leaves the current program, its
// shown name and the values as they were.
TEST_F (PresetFixture, RefusedPresetKeepsTheCurrentProgramAndItsName)
{
    makePresets ({ { factory ("001-A"), 1 }, { factory ("002-B"), 2 } });
    ASSERT_TRUE (user (0, "Broken").getParentDirectory().createDirectory());
    ASSERT_TRUE (user (0, "Broken").replaceWithText ("<p><?x?>n</p>"));
    ASSERT_TRUE (user (0, "Other").replaceWithText ("<pluginstate><version file=\"1\"/></pluginstate>"));
    auto p = make();
    p->setCurrentProgram (1);
    p->setCurrentPresetName ("Renamed");
    const auto value = p->value;

    for (int refused : { 2, 3, 2 })
    {
        p->setCurrentProgram (refused);
        EXPECT_EQ (p->getLastLoadStatus(), AudioPluginInstanceWithPresets::kInvalidDataBlock);
        EXPECT_EQ (p->getCurrentProgram(), 1) << "program " << refused;
        EXPECT_EQ (p->getProgramName (1), "Renamed");
        EXPECT_EQ (p->value, value);
    }

    p->setCurrentProgram (0);
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (p->value, 1.0f);
}

TEST_F (PresetFixture, RescanKeepsOrFindsTheCurrentProgram)
{
    makePresets ({ { factory ("001-A"), 1 }, { user (0, "B"), 2 } });
    auto p = make();
    p->setCurrentProgram (1);

    // Same count, different contents: the current index stays.
    user (0, "B").moveFileTo (user (0, "C"));
    p->rescanPresets();
    EXPECT_EQ (p->getCurrentProgram(), 1);

    // A new file before it: the current entry is found again by name.
    makePresets ({ { user (0, "A0"), 3 } });
    p->rescanPresets();
    EXPECT_EQ (p->getNumPrograms(), 3);
    EXPECT_EQ (p->getCurrentProgram(), 2);
    EXPECT_EQ (p->getPresetDisplayName (2), "C");
}

// A preset saved or gone moves the programs after it; the current program stays with its own file, and a
// program chosen by index afterwards is the preset the new list shows there.
TEST_F (PresetFixture, RescanKeepsTheCurrentProgramOnItsFile)
{
    struct Case
    {
        const char* what;
        const char* current; // user preset chosen before the change
        const char* added; // user preset written before the rescan (empty: none)
        const char* removed; // user preset deleted before the rescan (empty: none)
        int expectedIndex; // the current program after it
    };
    const Case cases[] = {
        { "saved after the current one", "B", "C", "", 2 },
        { "saved before the current one", "B", "A0", "", 3 },
        { "deleted before the current one", "B", "", "A", 1 },
        { "deleted after the current one", "A", "", "B", 1 },
        { "one saved and one deleted before it", "B", "A1", "A", 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (temp.file ("user0").deleteRecursively());
        makePresets ({ { factory ("001-F"), 1 }, { user (0, "A"), 2 }, { user (0, "B"), 3 } });
        auto p = make();
        p->setCurrentProgram (juce::String (c.current) == "A" ? 1 : 2);
        const auto value = p->value;
        const auto revision = p->getProgramListRevision();

        if (*c.added != 0)
            makePresets ({ { user (0, c.added), 4 } });
        if (*c.removed != 0)
        {
            ASSERT_TRUE (user (0, c.removed).deleteFile());
        }
        p->rescanPresets();

        EXPECT_EQ (p->getCurrentProgram(), c.expectedIndex);
        EXPECT_EQ (p->getProgramName (c.expectedIndex), juce::String ("User - ") + c.current);
        EXPECT_EQ (p->value, value) << "a rescan loads nothing";
        EXPECT_GT (p->getProgramListRevision(), revision) << "the host hears of the new list";

        // Every program chosen by its new index is the preset listed there.
        for (int i = 0; i < p->getNumPrograms(); ++i)
        {
            p->setCurrentProgram (i);
            const auto name = p->getPresetDisplayName (i);
            const float expected = name == "F" ? 1.0f : name == "A" ? 2.0f : name == "B" ? 3.0f : 4.0f;
            EXPECT_EQ (p->value, expected) << "program " << i << " (" << name << ")";
        }
    }
}

// The program list comes from the files' names: making an instance opens no preset but the first program's, which
// it chooses, and a program's file is read when the program is chosen, as the file is then. A file changed, removed
// or spoiled after the list was made gives what it holds at the choice, or a refusal that changes nothing.
TEST_F (PresetFixture, AProgramsFileIsReadWhenTheProgramIsChosen)
{
    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> change; // to program 1's file after the list was made
        int status; // the load status at the choice
        int program; // the current program after it
        float value;
    };
    const Case cases[] = {
        { "as listed", [] (const juce::File&) {}, 0, 1, 2.0f },
        { "saved over with another sound",
          [this] (const juce::File& file)
          {
              auto writer = make();
              writePreset (*writer, file, 5.0f);
          },
          0, 1, 5.0f },
        { "removed", [] (const juce::File& file) { ASSERT_TRUE (file.deleteFile()); },
          AudioPluginInstanceWithPresets::kInvalidDataBlock, 0, 1.0f },
        { "spoiled", [] (const juce::File& file) { ASSERT_TRUE (file.replaceWithText ("<pluginstate><")); },
          AudioPluginInstanceWithPresets::kInvalidDataBlock, 0, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (temp.file ("user0").deleteRecursively());
        makePresets ({ { factory ("001-Read-First"), 1 }, { user (0, "Second"), 2 }, { user (0, "Third"), 3 } });

        FileOpens opens { folders.getFactoryPresetFolder(), temp.file ("user0") };
        ASSERT_TRUE (opens.watching());
        auto p = make();
        ASSERT_EQ (p->getNumPrograms(), 3);
        EXPECT_EQ (p->getProgramName (1), "User - Second");
        EXPECT_EQ (opens.take(), std::set<juce::String> { "001-Read-First.mrl" }) << "only the chosen program is read";

        c.change (user (0, "Second"));
        opens.take();
        p->setCurrentProgram (1);
        if (user (0, "Second").existsAsFile())
        {
            EXPECT_EQ (opens.take(), std::set<juce::String> { "Second.mrl" });
        }
        EXPECT_EQ (p->getLastLoadStatus(), c.status);
        EXPECT_EQ (p->getCurrentProgram(), c.program);
        EXPECT_EQ (p->value, c.value);
        EXPECT_EQ (p->getProgramName (1), "User - Second") << "the list stays as it was made";
    }
}

// A rescan that finds the same files tells nothing; a new name for the current program is a change of the list.
TEST_F (PresetFixture, ProgramListRevisionGrowsOnlyWithAChangedList)
{
    makePresets ({ { factory ("001-R"), 1 }, { user (0, "A"), 2 } });
    auto p = make();
    const auto revision = p->getProgramListRevision();
    p->rescanPresets();
    EXPECT_EQ (p->getProgramListRevision(), revision);
    p->setCurrentPresetName ("Renamed");
    EXPECT_GT (p->getProgramListRevision(), revision);
}

TEST_F (PresetFixture, PresetsChangedSignalCarriesTheIdentity)
{
    makePresets ({ { factory ("001-A"), 1 } });
    auto p = make();

    std::vector<juce::String> seen;
    Trackable receiver;
    AudioPluginInstanceWithPresets::presetsChangedSignal().connect (
        [&] (const PluginIdentity& id) { seen.push_back (id.name); }, &receiver);

    p->setCurrentPresetName ("Other"); // differs from the program's name
    p->setCurrentPresetName ("Other"); // the same again: nothing
    makePresets ({ { factory ("002-B"), 2 }, { user (1, "U"), 3 } });
    p->rescanPresets(); // the count changed
    EXPECT_EQ (seen, (std::vector<juce::String> { "Counting", "Counting" }));
}

TEST (PresetLoadStatusText, TableOfTexts)
{
    const char* texts[] = {
        "Valid",           "Invalid data block", "File was saved with a newer version of the plugin",
        "Version Unknown", "Param Mismatch",     "Not ready"
    };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (AudioPluginInstanceWithPresets::presetLoadStatusText (i), texts[i]);
    EXPECT_EQ (AudioPluginInstanceWithPresets::presetLoadStatusText (6), "");
    EXPECT_EQ (AudioPluginInstanceWithPresets::presetLoadStatusText (-1), "");
}
