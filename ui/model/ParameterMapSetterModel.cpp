/*
 * Lets a control position pick its automation parameter from one shared list of choices and keeps
 * that list in step with the parameter map. An element's value is a place in the list: reading
 * looks up the map's parameter number there, setting writes the number at that place back to the
 * map. The map reports through entryChanged and parameterNameChanged, which tell live elements
 * what to fetch again. Place 0 is "--" with number INT_MAX; the entries after it must stay in
 * ascending number order for the search in parameterNameChanged.
 */
#include "ui/model/ParameterMapSetterModel.h"

#include <algorithm>
#include <cmath>

// --- ParameterMapNameSetterData -------------------------------------------------------------------------

juce::String ParameterMapNameSetterData::getAllowedCharacters()
{
    // Parentheses are left out, so text filtered with this set cannot contain the marks that split
    // looks for.
    return "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ,.!$%^&*-=_+[]{};#:@~";
}

juce::String ParameterMapNameSetterData::filterNewText (const juce::String& input, int charactersKept)
{
    // Characters outside the set go first, so they use up no room. With 30 characters kept, 2 of
    // the new ones fit; a negative count is taken as 0, and from 32 on the result is empty.
    const auto allowed = input.retainCharacters (getAllowedCharacters());
    const int room = juce::jmax (0, maximumLength - juce::jmax (0, charactersKept));
    return allowed.substring (0, room);
}

// --- Names ----------------------------------------------------------------------------------------------

namespace ParameterMapNames
{
std::pair<juce::String, juce::String> split (const juce::String& name)
{
    // For "Cutoff (Filter)" open is 7 and close 14, giving characters 0 to 5 and 8 to 13. "()" has
    // nothing inside and counts as a plain name; a "(" at the very start leaves the first part
    // empty.
    const int open = name.indexOfChar ('(');
    const int close = name.indexOfChar (')');
    if (open >= 0 && close > open + 1)
        return { open > 0 ? name.substring (0, open - 1) : juce::String(), name.substring (open + 1, close) };
    return { name, name };
}

juce::String choiceText (std::size_t p, const juce::String& name)
{
    const auto first = split (name).first;
    if (p < 1 || p > 127)
        return first;
    // Place 74 with "Cutoff (Filter)" reads "CC 74 (Cutoff)"; a parameter itself named "CC 74"
    // stays "CC 74" there.
    const auto prefix = "CC " + juce::String ((int) p);
    return prefix == first ? first : prefix + " (" + first + ")";
}
} // namespace ParameterMapNames

// --- ParameterMapSetterDataModel ------------------------------------------------------------------------

ParameterMapSetterDataModel::ParameterMapSetterDataModel (ParameterMapNameWriter* writer)
    : nameWriter (writer), lifetimeToken (std::make_shared<ParameterMapSetterDataModel*> (this))
{
    parameterMap.connectOldNew ([this] (ProgramEditParameterMap* oldMap, ProgramEditParameterMap* newMap)
                                { onParameterMapChanged (oldMap, newMap); },
                                static_cast<TypedSignalListener<void>*> (this));
    // Builds the list with its "--" entry before a map arrives; parameterNameChanged starts its
    // search one past that entry and needs it.
    onParameterMapChanged (nullptr, nullptr);
    nameSetterData = std::make_shared<ParameterMapNameSetterData>();
}

ParameterMapSetterDataModel::~ParameterMapSetterDataModel()
{
    // Cuts the elements off first, so model() gives null from here on, then leaves the signal
    // sources while the members their callbacks use still exist.
    lifetimeToken.reset();
    ProgramEditParameterMapListener::detachTrackers();
    TypedSignalListener<void>::detachTrackers();
}

ElementPtr ParameterMapSetterDataModel::createElement (const ParameterIndex& position)
{
    return std::make_shared<Element> (lifetimeToken, position);
}

void ParameterMapSetterDataModel::onParameterMapChanged (ProgramEditParameterMap* oldMap, ProgramEditParameterMap* newMap)
{
    if (oldMap != nullptr)
        oldMap->remove (*this);
    if (newMap != nullptr)
        newMap->add (*this, true);
    rebuildChoices();
}

void ParameterMapSetterDataModel::notifyAll (std::initializer_list<ElementNotification> notifications)
{
    for (const auto& [position, element] : liveElements())
        static_cast<Element&> (*element).tell (notifications);
}

void ParameterMapSetterDataModel::rebuildChoices()
{
    std::vector<Choice> rebuilt { { "--", INT_MAX } };
    if (auto* map = parameterMap.get())
        for (const auto& [number, name] : map->getParameterNames())
            if (name.isNotEmpty() && number != INT_MAX)
                rebuilt.emplace_back (name, number);

    if (rebuilt == choices)
        return;

    // getValueRange depends on the count alone: an equal count leaves the range as it was, a
    // different one moves its end and calls for elementChanged.
    const bool sameLength = rebuilt.size() == choices.size();
    choices = std::move (rebuilt);
    if (sameLength)
        notifyAll ({ &ElementListener::textConversionChanged, &ElementListener::nameChanged });
    else
        notifyAll ({ &ElementListener::elementChanged });
}

void ParameterMapSetterDataModel::entryChanged (ProgramEditParameterMap*, const ParameterIndex& position, int)
{
    if (auto element = findLiveElement (position))
        static_cast<Element&> (*element).tell ({ &ElementListener::nameChanged, &ElementListener::valueChanged });
}

void ParameterMapSetterDataModel::parameterNameChanged (ProgramEditParameterMap*, int parameter, const juce::String& name)
{
    if (parameterMap.get() == nullptr || parameter == INT_MAX)
        return;

    // With numbers 10, 20 and 30 after "--", 25 stops at 30 and is inserted before it. The search
    // skips "--", whose INT_MAX at the front would break the ascending order.
    const auto found = std::lower_bound (choices.begin() + 1, choices.end(), parameter,
                                         [] (const Choice& choice, int number) { return choice.second < number; });
    if (found == choices.end() || found->second != parameter)
    {
        if (name.isEmpty())
            return;
        choices.emplace (found, name, parameter);
        notifyAll ({ &ElementListener::elementChanged });
    }
    else if (name.isNotEmpty())
    {
        found->first = name;
        notifyAll ({ &ElementListener::nameChanged, &ElementListener::textConversionChanged });
    }
    else
    {
        choices.erase (found);
        notifyAll ({ &ElementListener::elementChanged });
    }
}

// --- ParameterMapSetterDataModel::Element ---------------------------------------------------------------

ParameterMapSetterDataModel::Element::Element (std::weak_ptr<ParameterMapSetterDataModel*> model,
                                               const ParameterIndex& index)
    : owner (std::move (model)), position (index)
{
}

ParameterMapSetterDataModel* ParameterMapSetterDataModel::Element::model() const
{
    const auto token = owner.lock();
    return token != nullptr ? *token : nullptr;
}

std::size_t ParameterMapSetterDataModel::Element::positionFor (double value) const
{
    const auto* m = model();
    const auto n = m != nullptr ? m->choices.size() : 0;
    // NaN has no integer conversion, so it is taken as 0. With 5 choices, 2.7 gives 2, -1 gives 0
    // and 9 gives 4.
    if (n == 0 || std::isnan (value))
        return 0;
    return (std::size_t) std::clamp (value, 0.0, (double) (n - 1));
}

ElementRange ParameterMapSetterDataModel::Element::getValueRange()
{
    const auto* m = model();
    if (m == nullptr || m->choices.empty())
        return {};
    return { 0.0, (double) (m->choices.size() - 1) };
}

juce::String ParameterMapSetterDataModel::Element::getTextForValue (double value)
{
    const auto* m = model();
    if (m == nullptr || m->choices.empty())
        return {};
    const auto p = positionFor (value);
    return ParameterMapNames::choiceText (p, m->choices[p].first);
}

juce::String ParameterMapSetterDataModel::Element::getName()
{
    // Takes apart the form choiceText builds: "CC 74 (Cutoff)" gives "Cutoff", and text without
    // parentheses comes back whole.
    return ParameterMapNames::split (getValueText()).second;
}

double ParameterMapSetterDataModel::Element::getValue()
{
    const auto* m = model();
    const auto* map = m != nullptr ? m->parameterMap.get() : nullptr;
    if (map == nullptr)
        return 0.0;
    const int assigned = map->getParameter (position);
    const auto& choices = m->choices;
    // INT_MAX from the map matches "--" at place 0; a parameter missing from the list also ends at
    // 0.
    for (std::size_t p = 0; p < choices.size(); ++p)
        if (choices[p].second == assigned)
            return (double) p;
    return 0.0;
}

void ParameterMapSetterDataModel::Element::setValue (double value)
{
    auto* m = model();
    auto* map = m != nullptr ? m->parameterMap.get() : nullptr;
    if (map == nullptr || m->choices.empty())
        return;
    // setParameter may lead back to entryChanged and so to this element's listeners; keepAlive's
    // result is therefore held until the call has returned. Choosing "--" writes INT_MAX.
    const auto keep = keepAlive();
    map->setParameter (position, m->choices[positionFor (value)].second);
}

bool ParameterMapSetterDataModel::Element::isValid()
{
    const auto* m = model();
    return m != nullptr && ! m->choices.empty();
}

bool ParameterMapSetterDataModel::Element::isEnabled()
{
    const auto* m = model();
    return m != nullptr && m->parameterMap.get() != nullptr;
}

bool ParameterMapSetterDataModel::Element::canSetName()
{
    const auto* m = model();
    const auto* map = m != nullptr ? m->parameterMap.get() : nullptr;
    return map != nullptr && map->getParameter (position) != INT_MAX;
}

std::shared_ptr<ElementInterface::NameSetterDataInterface> ParameterMapSetterDataModel::Element::getNameSetterData()
{
    const auto* m = model();
    return m != nullptr ? m->nameSetterData : nullptr;
}

void ParameterMapSetterDataModel::Element::setName (juce::String name)
{
    auto* m = model();
    if (m != nullptr && m->nameWriter != nullptr)
        m->nameWriter->writeName (m->nameWriterContext.get(), position, std::move (name));
}
