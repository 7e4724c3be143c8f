#pragma once

#include "ui/model/DataModel.h"
#include "ui/model/ParameterIndex.h"
#include "ui/model/ProgramEditParameterMap.h"

#include <climits>
#include <memory>
#include <utility>
#include <vector>

// Receives the names the user gives to assigned parameters.
class ParameterMapNameWriter
{
public:
    virtual ~ParameterMapNameWriter() = default;
    virtual void writeName (void* context, const ParameterIndex& position, juce::String name) = 0;
};

// What a parameter's display name may hold: letters, digits, blank and a few signs, at most 32 characters,
// trimmed and never empty.
class ParameterMapNameSetterData final : public ElementInterface::NameSetterDataInterface
{
public:
    static constexpr int maximumLength = 32;

    juce::String getAllowedCharacters() override;
    bool allowsEmptyName() override { return false; }
    bool trimsName() override { return true; }
    juce::String filterNewText (const juce::String& input, int charactersKept) override;
};

// A control position of the program-edit pages to a choice element: "--" (no parameter) followed by every
// automation parameter the map has a display name for. Choosing assigns the parameter to the position; with
// a name writer the assigned parameter can be renamed. The choice list is shared by all elements.
class ParameterMapSetterDataModel final : public SimpleDataModel<ParameterIndex>, public ProgramEditParameterMapListener
{
public:
    // One choice: display name and automation parameter number.
    using Choice = std::pair<juce::String, int>;

    explicit ParameterMapSetterDataModel (ParameterMapNameWriter* nameWriter = nullptr);
    ~ParameterMapSetterDataModel() override;

    ConstTrackingProperty<ProgramEditParameterMap, void, LockingPolicies::UIThreadOnly> parameterMap;
    // Handed unchanged to the name writer.
    ConstProperty<void*, void, LockingPolicies::UIThreadOnly> nameWriterContext;

    const std::vector<Choice>& getChoices() const noexcept { return choices; }

    void entryChanged (ProgramEditParameterMap* map, const ParameterIndex& position, int parameter) override;
    void parameterNameChanged (ProgramEditParameterMap* map, int parameter, const juce::String& name) override;

    class Element;

private:
    ElementPtr createElement (const ParameterIndex& position) override;
    void onParameterMapChanged (ProgramEditParameterMap* oldMap, ProgramEditParameterMap* newMap);
    void rebuildChoices();
    void notifyAll (std::initializer_list<ElementNotification> notifications);

    ParameterMapNameWriter* const nameWriter;
    std::shared_ptr<ParameterMapNameSetterData> nameSetterData;
    std::vector<Choice> choices;
    // Elements may outlive the model: they reach it only through this token, which dies with the model.
    std::shared_ptr<ParameterMapSetterDataModel*> lifetimeToken;
};

// The choice element of one position. Once its model is gone it has no choices: not valid, disabled, and
// every change is ignored.
class ParameterMapSetterDataModel::Element final : public SimpleBaseNumericDataModelElement
{
public:
    Element (std::weak_ptr<ParameterMapSetterDataModel*> model, const ParameterIndex& position);

    ElementRange getDisplayRange() override { return getValueRange(); }
    ElementRange getValueRange() override;
    double getIncrement (int) override { return 1.0; }
    double getDefaultValue() override { return 0.0; }
    juce::String getTextForValue (double value) override;
    double getValueForText (juce::String) override { return 0.0; }
    juce::String getName() override;
    double getValue() override;
    void setValue (double value) override;
    void setGestureActive (bool) override {}
    bool isValid() override;
    bool isEnabled() override;
    bool canGetTextForValue() override { return isValid(); }
    bool canGetValueForText() override { return false; }
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override { return nullptr; }
    bool canSetName() override;
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override;
    void setName (juce::String name) override;

    // Lets the model tell this element's listeners.
    void tell (std::initializer_list<ElementNotification> notifications) { notifyListeners (notifications); }

private:
    ParameterMapSetterDataModel* model() const;
    // The choice position a value stands for, limited to the choices.
    std::size_t positionFor (double value) const;

    std::weak_ptr<ParameterMapSetterDataModel*> owner;
    ParameterIndex position;
};

namespace ParameterMapNames
{
// The two parts of a name such as "Cutoff (Filter)": the text before the blank ahead of the "(" and the
// text between the parentheses; both the whole name when it has no such parentheses.
std::pair<juce::String, juce::String> split (const juce::String& name);
// The text of choice `p` named `name`: "CC p (first part)" for p in 1..127, the first part otherwise.
juce::String choiceText (std::size_t p, const juce::String& name);
} // namespace ParameterMapNames
