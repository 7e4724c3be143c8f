/*
 * Presents a wrapped numeric element as a choice from a list of strings. While the list holds
 * strings, values seen from outside are indices from 0 to the count less one, and getValue and
 * setValue convert between these and the target's own values. While it is empty, the value, range
 * and text methods fall through to FixedDelegatingElement, so filling or clearing the list
 * switches the element's whole behaviour and listeners are told.
 */
#include "ui/model/AlternativeStringReplacingElement.h"

#include "ui/model/ElementIndex.h"

#include <cmath>

AlternativeStringReplacingElement::~AlternativeStringReplacingElement()
{
    stopFollowing();
}

// The list must not be empty, since the size less one would wrap around; callers test that first.
// Fractions are cut off: with 4 strings, 2.9 gives 2 and 7 gives 3.
std::size_t AlternativeStringReplacingElement::replacementIndex (double value) const
{
    const double top = (double) (replacements.size() - 1);
    // Written as a negation so that NaN also lands on 0 and never reaches the cast below.
    if (! (value > 0.0))
        return 0;
    if (value > top)
        return replacements.size() - 1;
    return (std::size_t) value;
}

ElementRange AlternativeStringReplacingElement::getDisplayRange()
{
    // The upper bound is inclusive: 4 strings give 0 to 3.
    return replacements.empty() ? FixedDelegatingElement::getDisplayRange()
                                : ElementRange { 0.0, (double) (replacements.size() - 1) };
}

ElementRange AlternativeStringReplacingElement::getValueRange()
{
    return replacements.empty() ? FixedDelegatingElement::getValueRange()
                                : ElementRange { 0.0, (double) (replacements.size() - 1) };
}

double AlternativeStringReplacingElement::getIncrement (int which)
{
    return replacements.empty() ? FixedDelegatingElement::getIncrement (which) : 1.0;
}

double AlternativeStringReplacingElement::getDefaultValue()
{
    return replacements.empty() ? FixedDelegatingElement::getDefaultValue() : 0.0;
}

juce::String AlternativeStringReplacingElement::getTextForValue (double value)
{
    if (replacements.empty())
        return FixedDelegatingElement::getTextForValue (value);
    return replacements[replacementIndex (value)];
}

juce::String AlternativeStringReplacingElement::getValueText()
{
    if (replacements.empty())
        return FixedDelegatingElement::getValueText();
    // Without a target getValue returns 0, so the first string is shown.
    return replacements[replacementIndex (getValue())];
}

double AlternativeStringReplacingElement::getValue()
{
    if (replacements.empty())
        return FixedDelegatingElement::getValue();
    if (target == nullptr)
        return 0.0;
    const int index = countValueToIndex (target.get(), target->getValue(), replacements.size());
    return (double) (unsigned) index;
}

void AlternativeStringReplacingElement::setValue (double value)
{
    if (replacements.empty())
    {
        FixedDelegatingElement::setValue (value);
        return;
    }
    // The value is clamped to a valid index before conversion; without a target it is dropped.
    if (target != nullptr)
        target->setValue (countIndexToValue (target.get(), (std::uint32_t) replacementIndex (value), replacements.size()));
}

bool AlternativeStringReplacingElement::canGetTextForValue()
{
    return replacements.empty() ? FixedDelegatingElement::canGetTextForValue() : true;
}

NumericDataModelElement* AlternativeStringReplacingElement::getInnermostElement (int mode)
{
    if (target == nullptr)
        return this;
    // With strings in force, mode 1 stops here, because the target's values mean something else
    // than these indices. Mode 2 passes through regardless.
    if (mode == 1)
        return replacements.empty() ? target->getInnermostElement (1) : this;
    if (mode == 2)
        return target->getInnermostElement (2);
    return this;
}

bool AlternativeStringReplacingElement::isSameElementAs (const NumericDataModelElement* other, int mode)
{
    if (other == this)
        return true;
    if (mode != 1 && mode != 2)
        return false;

    // A null argument also ends here, as the cast then yields null. The strings must match in
    // order too, before the targets are compared in the same mode.
    auto* otherReplacing = dynamic_cast<const AlternativeStringReplacingElement*> (other);
    if (otherReplacing == nullptr || otherReplacing->replacements != replacements)
        return false;
    return isSameElement (target, otherReplacing->target, mode);
}

void AlternativeStringReplacingElement::setReplacementStrings (const std::vector<juce::String>& texts)
{
    // An equal list returns early, so listeners hear only of real changes.
    if (texts == replacements)
        return;
    replacements = texts;
    // Sent after the assignment, so listeners that read back see the new range and texts.
    notifyListeners (&ElementListener::elementChanged);
}

void AlternativeStringReplacingElement::clearReplacementStrings()
{
    if (replacements.empty())
        return;
    replacements.clear();
    notifyListeners (&ElementListener::elementChanged);
}
