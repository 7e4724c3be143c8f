#pragma once

#include "runtime/Notifier.h"
#include "runtime/Property.h"
#include "runtime/Trackable.h"

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <memory>
#include <unordered_set>

// Two ends of a range, the lower bound first.
struct ElementRange
{
    double start = 0.0;
    double end = 0.0;

    bool operator== (const ElementRange& other) const noexcept { return start == other.start && end == other.end; }
};

class NumericDataModelElement;
using ElementPtr = std::shared_ptr<NumericDataModelElement>;

// Scopes the optional support objects that some elements offer.
class ElementInterface
{
public:
    // How a numeric entry overlay shows and parses an element's value.
    class NumericInputDisplayDataInterface
    {
    public:
        virtual ~NumericInputDisplayDataInterface() = default;

        // Display values of the value range's ends.
        virtual double getMinimum() = 0;
        virtual double getMaximum() = 0;
        // Display sizes of one coarse and one fine increment.
        virtual double getStep() = 0;
        virtual double getFineStep() = 0;
        virtual int getDecimalPlaces() = 0;
        // The unit text shown after the number.
        virtual juce::String getSuffix() = 0;
        // The display number a value text stands for.
        virtual double getValueForText (const juce::String& text) = 0;
    };

    // How an element's name can be edited.
    class NameSetterDataInterface
    {
    public:
        virtual ~NameSetterDataInterface() = default;

        // Every character a name may contain (handed to an on-screen keyboard).
        virtual juce::String getAllowedCharacters() = 0;
        virtual bool allowsEmptyName() = 0;
        // Whether leading and trailing blanks are removed before the name is passed on.
        virtual bool trimsName() = 0;
        // The part of `input` that may be typed into a name that already holds `charactersKept` characters.
        virtual juce::String filterNewText (const juce::String& input, int charactersKept) = 0;
    };

protected:
    ~ElementInterface() = default;
};

// Hears about changes of elements. A notification only says that something changed; listeners read the new
// state from the element. Registrations end when the listener is destroyed.
class ElementListener : public Trackable
{
public:
    ElementListener() = default;
    ElementListener (const ElementListener&) = delete;
    ElementListener& operator= (const ElementListener&) = delete;
    virtual ~ElementListener() = default;

    virtual void valueChanged (ElementPtr element) { (void) element; }
    // Display range, value range, increments or default.
    virtual void rangeChanged (ElementPtr element) { (void) element; }
    // Value texts or the ability to convert.
    virtual void textConversionChanged (ElementPtr element) { (void) element; }
    virtual void nameChanged (ElementPtr element) { (void) element; }
    // Validity or enablement.
    virtual void enablementChanged (ElementPtr element) { (void) element; }
    // Anything may have changed: by default every other notification, range first.
    virtual void elementChanged (ElementPtr element);

protected:
    // Ends every registration of this listener at once. Listeners with state of their own call it first in
    // their destructors, so that no notification reaches a half-destroyed object.
    void stopListening() { Trackable::detachTrackers(); }
};

using ElementNotification = void (ElementListener::*) (ElementPtr);

// One value with its ranges, increments, default, texts, name, validity and enablement, and the listeners
// that follow it. Elements live on the message thread and are always owned through std::shared_ptr.
// Nothing here throws: an element that cannot answer reports itself not valid and answers neutral values.
class NumericDataModelElement : public std::enable_shared_from_this<NumericDataModelElement>,
                                public ElementInterface,
                                protected Notifier<ElementListener, LockingPolicies::UIThreadOnly>,
                                private MultiTracker
{
public:
    NumericDataModelElement() = default;
    ~NumericDataModelElement() override;

    virtual ElementRange getDisplayRange() = 0;
    virtual ElementRange getValueRange() = 0;
    // which: 0 fine, anything else coarse.
    virtual double getIncrement (int which) = 0;
    virtual double getDefaultValue() = 0;
    virtual juce::String getTextForValue (double value) = 0;
    virtual juce::String getValueText();
    virtual double getValueForText (juce::String text) = 0;
    // A path of texts: every entry but the last names a sub-menu, the last names the item.
    virtual juce::StringArray getTextAlternativesForValue (double value);
    virtual juce::String getName() = 0;
    virtual double getValue() = 0;
    virtual void setValue (double value) = 0;
    // True at the start and false at the end of a user gesture.
    virtual void setGestureActive (bool active) = 0;
    virtual bool isValid() = 0;
    virtual bool isEnabled() = 0;
    virtual bool canGetTextForValue() = 0;
    virtual bool canGetValueForText() = 0;
    virtual std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() = 0;
    virtual bool canSetName() = 0;
    virtual std::shared_ptr<NameSetterDataInterface> getNameSetterData() = 0;
    virtual void setName (juce::String name) = 0;
    // Whether `other` (already unwrapped by the caller) is the element that answers for this one under `mode`.
    virtual bool isSameElementAs (const NumericDataModelElement* other, int mode);
    // The element that really answers for this one: mode 0 means the element itself; in modes 1 and 2
    // decorators hand the question on to their target.
    virtual NumericDataModelElement* getInnermostElement (int mode);

    // Registers a listener once; it is called in the order of first registration.
    void addListener (ElementListener* listener);
    // Forgets a listener; during a notification it is skipped from then on.
    void removeListener (ElementListener* listener);

    // True exactly while at least one registered listener is alive.
    ConstProperty<bool, NumericDataModelElement, LockingPolicies::UIThreadOnly> hasListeners { false };

protected:
    // Tells every live listener, in registration order, naming this element. A listener may register,
    // remove or destroy listeners, change elements and so start nested passes. An element that is not
    // owned by a std::shared_ptr (or is being destroyed) tells nobody.
    void notifyListeners (ElementNotification notification);
    // Several passes in order, the element held alive across them.
    void notifyListeners (std::initializer_list<ElementNotification> notifications);

    // A reference that keeps this element alive through a step that notifies; empty while not shared.
    ElementPtr keepAlive() { return weak_from_this().lock(); }

private:
    void trackedObjectDestroyed (Trackable& object) override;

    std::unordered_set<const Trackable*> registeredListeners;
};

// Base of the elements that are not decorators.
class SimpleBaseNumericDataModelElement : public NumericDataModelElement
{
};
