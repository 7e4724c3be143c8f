/*
 * Translates changes of the texts and the selected index into listener calls, and numeric values
 * into indexes. New texts always report a changed element; a new index reports according to
 * whether the old and new ones select a text.
 */
#include "ui/model/SimplePropertyBasedElement.h"

#include <cmath>

SimplePropertyBasedElement::SimplePropertyBasedElement()
{
    auto* receiver = static_cast<TypedSignalListener<void>*> (this);
    texts.connect ([this] { notifyListeners (&ElementListener::elementChanged); }, receiver);
    value.connectOldNew ([this] (std::size_t oldIndex, std::size_t newIndex) { onValueChanged (oldIndex, newIndex); },
                         receiver);
}

SimplePropertyBasedElement::~SimplePropertyBasedElement()
{
    TypedSignalListener<void>::detachTrackers();
}

ElementRange SimplePropertyBasedElement::getValueRange()
{
    // An invalid element returns early, which also keeps size() - 1 from wrapping round on an
    // empty list.
    if (! isValid())
        return {};
    return { 0.0, (double) (texts.get().size() - 1) };
}

juce::String SimplePropertyBasedElement::getTextForValue (double v)
{
    const auto& list = texts.get();
    if (! std::isfinite (v))
        return {};
    // A value of -0.4 rounds to zero and gives the first text; with three texts, 2.5 rounds to 3
    // and gives none.
    const double index = std::round (v);
    if (index < 0.0 || index >= (double) list.size())
        return {};
    return list[(std::size_t) index];
}

void SimplePropertyBasedElement::setValue (double newValue)
{
    const auto count = texts.get().size();
    if (count == 0 || std::isnan (newValue))
        return;

    // Limiting comes before the conversion to an index, so infinities and huge values end at the
    // first or last text.
    const double top = (double) (count - 1);
    if (newValue > top)
        newValue = top;
    if (newValue < 0.0)
        newValue = 0.0;
    value.set ((std::size_t) std::round (newValue));
}

void SimplePropertyBasedElement::onValueChanged (std::size_t oldIndex, std::size_t newIndex)
{
    // With three texts, 1 to 2 is a value change, 1 to 5 an enablement change, and 5 to 7 is not
    // reported.
    const auto count = texts.get().size();
    const bool oldSelects = oldIndex < count;
    const bool newSelects = newIndex < count;
    if (oldSelects && newSelects)
        notifyListeners (&ElementListener::valueChanged);
    else if (oldSelects != newSelects)
        notifyListeners (&ElementListener::enablementChanged);
}
