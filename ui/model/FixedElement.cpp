/*
 * Turns a one-line description into a constant element. The text is split into tokens, their
 * number and the fixed keywords are checked, and only then are the numbers and texts between the
 * keywords read by position.
 */
#include "ui/model/FixedElement.h"

namespace
{
struct Keyword
{
    int position;
    const char* text;
};

constexpr Keyword keywords[] = {
    { 0, "displayRange" },  { 3, "valueRange" },     { 6, "fineIncrement" }, { 8, "coarseIncrement" },
    { 10, "defaultValue" }, { 12, "displayString" }, { 14, "name" },         { 16, "value" },
};

constexpr int tokenCount = 18;
} // namespace

ElementPtr parseFixedElement (juce::String description)
{
    // Blanks inside single quotes do not split, so a quoted name of two words is one token; its
    // quotes stay on until unquoted() removes them below.
    const auto tokens = juce::StringArray::fromTokens (description, " ", "'");
    if (tokens.size() != tokenCount)
        return {};

    for (const auto& keyword : keywords)
        if (tokens[keyword.position] != keyword.text)
            return {};

    FixedElement::Data data;
    data.displayRange = { tokens[1].getDoubleValue(), tokens[2].getDoubleValue() };
    data.valueRange = { tokens[4].getDoubleValue(), tokens[5].getDoubleValue() };
    data.fineIncrement = tokens[7].getDoubleValue();
    data.coarseIncrement = tokens[9].getDoubleValue();
    data.defaultValue = tokens[11].getDoubleValue();
    data.displayString = tokens[13].unquoted();
    data.name = tokens[15].unquoted();
    data.value = tokens[17].getDoubleValue();
    return std::make_shared<FixedElement> (std::move (data));
}
