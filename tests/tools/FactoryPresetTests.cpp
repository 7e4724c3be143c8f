// The factory preset set as data and as the files the build lays into the bundle: the set covers the
// instrument, each preset is a state the instrument keeps as it is, and the shipped files are exactly
// what the plug-in's own preset writer makes of the set today, where the preset list looks for them.

#include "shell/PluginFactory.h"
#include "shell/PluginStateFile.h"
#include "shell/PresetEntry.h"
#include "shell/ProductPresetFolders.h"
#include "locations/ContentLocations.h"
#include "tests/support/TempFolder.h"
#include "tools/factory-presets/FactoryPresetWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using vantor::test::TempFolder;

namespace
{
juce::String textOf (std::string_view text)
{
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

// The value a preset gives a parameter: its own setting, or nothing (the default).
std::optional<float> settingOf (const FactoryPreset& preset, std::string_view parameter)
{
    for (const auto& setting : preset.settings)
        if (setting.parameter == parameter)
            return setting.value;
    return std::nullopt;
}

// Whether a switch parameter (default `byDefault`) is on under a preset.
bool isOn (const FactoryPreset& preset, std::string_view parameter, bool byDefault)
{
    const auto value = settingOf (preset, parameter);
    return value ? *value > 0.5f : byDefault;
}

juce::MemoryBlock stateOf (const FactoryPreset& preset)
{
    juce::String error;
    auto state = FactoryPresetWriter::stateOf (preset, error);
    EXPECT_TRUE (state.has_value()) << error;
    return state.value_or (juce::MemoryBlock());
}

// The state chunk without its magic and program number: the patch body.
juce::MemoryBlock bodyOf (const juce::MemoryBlock& state)
{
    return state.getSize() > 8 ? juce::MemoryBlock (static_cast<const char*> (state.getData()) + 8, state.getSize() - 8)
                               : juce::MemoryBlock();
}

const juce::File shippedFolder { VANTOR_FACTORY_PRESET_FOLDER };
} // namespace

TEST (FactoryPresetSet, NamesOrderAndGroupEveryPresetOnce)
{
    const auto presets = factoryPresets();
    ASSERT_GE (presets.size(), 16u);

    std::set<juce::String> displayNames;
    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto name = textOf (presets[i].fileName);
        SCOPED_TRACE (name.toStdString());
        // "NNN-Group-Subgroup-Name", numbered in list order, every part given.
        juce::StringArray pieces;
        pieces.addTokens (name, "-", {});
        ASSERT_EQ (pieces.size(), 4);
        EXPECT_EQ (pieces[0], juce::String (i).paddedLeft ('0', 3));
        for (const auto& piece : pieces)
            EXPECT_TRUE (piece.isNotEmpty() && piece == piece.trim());
        EXPECT_FALSE (name.containsAnyOf ("/\\:*?\"<>|"));

        const auto parts = splitPresetName (name);
        EXPECT_EQ (parts.first, pieces[1]);
        EXPECT_EQ (parts.second, pieces[2]);
        // The preset's own name is its program name: a VST2 host shows all of it, and no two look alike.
        EXPECT_LE (parts.last.length(), kVst2ProgramNameLength) << "a VST2 host cuts the name short";
        EXPECT_TRUE (displayNames.insert (parts.last).second) << "display name used twice";
    }
}

TEST (FactoryPresetSet, PlaysBothModelsBothKeyboardModesEverySectionAndEveryEffect)
{
    const auto presets = factoryPresets();
    const auto count = [&] (auto&& predicate)
    { return std::count_if (presets.begin(), presets.end(), [&] (const FactoryPreset& p) { return predicate (p); }); };

    EXPECT_GE (count ([] (auto& p) { return isOn (p, "Ensemble", true); }), 4);
    EXPECT_GE (count ([] (auto& p) { return ! isOn (p, "Ensemble", true); }), 4);
    EXPECT_GE (count ([] (auto& p) { return ! isOn (p, "Split/Dual", false); }), 3) << "Split";
    EXPECT_GE (count ([] (auto& p) { return isOn (p, "Split/Dual", false); }), 3) << "Dual";

    for (const auto* section : { "Viola", "Violin", "Trumpet", "Horn", "Contra Bass", "Cello" })
    {
        SCOPED_TRACE (section);
        const std::string name (section);
        EXPECT_GE (count ([&] (auto& p) { return isOn (p, name, true); }), 4);
        EXPECT_GE (count ([&] (auto& p) { return ! isOn (p, name, true); }), 2);
        // Each section is also given its own place, level or octave somewhere.
        EXPECT_GE (count (
                       [&] (auto& p) {
                           return settingOf (p, name + " Pan") || settingOf (p, name + " Vol")
                                  || settingOf (p, name + " Octave");
                       }),
                   1);
    }

    for (const auto* effect : { "Chorus", "Tinctor", "EQ", "Delay", "Spring Reverb" })
    {
        SCOPED_TRACE (effect);
        EXPECT_GE (count ([&] (auto& p) { return isOn (p, effect, false); }), 3);
    }
}

TEST (FactoryPresetSet, TheFirstIsTheDefaultSoundAndEveryOtherDiffersFromIt)
{
    const auto presets = factoryPresets();

    // A fresh instance's own state with the Level the first preset plays at (a little under the model patch's
    // own), once loaded back (a load puts the stepped rows on their steps).
    juce::MemoryBlock defaults;
    auto instance = FactoryPresetWriter::freshInstance();
    const auto level = settingOf (presets[0], "Level");
    ASSERT_TRUE (level.has_value()) << "the default sound sets its Level";
    for (auto* parameter : instance->getParameters())
        if (parameter->getName (64) == "Level")
            parameter->setValueNotifyingHost (*level);
    instance->getStateInformation (defaults);
    instance->setStateInformation (defaults.getData(), (int) defaults.getSize());
    instance->getStateInformation (defaults);
    EXPECT_TRUE (stateOf (presets[0]) == defaults);

    std::set<juce::String> bodies { bodyOf (defaults).toBase64Encoding() };
    for (size_t i = 1; i < presets.size(); ++i)
        EXPECT_TRUE (bodies.insert (bodyOf (stateOf (presets[i])).toBase64Encoding()).second)
            << textOf (presets[i].fileName) << " holds the same values as an earlier preset";
}

TEST (FactoryPresetWriter, RefusesASettingTheInstrumentCannotTake)
{
    struct Case
    {
        const char* name;
        std::vector<FactoryPresetSetting> settings;
        const char* error;
    };
    const Case cases[] {
        { "unknown parameter", { { "Chorus Speed", 0.5f } }, "no parameter \"Chorus Speed\"" },
        { "parameter twice", { { "Chorus", 1.0f }, { "Chorus", 0.0f } }, "\"Chorus\" is set twice" },
        { "above 1", { { "Level", 1.5f } }, "outside 0 to 1" },
        { "below 0", { { "Level", -0.1f } }, "outside 0 to 1" },
        { "not a number", { { "Level", std::nanf ("") } }, "outside 0 to 1" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const FactoryPreset preset { "900-Test-Case-Bad", c.settings };
        juce::String error;
        EXPECT_FALSE (FactoryPresetWriter::stateOf (preset, error).has_value());
        EXPECT_TRUE (error.startsWith ("900-Test-Case-Bad: ")) << error;
        EXPECT_TRUE (error.contains (c.error)) << error;

        TempFolder folder;
        EXPECT_FALSE (FactoryPresetWriter::write (preset, folder.path()).ok());
        EXPECT_EQ (folder.path().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}

// The files in the bundle are what the writer makes of the table today (only the save date may differ),
// so neither the set nor the file format can drift from the build; and each one loads into the instrument
// without any value being changed on the way.
TEST (ShippedFactoryPresets, AreTheSetAsThePluginsOwnPresetWriterWritesIt)
{
    const auto presets = factoryPresets();

    juce::StringArray expected, shipped;
    for (const auto& preset : presets)
        expected.add (textOf (preset.fileName) + textOf (kFactoryPresetExtension));
    for (const auto& file : shippedFolder.findChildFiles (juce::File::findFilesAndDirectories, true))
        shipped.add (file.getRelativePathFrom (shippedFolder));
    shipped.sort (false);
    EXPECT_EQ (shipped, expected);

    TempFolder rewritten;
    const auto description = FactoryPresetWriter::description();
    for (const auto& preset : presets)
    {
        const auto name = textOf (preset.fileName) + textOf (kFactoryPresetExtension);
        SCOPED_TRACE (name.toStdString());
        const auto file = shippedFolder.getChildFile (name);

        PluginStateFile record;
        ASSERT_TRUE (readPluginStateFile (record, file, true));
        EXPECT_EQ (record.fileVersion, "1");
        EXPECT_TRUE (record.description.isDuplicateOf (description));
        EXPECT_TRUE (record.state == stateOf (preset));

        ASSERT_TRUE (FactoryPresetWriter::write (preset, rewritten.path()).ok());
        const auto withoutDate = [] (const juce::File& f)
        {
            auto document = juce::parseXML (f);
            if (document != nullptr)
                if (auto* version = document->getChildByName ("version"))
                    version->removeAttribute ("date");
            return document == nullptr ? juce::String() : document->toString();
        };
        EXPECT_EQ (withoutDate (file), withoutDate (rewritten.path().getChildFile (name)));
        EXPECT_TRUE (withoutDate (file).isNotEmpty());

        auto instance = FactoryPresetWriter::freshInstance();
        ASSERT_TRUE (instance->loadPresetFile (file));
        juce::MemoryBlock loaded;
        instance->getStateInformation (loaded);
        EXPECT_TRUE (bodyOf (loaded) == bodyOf (record.state)) << "the instrument changed a value of the preset";
    }
}

// Where the preset list of an instance in the bundle looks (its home folder is the bundle's resources
// folder), it finds the set, grouped by the names' parts.
TEST (ShippedFactoryPresets, AreWhereTheBundlesPresetListFindsThem)
{
    const auto home = shippedFolder.getParentDirectory().getParentDirectory().getParentDirectory();
    // The user's folders are ones that do not exist, outside the build: the lookup only reads.
    TempFolder elsewhere;
    const auto nowhere = elsewhere.path().getChildFile ("no such folder");
    const auto homeBefore = home.findChildFiles (juce::File::findFilesAndDirectories, true).size();
    ContentLocations locations (
        StandardFolders { [home] { return home; }, [nowhere] { return nowhere; }, [nowhere] { return nowhere; } });
    const ProductPresetFolders folders (locations, makeVantorIdentity());
    ASSERT_EQ (folders.getFactoryPresetFolder(), shippedFolder);
    EXPECT_FALSE (nowhere.exists());
    EXPECT_EQ (home.findChildFiles (juce::File::findFilesAndDirectories, true).size(), homeBefore)
        << "the lookup wrote into the bundle";

    const auto entries = factoryPresetsOf (folders.getFactoryPresetFolder());
    const auto presets = factoryPresets();
    ASSERT_EQ (entries.size(), presets.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto parts = splitPresetName (textOf (presets[i].fileName));
        EXPECT_EQ (entries[i].name, textOf (presets[i].fileName));
        EXPECT_EQ (entries[i].group, parts.first);
        EXPECT_EQ (entries[i].subgroup, parts.second);
    }
}
