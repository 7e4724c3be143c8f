#pragma once

#include "tools/vantor-host/HostedPlugin.h"
#include "tests/host/ExpectedParameters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vantor::test
{
// The two formats the build produces; each test of the fixture below runs once per format.
enum class BuiltFormat
{
    vst3,
    vst2
};

juce::File builtPluginPath (BuiltFormat format);

// Loads a fresh instance of the built plug-in; null (with a test failure) when it cannot be loaded.
std::unique_ptr<host::HostedPlugin> loadBuiltPlugin (BuiltFormat format);

std::string formatName (const ::testing::TestParamInfo<BuiltFormat>& info);

class BuiltPluginTest : public ::testing::TestWithParam<BuiltFormat>
{
protected:
    void SetUp() override
    {
        plugin = loadBuiltPlugin (GetParam());
        ASSERT_NE (plugin, nullptr);
    }

    // Whether the plug-in shows all of the instrument's own parameters.
    bool hasInstrumentParameters() const;

    std::unique_ptr<host::HostedPlugin> plugin;
};

#define VANTOR_INSTANTIATE_FOR_BUILT_FORMATS(Suite)                                                                     \
    INSTANTIATE_TEST_SUITE_P (Formats, Suite,                                                                           \
                              ::testing::Values (::vantor::test::BuiltFormat::vst3, ::vantor::test::BuiltFormat::vst2), \
                              ::vantor::test::formatName)

// A plug-in that shows fewer than the instrument's parameters fails the test (it is not skipped).
#define VANTOR_REQUIRE_INSTRUMENT_PARAMETERS()                                                                         \
    ASSERT_TRUE (hasInstrumentParameters())                                                                            \
        << "the plug-in shows " << plugin->numOwnParameters() << " parameters of its own, not "                        \
        << ::vantor::test::instrumentParameterCount
} // namespace vantor::test
