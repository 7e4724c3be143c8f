#pragma once

#include "ui/lookandfeel/ImageTextButton.h"
#include "ui/model/IndexAccessors.h"
#include "ui/widgets/ConnectableComponent.h"
#include "ui/widgets/ScriptableContainer.h"
#include "ui/widgets/FilmStripPainter.h"
#include "ui/widgets/MouseWidgetRecords.h"

#include <array>
#include <functional>
#include <optional>

class AssetMap;

// A picture button bound to one element: alone an on/off switch between the ends of the element's range,
// in a group of n one of n evenly spread choices.
class ConnectableButton : public ConnectableComponent, public ElementListener, public juce::Button::Listener
{
public:
    using Data = ConnectableButtonData;

    ConnectableButton (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements);
    ~ConnectableButton() override;

    ImageTextButton& getButton() noexcept { return *button; }

    void valueChanged (ElementPtr element) override;
    using juce::Component::enablementChanged;
    void enablementChanged (ElementPtr element) override;
    void buttonClicked (juce::Button*) override;
    void resized() override;

private:
    void updateToggleState();

    juce::Image onImage;
    juce::Image offImage;
    std::unique_ptr<ImageTextButton> button;
    DataModelElementAlternativeIndexAccessor accessor;
    int buttonId;
};

// A freely drawn area with a focussed and an unfocussed background that runs the page's actions on mouse
// presses and double clicks (its own and its children's).
class CustomComponent : public ConnectableComponent, public ScriptableContainer, public TypedSignalListener<void>
{
public:
    using Data = CustomComponentData;
    using Action = std::function<void (CustomComponent&)>;

    struct ActionEntry
    {
        int kind = Data::Invalid; // Data::Actions
        Action action;
    };

    // The colours and film-strip names of the two backgrounds.
    struct Background
    {
        juce::Colour focussedColour { 0xff000000 };
        juce::String focussedImage;
        juce::Colour unfocussedColour { 0xff000000 };
        juce::String unfocussedImage;
    };

    // A background: a fill colour and frame 0 of an optional film strip, held while visible.
    class BackgroundPainter : public TypedSignalListener<void>
    {
    public:
        BackgroundPainter (Property<bool, LockingPolicies::UIThreadOnly>& source, juce::Colour colour,
                           FilmStripPainter painter);
        ~BackgroundPainter();

        void paint (juce::Graphics& g, juce::Rectangle<int> area) const;
        bool isHoldingFrame() const noexcept { return heldFrame != nullptr; }

    private:
        juce::Colour colour;
        std::optional<FilmStripPainter> painter;
        std::shared_ptr<void> heldFrame;
    };

    CustomComponent (const juce::String& name, const BoundsData& bounds, const std::vector<ActionEntry>& actions,
                     AssetMap& assets, const Background& background, const ElementMap& elements,
                     const juce::String& handleName, bool ignoreMousePresses, bool disableCoarseDataWheel);
    ~CustomComponent() override;

    const ElementHandle& getHandle() const noexcept { return *handle; }
    const BackgroundPainter& getBackground (bool isFocussed) const noexcept
    {
        return isFocussed ? *focussedBackground : *unfocussedBackground;
    }

    void paint (juce::Graphics&) override;

    // Runs the actions of one kind (Data::Actions) in order; stops when one deletes this component.
    void runActions (int kind);

private:
    class InternalMouseListener : public juce::MouseListener
    {
    public:
        explicit InternalMouseListener (CustomComponent& c) : owner (c) {}
        void mouseDown (const juce::MouseEvent&) override { owner.runActions (Data::MouseDown); }
        void mouseDoubleClick (const juce::MouseEvent&) override { owner.runActions (Data::DoubleClick); }

    private:
        CustomComponent& owner;
    };

    class NullListener : public ElementListener
    {
    };

    NullListener elementListener;
    std::unique_ptr<ConnectedElementHandle> handle;
    std::unique_ptr<BackgroundPainter> focussedBackground;
    std::unique_ptr<BackgroundPainter> unfocussedBackground;
    bool disableCoarseDataWheel;
    InternalMouseListener mouseListener { *this };
    std::array<std::vector<Action>, 4> actionLists;
};
