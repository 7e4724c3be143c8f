/*
 * Locates and loads the built plug-in in either format for the parameterised host tests, and
 * checks its parameter count.
 */
#include "tests/host/HostedPluginFixture.h"

#include "tests/host/ExpectedParameters.h"

namespace vantor::test
{
juce::File builtPluginPath (BuiltFormat format)
{
    return juce::File (format == BuiltFormat::vst3 ? VANTOR_TEST_VST3_BUNDLE : VANTOR_TEST_VST2_MODULE);
}

std::unique_ptr<host::HostedPlugin> loadBuiltPlugin (BuiltFormat format)
{
    juce::String error;
    auto plugin = host::loadHostedPlugin (builtPluginPath (format), error);
    // Not ASSERT_NE, which cannot be used in a function returning a value; callers must stop on
    // null themselves.
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

std::string formatName (const ::testing::TestParamInfo<BuiltFormat>& info)
{
    return info.param == BuiltFormat::vst3 ? "VST3" : "VST2";
}

bool BuiltPluginTest::hasInstrumentParameters() const
{
    // Extra parameters pass; plugin must not be null here.
    return plugin->numOwnParameters() >= instrumentParameterCount;
}
} // namespace vantor::test
