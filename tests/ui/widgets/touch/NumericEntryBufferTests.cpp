/*
 * Feeds NumericEntryBuffer single keys and whole texts and checks the text that results. setFormat
 * comes before any input, because it decides how many digits are kept and whether a minus sign is
 * possible. Keys and whole texts work on the same entry, so typing can go on from a text that was
 * set.
 */
#include "ui/widgets/touch/NumericEntryBuffer.h"

#include <gtest/gtest.h>

namespace
{
struct Keys
{
    unsigned capacity;
    unsigned fractions;
    int signMode;
    std::string keys; // digits; '-' toggles the sign, '<' deletes the last digit
    // The expected text after each key, so it needs one entry per character of keys.
    std::vector<std::string> texts;
};

void press (NumericEntryBuffer& buffer, char key)
{
    if (key == '-')
        buffer.toggleSign();
    else if (key == '<')
        buffer.deleteLastDigit();
    else
        buffer.appendDigit (key - '0');
}
} // namespace

TEST (NumericEntryBuffer, DigitsComeInFromTheRight)
{
    // With capacity 0 and two fractions, the third digit of 571 pushes the 5 out and leaves 0.71.
    // Sign mode 0 lets '-' flip the sign, while mode 1 leaves the text as it was.
    const std::vector<Keys> cases {
        { 3, 2, 1, "571", { "0.05", "0.57", "5.71" } },
        { 0, 2, 1, "571", { "0.05", "0.57", "0.71" } },
        { 2, 0, 1, "57<", { "5", "57", "5" } },
        { 2, 0, 1, "573", { "5", "57", "3" } }, // a full integer part starts a new entry
        { 3, 2, 0, "5-7-", { "0.05", "-0.05", "-0.57", "0.57" } },
        { 3, 2, 1, "5-", { "0.05", "0.05" } },
        { 3, 2, 1, "00", { "0.00", "0.00" } },
        { 3, 0, 1, "0", { "0" } },
        { 3, 2, 1, "571<<", { "0.05", "0.57", "5.71", "0.57", "0.05" } },
    };

    for (const auto& c : cases)
    {
        NumericEntryBuffer buffer;
        buffer.setFormat (c.capacity, c.fractions, c.signMode);
        for (size_t i = 0; i < c.keys.size(); ++i)
        {
            press (buffer, c.keys[i]);
            EXPECT_EQ (buffer.text.get(), juce::String (c.texts[i])) << c.keys << " key " << i;
        }
        EXPECT_TRUE (buffer.isEditing());
        buffer.clear();
        EXPECT_EQ (buffer.text.get(), "");
        EXPECT_FALSE (buffer.isEditing());
    }
}

TEST (NumericEntryBuffer, SettingTheTextParsesItIntoCanonicalForm)
{
    struct Case
    {
        unsigned capacity;
        unsigned fractions;
        int signMode;
        const char* in;
        const char* out;
    };
    // Surplus integer digits fall off the left, so 123 becomes 23 with capacity 2. Characters that
    // are not digits are skipped, and an empty text stays empty instead of turning into 0.00.
    const Case cases[] {
        { 2, 2, 0, "-3.14159", "-3.14" }, { 2, 2, 1, "-3.14159", "3.14" }, { 2, 0, 1, "123", "23" },
        { 3, 2, 1, "4.5", "4.50" },       { 3, 2, 1, "x7y", "7.00" },      { 3, 2, 1, "", "" },
    };

    for (const auto& c : cases)
    {
        NumericEntryBuffer buffer;
        buffer.setFormat (c.capacity, c.fractions, c.signMode);
        buffer.text.set (c.in);
        EXPECT_EQ (buffer.text.get(), juce::String (c.out)) << c.in;
    }
}

TEST (NumericEntryBuffer, ListenersHearOnlyChanges)
{
    NumericEntryBuffer buffer;
    buffer.setFormat (2, 0, 1);
    std::vector<juce::String> heard;
    buffer.text.connect ([&] (const juce::String& t) { heard.push_back (t); });

    buffer.appendDigit (4);
    buffer.toggleSign(); // positive only: same text
    buffer.appendDigit (2);
    EXPECT_EQ (heard, (std::vector<juce::String> { "4", "42" }));

    // A parsed entry goes on from where the text left it.
    buffer.text.set ("7");
    // The entry was full at 42, so adding to the old digits would start again at 1. Getting 71
    // shows that set replaced them.
    buffer.appendDigit (1);
    EXPECT_EQ (buffer.text.get(), "71");
}
