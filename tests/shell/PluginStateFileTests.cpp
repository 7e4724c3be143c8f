/*
 * Follows a processor's state into a preset file on disk and back into another processor, and
 * checks what happens when the file or chunk is wrong. Files are made either by
 * savePluginStateFile or by hand through writeFileWithState, which can produce contents the
 * regular writer would not. Most cases then go through readPluginStateFile for the raw record or
 * loadPresetFile for the effect on a processor. Refused input must leave the parameter values as
 * they were. The last case adds a preset folder and a listener to see what a host is told.
 */
#include "shell/PluginFactory.h"
#include "shell/PluginStateFile.h"
#include "shell/VantorProcessor.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

using vantor::test::TempFolder;

namespace
{
// Builds the processor directly rather than through the factory, which gives the tests its
// concrete type and an empty preset folder source.
std::unique_ptr<VantorProcessor> makeVantor()
{
    auto tasks = ConstructorTaskList::create();
    auto identity = makePluginIdentity ("Vantor", fourCharCode ("Vntr"), "QRX:Vantor");
    auto p = std::make_unique<VantorProcessor> (identity, nullptr, PresetFolderSource::none(), *tasks);
    // Lets go of the list only after the constructor has returned, because deferred tasks run when
    // the last reference goes and need a finished object.
    tasks.reset();
    return p;
}

juce::MemoryBlock stateOf (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// A preset file written by hand, with the given state element.
void writeFileWithState (const juce::File& file, const juce::PluginDescription& d, const juce::String& element,
                         const juce::String& text)
{
    juce::XmlElement root ("pluginstate");
    root.createNewChildElement ("version")->setAttribute ("file", 1);
    // The root element takes ownership of its children, hence the release of the unique_ptr.
    root.addChildElement (d.createXml().release());
    root.createNewChildElement ("preset")->addTextElement ("x");
    // An empty element name leaves the state out altogether, which gives a file that describes its
    // plug-in but carries nothing to load.
    if (element.isNotEmpty())
        root.createNewChildElement (element)->addTextElement (text);
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but goes
    // on.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (root.writeTo (file));
}

// Each test gets a new folder and processor. The folder is declared first because the file path is
// made from it, and it is therefore destroyed last.
struct StateFileFixture : ::testing::Test
{
    TempFolder temp;
    std::unique_ptr<VantorProcessor> vantor = makeVantor();
    juce::File file = temp.file ("presets/012-Strings-Warm-Soft Pad.mrl");
};
} // namespace

TEST_F (StateFileFixture, RoundTripInTheWrittenEncoding)
{
    vantor->getParameters()[40]->setValue (0.375f);
    const auto state = stateOf (*vantor);
    ASSERT_TRUE (savePluginStateFile (file, state, vantor->getPluginDescription(), "Soft Pad").ok());

    const auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "pluginstate");
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "version");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "PLUGIN");
    EXPECT_EQ (xml->getChildElement (2)->getAllSubText(), "Soft Pad");
    // The state text starts with the number of bytes and a dot, the form written by JUCE's
    // MemoryBlock; 364 is the size of the whole chunk.
    EXPECT_TRUE (xml->getChildElement (3)->getAllSubText().startsWith ("364."));
    const auto date = xml->getChildByName ("version")->getStringAttribute ("date"); // %Y-%m-%d-%H-%M
    // Four digits of year, four fields of two digits and four dashes: 4 + 8 + 4 = 16.
    EXPECT_EQ (date.length(), 16);
    EXPECT_EQ (date.removeCharacters ("0123456789"), "----");

    PluginStateFile record;
    ASSERT_TRUE (readPluginStateFile (record, file, true));
    EXPECT_EQ (record.fileVersion, "1");
    EXPECT_EQ (record.state, state);
    EXPECT_TRUE (record.description.isDuplicateOf (vantor->getPluginDescription()));

    auto other = makeVantor();
    EXPECT_TRUE (other->loadPresetFile (file));
    // A new processor holds 0.5 here, so 0.375 can only have come from the file.
    EXPECT_EQ (other->getParameters()[40]->getValue(), 0.375f);
    EXPECT_EQ (other->getProgramName (other->getCurrentProgram()), "Soft Pad");
}

TEST_F (StateFileFixture, StandardBase64StateLoads)
{
    vantor->getParameters()[41]->setValue (0.625f);
    const auto state = stateOf (*vantor);
    // Unlike "state", the "state64" element holds plain Base64 with no byte count in front.
    writeFileWithState (file, vantor->getPluginDescription(), "state64",
                        juce::Base64::toBase64 (state.getData(), state.getSize()));

    auto other = makeVantor();
    EXPECT_TRUE (other->loadPresetFile (file));
    EXPECT_EQ (other->getParameters()[41]->getValue(), 0.625f);
}

TEST_F (StateFileFixture, RecognisesItsOwnFilesWithoutState)
{
    writeFileWithState (file, vantor->getPluginDescription(), "", "");
    // Recognising a file needs only its description, so it succeeds here although reading the same
    // file fails for want of a state.
    EXPECT_TRUE (isPluginStateFileFor (file, vantor->getPluginDescription()));
    PluginStateFile record;
    EXPECT_FALSE (readPluginStateFile (record, file, true));

    auto foreign = makePluginIdentity ("Other", fourCharCode ("Othr"), "");
    EXPECT_FALSE (isPluginStateFileFor (file, foreign));
}

TEST_F (StateFileFixture, RefusesAnotherPluginsFileAndANewerBody)
{
    vantor->getParameters()[40]->setValue (0.25f);
    auto state = stateOf (*vantor);

    auto foreign = makePluginIdentity ("Other", fourCharCode ("Othr"), "");
    // The state itself is valid for the target; only the description names another plug-in, so the
    // refusal must rest on the description.
    ASSERT_TRUE (savePluginStateFile (file, state, foreign, "x").ok());
    auto target = makeVantor();
    EXPECT_FALSE (target->loadPresetFile (file));
    EXPECT_EQ (target->getParameters()[40]->getValue(), 0.5f);

    // A body with a newer version word (offset 8 + 64).
    static_cast<char*> (state.getData())[72] = 4;
    // The description is the plug-in's own this time, which leaves the version, raised from 3 to
    // 4, as the only ground for refusal.
    ASSERT_TRUE (savePluginStateFile (file, state, vantor->getPluginDescription(), "x").ok());
    EXPECT_FALSE (target->loadPresetFile (file));
    EXPECT_EQ (target->getLastLoadStatus(), 2);
    EXPECT_EQ (target->getParameters()[40]->getValue(), 0.5f);
    // A refused load must not leave the preset's name behind either.
    EXPECT_EQ (target->getProgramName (target->getCurrentProgram()), "");
}

// The reader says what it found, and hands over a state and a name only with a file it can apply.
TEST_F (StateFileFixture, ReadingForAPluginReportsWhatItFound)
{
    const auto own = vantor->getPluginDescription();
    const auto foreign = makePluginIdentity ("Other", fourCharCode ("Othr"), "");
    const auto state = stateOf (*vantor);

    const struct
    {
        const char* what;
        std::function<void()> write;
        PresetFileStatus status;
    } cases[] = {
        { "its own file", [&] { ASSERT_TRUE (savePluginStateFile (file, state, own, "x").ok()); },
          PresetFileStatus::ready },
        { "another plug-in's", [&] { ASSERT_TRUE (savePluginStateFile (file, state, foreign, "x").ok()); },
          PresetFileStatus::otherPlugin },
        { "no state", [&] { writeFileWithState (file, own, "", ""); }, PresetFileStatus::unreadable },
        { "an undecodable state", [&] { writeFileWithState (file, own, "state", "4.AB"); }, PresetFileStatus::unreadable },
        { "not XML", [&] { ASSERT_TRUE (file.replaceWithText ("pluginstate")); }, PresetFileStatus::unreadable },
        { "no file", [&] { ASSERT_TRUE (file.deleteFile()); }, PresetFileStatus::unreadable },
    };
    for (const auto& c : cases)
    {
        // All cases share the checks below, so the trace tells which one failed.
        SCOPED_TRACE (c.what);
        c.write();
        const auto read = readPresetFileFor (file, own);
        EXPECT_EQ (read.status, c.status);
        if (c.status == PresetFileStatus::ready)
        {
            EXPECT_EQ (read.state, state);
            // The name comes from the file name, after its last dash, and not from the "x" saved
            // inside the file.
            EXPECT_EQ (read.presetName, "Soft Pad");
        }
        else
        {
            EXPECT_EQ (read.state.getSize(), 0u);
            EXPECT_TRUE (read.presetName.isEmpty());
        }
    }
}

TEST_F (StateFileFixture, HostileOrBrokenFilesFailCleanly)
{
    const auto d = vantor->getPluginDescription();
    // Each text breaks the count-dot-data form in its own way: a count far beyond the data, a
    // negative one, no dot, no count. "4.AB" promises 32 bits but its two characters carry 12. The
    // last count is 2^64 - 1, where any rounding up in 64 bits would wrap round to a small number.
    const char* counted[] = { "99999999999.AAAA",         "-5.AAAA", "1000000.AB", "abc", ".AAAA", "4.AB",
                              "18446744073709551615.AAAA" };
    for (const auto* text : counted)
    {
        writeFileWithState (file, d, "state", text);
        PluginStateFile record;
        EXPECT_FALSE (readPluginStateFile (record, file, true)) << text;
    }

    // 400000 groups of four characters are well-formed Base64 for 1200000 bytes, so the size is
    // the only thing wrong with it.
    writeFileWithState (file, d, "state64", juce::String::repeatedString ("QUFB", 400000)); // over the cap
    PluginStateFile record;
    EXPECT_FALSE (readPluginStateFile (record, file, true));

    // Truncated and missing files.
    ASSERT_TRUE (savePluginStateFile (file, stateOf (*vantor), d, "x").ok());
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // Half of the file has lost the closing root tag, so it is no longer complete XML.
    file.replaceWithData (bytes.getData(), bytes.getSize() / 2);
    EXPECT_FALSE (readPluginStateFile (record, file, true));
    EXPECT_FALSE (vantor->loadPresetFile (file));
    EXPECT_FALSE (readPluginStateFile (record, temp.file ("missing.mrl"), false));
}

TEST_F (StateFileFixture, FailedSaveKeepsTheOldFile)
{
    const auto d = vantor->getPluginDescription();
    ASSERT_TRUE (savePluginStateFile (file, stateOf (*vantor), d, "old").ok());
    // This text includes the preset name "old", so even a completed write of the same state under
    // "new" would show up as a difference.
    const auto before = file.loadFileAsString();

    // The temporary sibling cannot be created: the save fails and the old file stays whole.
    file.getSiblingFile ("." + file.getFileName() + ".saving").createDirectory();
    const auto result = savePluginStateFile (file, stateOf (*vantor), d, "new");
    EXPECT_FALSE (result.ok());
    EXPECT_EQ (result.message, "File access failed");
    EXPECT_EQ (file.loadFileAsString(), before);

    // A folder in the file's place.
    EXPECT_FALSE (savePluginStateFile (temp.file ("presets"), stateOf (*vantor), d, "x").ok());
}

TEST (PresetNameFromFile, FromTheLastDash)
{
    // The path is only taken apart as text; no such file has to exist.
    EXPECT_EQ (presetNameFromFile (juce::File ("/x/012-Strings-Warm-Soft Pad.mrl")), "Soft Pad");
    EXPECT_EQ (presetNameFromFile (juce::File ("/x/Lush Pad.mrl")), "Lush Pad");
}

namespace
{
// What a host hears from the processor: automation messages per parameter, and display updates.
struct HostEar final : juce::AudioProcessorListener
{
    int automation = 0, displayUpdates = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++automation; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++displayUpdates; }
};
} // namespace

TEST_F (StateFileFixture, RestoresAndProgramChangesUpdateTheHostWithoutAutomation)
{
    vantor->getParameters()[40]->setValue (0.375f);
    // The two presets differ in row 40: this one holds 0.375 and the other the default 0.5, so the
    // value tells which one is loaded.
    ASSERT_TRUE (savePluginStateFile (file, stateOf (*vantor), vantor->getPluginDescription(), "Soft Pad").ok());
    ASSERT_TRUE (savePluginStateFile (temp.file ("presets/Other.mrl"), stateOf (*makeVantor()),
                                      vantor->getPluginDescription(), "Other")
                     .ok());

    struct Folder final : PresetFolderSource
    {
        explicit Folder (const juce::File& f) : folder (f) {}
        juce::File getFactoryPresetFolder() const override { return {}; }
        juce::Array<juce::File> getUserPresetFolders (int type) const override
        {
            // Offers the folder for one type only, so that its two files are not listed again
            // under other types.
            return type == 0 ? juce::Array<juce::File> { folder } : juce::Array<juce::File>();
        }
        juce::File folder;
    } folder { temp.file ("presets") };

    auto tasks = ConstructorTaskList::create();
    VantorProcessor p (makePluginIdentity ("Vantor", fourCharCode ("Vntr"), "QRX:Vantor"), nullptr, folder, *tasks);
    tasks.reset();
    ASSERT_EQ (p.getNumPrograms(), 2);

    HostEar ear;
    // Registered after construction, so the counts start with the first restore below.
    p.addListener (&ear);

    // Two restores and two program changes: the values change, the host hears no automation.
    const auto chunk = stateOf (*vantor);
    // The second round repeats the first with programs already loaded, so a message sent only on a
    // later change would be caught too.
    for (int round = 0; round < 2; ++round)
    {
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (p.getParameters()[40]->getValue(), 0.375f);
        p.setCurrentProgram (1);
        EXPECT_EQ (p.getParameters()[40]->getValue(), 0.5f);
        p.setCurrentProgram (0);
    }
    // The user preset keeps its listed name as the current program.
    EXPECT_EQ (p.getProgramName (p.getCurrentProgram()), "User - Soft Pad");
    EXPECT_EQ (ear.automation, 0);
    // Two rounds of three calls make six updates at least; a single call may send more than one.
    EXPECT_GE (ear.displayUpdates, 6);

    // A refused chunk changes nothing, so there is nothing to show.
    const int updates = ear.displayUpdates;
    // 20 bytes end inside the name field, well before the version and the values.
    p.setStateInformation (chunk.getData(), 20);
    EXPECT_FALSE (p.lastStateRestoreSucceeded());
    EXPECT_EQ (ear.displayUpdates, updates);

    // A change made through the parameter is still automation.
    p.getParameters()[40]->setValueNotifyingHost (0.5f);
    // The count stayed at 0 through all the restores above, so this 1 comes from the single call
    // and also shows that the listener does hear automation.
    EXPECT_EQ (ear.automation, 1);
    // The listener is declared after the processor and is destroyed before it, so it must be
    // removed while both exist.
    p.removeListener (&ear);
}
