/*
 * Turns the text of /proc/cpuinfo into one line naming the processor. cpuDescription() reads the
 * file and passes its text, or an empty string when the file is absent, to cpuDescriptionOf(),
 * which builds the line through fieldOf() and works on text alone.
 */
#include "tools/vantor-host/CpuDescription.h"

namespace vantor::host
{
namespace
{
// The value of the first "key : value" line whose key is `key`, or empty.
juce::String fieldOf (const juce::StringArray& lines, const juce::String& key)
{
    // Keys are compared whole after trimming, so "model" does not match a "model name" line.
    // Entries repeat for each logical processor, and the first one found speaks for all.
    for (const auto& line : lines)
        if (line.upToFirstOccurrenceOf (":", false, false).trim() == key && line.containsChar (':'))
            return line.fromFirstOccurrenceOf (":", false, false).trim();
    return {};
}
} // namespace

juce::String cpuDescriptionOf (const juce::String& cpuinfo)
{
    juce::StringArray lines;
    lines.addLines (cpuinfo);
    int processors = 0;
    for (const auto& line : lines)
        if (line.upToFirstOccurrenceOf (":", false, false).trim() == "processor")
            ++processors;

    auto name = fieldOf (lines, "model name");
    if (name.isEmpty())
        return "unknown processor";
    // Fields that are missing are left out, giving for example "Name (family 6, model 85), 8
    // logical processors".
    juce::StringArray numbers;
    for (const auto* key : { "cpu family", "model", "stepping" })
        if (const auto value = fieldOf (lines, key); value.isNotEmpty())
            numbers.add ((key == juce::String ("cpu family") ? juce::String ("family") : juce::String (key)) + " "
                         + value);
    if (! numbers.isEmpty())
        name << " (" << numbers.joinIntoString (", ") << ")";
    if (processors > 0)
        name << ", " << processors << " logical processor" << (processors == 1 ? "" : "s");
    return name;
}

juce::String cpuDescription()
{
    const juce::File cpuinfo ("/proc/cpuinfo");
    return cpuDescriptionOf (cpuinfo.existsAsFile() ? cpuinfo.loadFileAsString() : juce::String());
}
} // namespace vantor::host
