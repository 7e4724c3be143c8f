// Identity of the built plug-in as a host sees it, and loading errors of the hosting library.

#include "tests/host/HostedPluginFixture.h"
#include "tests/support/TempFolder.h"

#include <array>
#include <cstdint>

namespace vantor::test
{
namespace
{
using BuiltPluginIdentityTest = BuiltPluginTest;

constexpr uint32_t fourCharacterCode (const char (&code)[5])
{
    return ((uint32_t) (uint8_t) code[0] << 24) | ((uint32_t) (uint8_t) code[1] << 16)
           | ((uint32_t) (uint8_t) code[2] << 8) | (uint32_t) (uint8_t) code[3];
}

// The id JUCE's VST3 hosting gives a component: its hash of the four 32-bit words of the class id.
// JUCE's VST3 client builds that class id from two fixed words and the manufacturer and plug-in codes.
constexpr int vst3HostIdForCodes (uint32_t manufacturerCode, uint32_t pluginCode)
{
    uint32_t hash = 0;

    for (uint32_t word : { 0xABCDEF01u, 0x9182FAEBu, manufacturerCode, pluginCode })
        hash = hash * 31 + word;

    return (int) hash;
}

TEST_P (BuiltPluginIdentityTest, PublishesTheInstrumentIdentity)
{
    const auto& id = plugin->identity();
    // Hosts read the name from either request (JUCE's hosting lists VST2 modules by their product name).
    EXPECT_EQ (id.name, "Vantor");
    EXPECT_EQ (id.productName, "Vantor");
    EXPECT_EQ (id.manufacturer, "Halden Music Technology");
    EXPECT_EQ (id.version, "1.1.0");
    EXPECT_TRUE (id.isInstrument);
    EXPECT_EQ (id.numInputChannels, 0);
    EXPECT_EQ (id.numOutputChannels, 2);
    EXPECT_TRUE (id.acceptsMidi);

    if (GetParam() == BuiltFormat::vst3)
    {
        EXPECT_EQ (id.format, "VST3");
        EXPECT_TRUE (id.category.contains ("Instrument")) << id.category;
        EXPECT_TRUE (id.category.contains ("Synth")) << id.category;
        EXPECT_EQ (id.uniqueIdValue, vst3HostIdForCodes (fourCharacterCode ("Hldn"), fourCharacterCode ("Vntr")));
    }
    else
    {
        EXPECT_EQ (id.format, "VST2");
        EXPECT_EQ (id.category, "Synth");
        EXPECT_EQ (id.uniqueId, "Vntr");
        EXPECT_EQ ((uint32_t) id.uniqueIdValue, fourCharacterCode ("Vntr"));
    }
}

// Hosts show one stereo output, not two mono ones: both channels active, one stereo pair. A VST2 pin's texts end
// inside their fields, and its short label still tells the channel.
TEST_P (BuiltPluginIdentityTest, OutputIsOneActiveStereoPair)
{
    const auto pins = plugin->outputPins();
    ASSERT_EQ (pins.size(), 2u);
    for (size_t i = 0; i < pins.size(); ++i)
    {
        EXPECT_TRUE (pins[i].active) << "pin " << i;
        EXPECT_EQ (pins[i].startsStereoPair, i == 0) << "pin " << i;
        EXPECT_EQ (pins[i].arrangement, "Stereo") << "pin " << i;
        EXPECT_TRUE (pins[i].textsWithinFields) << "pin " << i;
        if (GetParam() == BuiltFormat::vst2)
        {
            EXPECT_TRUE (pins[i].shortLabel.endsWith (i == 0 ? "L" : "R")) << pins[i].shortLabel;
        }
    }
}

TEST_P (BuiltPluginIdentityTest, TwoInstancesLiveSideBySide)
{
    auto second = loadBuiltPlugin (GetParam());
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->identity().name, plugin->identity().name);
    EXPECT_EQ (second->numParameters(), plugin->numParameters());
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (BuiltPluginIdentityTest);

TEST (HostedPluginLoading, FormatFollowsThePath)
{
    using host::PluginFormatKind;
    const struct
    {
        const char* path;
        PluginFormatKind kind;
    } cases[] = {
        { "/x/Vantor.vst3", PluginFormatKind::vst3 },
        { "/x/Vantor.vst3/Contents/x86_64-linux/Vantor.so", PluginFormatKind::vst3 },
        { "/x/libVantor.so", PluginFormatKind::vst2 },
        { "/x/Vantor.dll", PluginFormatKind::unknown },
        { "/x/Vantor", PluginFormatKind::unknown },
    };

    for (const auto& c : cases)
        EXPECT_EQ (host::formatOfPath (juce::File (c.path)), c.kind) << c.path;
}

TEST (HostedPluginLoading, UnloadablePathsGiveAnErrorNotAnInstance)
{
    TempFolder temp;
    temp.file ("empty.vst3").createDirectory();
    temp.file ("text.so").replaceWithText ("this is not a shared library");
    temp.file ("empty.so").create();
    temp.file ("plugin.txt").replaceWithText ("neither");

    for (const char* name : { "missing.vst3", "missing.so", "empty.vst3", "text.so", "empty.so", "plugin.txt" })
    {
        juce::String error;
        auto plugin = host::loadHostedPlugin (temp.file (name), error);
        EXPECT_EQ (plugin, nullptr) << name;
        EXPECT_TRUE (error.isNotEmpty()) << name;
    }
}

TEST (HostedPluginLoading, ALibraryWithoutTheEntryPointIsRefused)
{
    // Any shared library without VSTPluginMain will do; the C library is always there.
    juce::String error;
    const juce::File libc ("/lib/x86_64-linux-gnu/libc.so.6");

    if (! libc.existsAsFile())
        GTEST_SKIP() << "no C library at " << libc.getFullPathName();

    // The hosting library decides the format by the extension; a link named *.so reaches the loader.
    TempFolder temp;
    const auto link = temp.file ("libc-link.so");
    ASSERT_TRUE (libc.createSymbolicLink (link, true));
    EXPECT_EQ (host::loadHostedPlugin (link, error), nullptr);
    EXPECT_TRUE (error.contains ("VSTPluginMain")) << error;
}
} // namespace
} // namespace vantor::test
