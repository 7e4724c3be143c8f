// Texts of numbers do not depend on the locale the host process runs in: a host that sets a locale with a
// decimal comma still sees "-12.1 dB" and gets -6.5 from a typed "-6.5".
#include "dsp/common/TextBuffer.h"
#include "catalogue/framework/CurveParameterTypes.h"
#include "catalogue/framework/FloatParameterTypes.h"
#include "catalogue/framework/MinBlepTable.h"

#include "tests/catalogue/framework/ParameterTypeTestSupport.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <string>

namespace
{
using namespace Halden::T4M;
using namespace parameterTypeTestSupport;

// Puts the calling thread into the comma locale for the test's lifetime.
class ParameterTextUnderCommaLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (comma.get() == nullptr)
            GTEST_SKIP() << "no locale with a decimal comma could be found or built";
        previous = uselocale (comma.get());
    }

    void TearDown() override
    {
        if (previous != nullptr)
            uselocale (previous);
    }

    vantor::test::CommaLocale comma;
    locale_t previous = nullptr;
};

const qdParameterTypedB localeLevel ("%+.1f", "dB", -100.0f, 12.0f, "-Inf");
const qdParameterTypeFloat localeBipolar ("%.2f", "dB", -24.0f, 24.0f);
const qdParameterTypeExp localeFrequency (20.0f, 20000.0f, "Hz", nullptr);
const qdParameterTypeDelayRatio ratio ("%.0f", nullptr, 0.0f, 1.0f);

TEST_F (ParameterTextUnderCommaLocale, TextsShowAPoint)
{
    EXPECT_EQ (displayWithUnit (localeLevel, 1.0f), "+12.0 dB");
    EXPECT_EQ (displayWithUnit (localeBipolar, (24.0f - 12.1f) / 48.0f), "-12.10 dB");
    EXPECT_EQ (displayWithUnit (localeFrequency, 0.0f), "20.0 Hz");

    // The thread keeps its own locale after the call.
    EXPECT_EQ (uselocale (static_cast<locale_t> (nullptr)), comma.get());
}

// The effects' and the engine's value texts, written through the shared text buffer.
TEST_F (ParameterTextUnderCommaLocale, ValueTextsInBuffersShowAPoint)
{
    char text[32];
    EXPECT_EQ (writeText (text, sizeof (text), "%.1f ms %.2f%%", 12.5, 1234.25), 16);
    EXPECT_STREQ (text, "12.5 ms 1234.25%");
    EXPECT_EQ (uselocale (static_cast<locale_t> (nullptr)), comma.get());
}

TEST_F (ParameterTextUnderCommaLocale, TypedNumbersReadTheirFraction)
{
    EXPECT_NEAR (localeBipolar.toPlain (localeBipolar.parseText ("-6.5", 0.0f)), -6.5f, 1.0e-4f);
    EXPECT_NEAR (localeLevel.toPlain (localeLevel.parseText ("-6.5", 0.0f)), -6.5f, 1.0e-3f);
    EXPECT_NEAR (localeFrequency.toPlain (localeFrequency.parseText ("2.5k", 0.0f)), 2500.0f, 0.5f);
    EXPECT_NEAR (ratio.parseText ("100:62.5", 0.0f), 1.5f - 0.625f, 1.0e-5f);
    EXPECT_EQ (uselocale (static_cast<locale_t> (nullptr)), comma.get());
}

TEST_F (ParameterTextUnderCommaLocale, StepTableReadsTheSameNumbers)
{
    MinBlepTable parsed;
    parsed.parseMinBlepText (minBlepTableText);
    uselocale (LC_GLOBAL_LOCALE);
    MinBlepTable reference;
    reference.parseMinBlepText (minBlepTableText);

    EXPECT_EQ (parsed.corner, reference.corner);
    EXPECT_EQ (parsed.nzc, reference.nzc);
    EXPECT_EQ (parsed.values, reference.values);
}
} // namespace
