// Damaged and hostile preset files in the user preset folder, met at construction (program 0 loads
// the first file) and by a program change: no crash, an "Invalid data block" status, and an
// instance that keeps its values and keeps working.

#include "shell/PluginFactory.h"
#include "shell/PluginStateFile.h"
#include "shell/VantorProcessor.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>

using vantor::test::TempFolder;

namespace
{
constexpr int kProbeRow = 40;

struct UserFolder final : PresetFolderSource
{
    explicit UserFolder (const juce::File& f) : folder (f) {}
    juce::File getFactoryPresetFolder() const override { return {}; }
    juce::Array<juce::File> getUserPresetFolders (int type) const override
    {
        return type == 0 ? juce::Array<juce::File> { folder } : juce::Array<juce::File>();
    }
    juce::File folder;
};

PluginIdentity vantorIdentity()
{
    return makePluginIdentity ("Vantor", fourCharCode ("Vntr"), "QRX:Vantor");
}

std::unique_ptr<VantorProcessor> makeVantor (const PresetFolderSource& folders)
{
    auto tasks = ConstructorTaskList::create();
    auto p = std::make_unique<VantorProcessor> (vantorIdentity(), nullptr, folders, *tasks);
    tasks.reset();
    return p;
}

juce::MemoryBlock savedStateOf (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// A good preset whose probe row holds the given value.
void writeGoodPreset (const juce::File& file, float probe)
{
    auto source = makeVantor (PresetFolderSource::none());
    source->getInstrument().setParameterValue (kProbeRow, probe);
    ASSERT_TRUE (savePluginStateFile (file, savedStateOf (*source), source->getPluginDescription(),
                                      file.getFileNameWithoutExtension())
                     .ok());
}

juce::String presetHead()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pluginstate><version file=\"1\"/>"
           + vantorIdentity().createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

// The shortest text that kept JUCE's XML parser going round for ever: a processing instruction inside an
// element, followed by text ("??>" is split so that it does not read as a trigraph).
const char* const kEndlessPreset = "<p><?"
                                   "?>n";

// Each case puts one damaged "B.mrl" (or a damaged folder) into the user folder.
struct HostileCase
{
    const char* name;
    void (*make) (const juce::File& folder);
    bool listed = true; // whether the damage is a program at all
};

const HostileCase hostileCases[] = {
    { "nested far deeper than any preset",
      [] (const juce::File& folder)
      {
          // Some 27,000 levels already exhausted the stack of JUCE's recursive parser.
          const int depth = 200000;
          juce::MemoryOutputStream text;
          text << presetHead();
          for (int i = 0; i < depth; ++i)
              text << "<a>";
          for (int i = 0; i < depth; ++i)
              text << "</a>";
          text << "</pluginstate>";
          ASSERT_TRUE (folder.getChildFile ("B.mrl").replaceWithText (text.toString()));
      } },
    { "larger than any preset",
      [] (const juce::File& folder)
      {
          // A valid beginning and a sparse tail: the size alone refuses it, before anything is read.
          const auto file = folder.getChildFile ("B.mrl");
          ASSERT_TRUE (file.replaceWithText (presetHead()));
          std::filesystem::resize_file (file.getFullPathName().toStdString(), 300u << 20);
      } },
    { "truncated",
      [] (const juce::File& folder)
      {
          const auto file = folder.getChildFile ("B.mrl");
          writeGoodPreset (file, 0.75f);
          juce::MemoryBlock bytes;
          ASSERT_TRUE (file.loadFileAsData (bytes));
          ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize() * 2 / 3));
      } },
    { "binary",
      [] (const juce::File& folder)
      {
          juce::Random random (15);
          juce::MemoryBlock bytes (65536);
          for (size_t i = 0; i < bytes.getSize(); ++i)
              bytes[i] = (char) random.nextInt (256);
          ASSERT_TRUE (folder.getChildFile ("B.mrl").replaceWithData (bytes.getData(), bytes.getSize()));
      } },
    { "a document type that names another file",
      [] (const juce::File& folder)
      {
          const auto text = "<?xml version=\"1.0\"?>\n<!DOCTYPE pluginstate SYSTEM \"/etc/passwd\">\n"
                            + presetHead().fromFirstOccurrenceOf ("?>", false, false)
                            + "<state>&x;</state></pluginstate>";
          ASSERT_TRUE (folder.getChildFile ("B.mrl").replaceWithText (text));
      } },
    { "the shortest text that kept the parser going round",
      [] (const juce::File& folder) { ASSERT_TRUE (folder.getChildFile ("B.mrl").replaceWithText (kEndlessPreset)); } },
    { "a processing instruction inside the state",
      [] (const juce::File& folder)
      {
          const auto text = presetHead() + "<state><?x?>5.AAAA</state></pluginstate>";
          ASSERT_TRUE (folder.getChildFile ("B.mrl").replaceWithText (text));
      } },
    // The parser steps past the end of the text after a character reference cut off there.
    { "a character reference cut off at the end", [] (const juce::File& folder)
      { ASSERT_TRUE (folder.getChildFile ("B.mrl").replaceWithText (presetHead() + "<state>&#x")); } },
    { "a folder that is not a file",
      [] (const juce::File& folder) { ASSERT_TRUE (folder.getChildFile ("B.mrl").createDirectory()); }, false },
};

struct HostilePresetFixture : ::testing::Test
{
    TempFolder temp;
    juce::File folder = temp.file ("user");
    UserFolder source { folder };

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }

    // A good preset and a working instance after whatever was refused.
    static void expectWorkingInstance (VantorProcessor& p, float probe)
    {
        EXPECT_EQ (p.getInstrument().getParameterValue (kProbeRow), probe);

        const auto before = savedStateOf (p);
        p.getInstrument().setParameterValue (kProbeRow, 0.125f);
        p.setStateInformation (before.getData(), (int) before.getSize());
        EXPECT_EQ (p.getLastLoadStatus(), 0);
        EXPECT_EQ (p.getInstrument().getParameterValue (kProbeRow), probe);
    }
};
} // namespace

TEST_F (HostilePresetFixture, AtConstructionTheInstanceStartsWithDefaultsAndAClearStatus)
{
    for (const auto& c : hostileCases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (folder.deleteRecursively() && folder.createDirectory());
        c.make (folder);

        auto p = makeVantor (source);
        ASSERT_EQ (p->getNumPrograms(), c.listed ? 1 : 0);
        if (! c.listed)
            continue;

        EXPECT_EQ (p->getLastLoadStatus(), AudioPluginInstanceWithPresets::kInvalidDataBlock);
        EXPECT_EQ (AudioPluginInstanceWithPresets::presetLoadStatusText (p->getLastLoadStatus()), "Invalid data block");
        expectWorkingInstance (*p, p->getInstrument().getParameterValue (kProbeRow));
        EXPECT_EQ (p->getInstrument().getParameterValue (kProbeRow), 0.5f); // the default
    }
}

TEST_F (HostilePresetFixture, ByProgramChangeTheInstanceKeepsThePreviousPreset)
{
    for (const auto& c : hostileCases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (folder.deleteRecursively() && folder.createDirectory());
        writeGoodPreset (folder.getChildFile ("A.mrl"), 0.25f);
        c.make (folder);

        auto p = makeVantor (source);
        ASSERT_EQ (p->getLastLoadStatus(), 0);
        ASSERT_EQ (p->getInstrument().getParameterValue (kProbeRow), 0.25f);
        ASSERT_EQ (p->getNumPrograms(), c.listed ? 2 : 1);
        if (! c.listed)
            continue;

        p->setCurrentProgram (1);
        EXPECT_EQ (p->getLastLoadStatus(), AudioPluginInstanceWithPresets::kInvalidDataBlock);
        expectWorkingInstance (*p, 0.25f);

        p->setCurrentProgram (0);
        EXPECT_EQ (p->getLastLoadStatus(), 0);
        EXPECT_EQ (p->getInstrument().getParameterValue (kProbeRow), 0.25f);
    }
}

TEST_F (HostilePresetFixture, ALinkLoopListsEachRealFileOnce)
{
    writeGoodPreset (folder.getChildFile ("A.mrl"), 0.25f);
    writeGoodPreset (folder.getChildFile ("sub/B.mrl"), 0.75f);
    ASSERT_TRUE (folder.createSymbolicLink (folder.getChildFile ("loop"), true)); // the folder itself
    ASSERT_TRUE (folder.createSymbolicLink (folder.getChildFile ("sub/up"), true)); // back from below
    ASSERT_TRUE (folder.getChildFile ("sub").createSymbolicLink (folder.getChildFile ("again"), true));
    ASSERT_TRUE (folder.getChildFile ("A.mrl").createSymbolicLink (folder.getChildFile ("C.mrl"), true));

    auto p = makeVantor (source);
    ASSERT_EQ (p->getNumPrograms(), 2);
    EXPECT_EQ (p->getPresetDisplayName (0), "A");
    EXPECT_EQ (p->getPresetDisplayName (1), "B");
    EXPECT_EQ (p->getPresetEntries()[1].path, folder.getChildFile ("sub/B.mrl").getFullPathName());

    p->setCurrentProgram (1);
    EXPECT_EQ (p->getInstrument().getParameterValue (kProbeRow), 0.75f);
}

TEST (PresetDocument, MarkupBeyondWhatAPresetHoldsIsRefusedBeforeParsing)
{
    const auto head = presetHead();
    ASSERT_NE (parsePresetDocument (head + "<preset>x</preset></pluginstate>"), nullptr);

    juce::String many = head;
    for (int i = 0; i < kMaxPresetMarkup; ++i)
        many << "<a/>";
    EXPECT_EQ (parsePresetDocument (many + "</pluginstate>"), nullptr);

    // Comments and CDATA are markup too, but are not refused for what they are.
    EXPECT_NE (parsePresetDocument (head + "<!-- note --><preset><![CDATA[x]]></preset></pluginstate>"), nullptr);
    EXPECT_EQ (parsePresetDocument ("<!DOCTYPE x [<!ENTITY a \"b\">]>" + head + "</pluginstate>"), nullptr);
}

// What the parser reads to its end is parsed; what it could not finish, or would read past, is refused first.
TEST (PresetDocument, OnlyMarkupTheParserFinishesIsParsed)
{
    const auto head = presetHead();
    const struct
    {
        const char* what;
        juce::String text;
        bool parsed;
    } cases[] = {
        { "the predefined entities and character references",
          head + "<preset>a &amp; b &lt;&gt;&quot;&apos; &#233;&#xE9;&#x1F3BB;&#1;</preset></pluginstate>", true },
        { "processing instructions before the document element",
          "<?xml version=\"1.0\"?><?other x?>" + head.fromFirstOccurrenceOf ("?>", false, false) + "</pluginstate>",
          true },
        { "a processing instruction inside an element, then text", kEndlessPreset, false },
        { "the same, closed", "<p><?x?>n</p>", false },
        // The parser finds markup after these and carries on; only text after an instruction stops it.
        { "a processing instruction between elements", head + "<?x?><preset>x</preset></pluginstate>", true },
        { "a processing instruction in a comment", head + "<!-- <?x?> --></pluginstate>", true },
        { "a processing instruction, a comment, then text", "<p><?x?><!-- c -->n</p>", false },
        { "text, then a processing instruction and text", "<p>a<?x?> n</p>", false },
        { "a hexadecimal reference cut off at the end", head + "<preset>&#x", false },
        { "a decimal reference cut off at the end", head + "<preset>&#12", false },
        { "a reference cut off in an attribute", head + "<preset a=\"&#x", false },
        { "a reference without digits", head + "<preset>&#;</preset></pluginstate>", false },
        { "a reference beyond the last character", head + "<preset>&#x110000;</preset></pluginstate>", false },
        { "a reference to half a surrogate pair", head + "<preset>&#xD800;</preset></pluginstate>", false },
        { "a reference to character zero", head + "<preset>&#0;</preset></pluginstate>", false },
        { "a reference with too many digits", head + "<preset>&#00000000065;</preset></pluginstate>", false },
        { "a named entity no document declares", head + "<preset>&unknown;</preset></pluginstate>", false },
        { "an ampersand on its own", head + "<preset>a & b</preset></pluginstate>", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (parsePresetDocument (c.text) != nullptr, c.parsed);
    }
}

TEST (PresetDocument, TextThatIsNotUtf8IsRefusedWithoutReadingPastIt)
{
    // A file cut off inside a multi-byte character, and stray bytes that no UTF-8 text holds.
    const auto head = presetHead() + "<preset>";
    for (const char* tail : { "\xF0", "\xE2\x82", "x\xC3", "\xFF\xFE<a/>", "\r\xF0\x9F" })
    {
        const juce::String text = head + juce::String::fromUTF8 (tail, (int) std::strlen (tail));
        const juce::MemoryBlock bytes (text.toRawUTF8(), std::strlen (text.toRawUTF8()));
        const auto fromFile = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
        if (juce::CharPointer_UTF8::isValidString (fromFile.toRawUTF8(), (int) std::strlen (fromFile.toRawUTF8())))
            continue; // the text was mended on the way in: nothing to refuse
        EXPECT_EQ (parsePresetDocument (fromFile), nullptr) << tail;
    }
}
