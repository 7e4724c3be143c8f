/*
 * Builds widgets from component records, and walks the same tree to register images and to count
 * components. Building picks a creator by the record's index in the variant; the creator for
 * custom components calls back into that dispatch for each child, so nesting is plain recursion.
 * The three walks share one test for whether a definition may be expanded, which keeps them in
 * agreement. Each keeps a path of the type names being expanded, pushed before the children and
 * popped after them, and building also combines handle remappings on the way down.
 */
#include "ui/pages/ComponentFactory.h"

#include "ui/overlays/TouchConnectableEnvelopeOverlay.h"
#include "ui/overlays/TouchConnectableKnobOverlay.h"
#include "ui/overlays/TouchConnectableNumericOverlay.h"
#include "ui/overlays/TouchConnectableTextEditorOverlay.h"
#include "ui/overlays/TouchMenuOverlay.h"
#include "ui/widgets/ConnectableButton.h"
#include "ui/widgets/ConnectableComboBox.h"
#include "ui/widgets/ConnectableEditNumberSlider.h"
#include "ui/widgets/ConnectableImageComponent.h"
#include "ui/widgets/ConnectableIndicator.h"
#include "ui/widgets/ConnectableKnob.h"
#include "ui/widgets/ConnectableMeter.h"
#include "ui/widgets/TouchConnectableButton.h"
#include "ui/widgets/TouchConnectableComboBox.h"
#include "ui/widgets/TouchConnectableEnvelope.h"
#include "ui/widgets/TouchConnectableKnob.h"
#include "ui/widgets/TouchConnectableLabel.h"
#include "ui/widgets/TouchConnectableSlider.h"

#include <algorithm>

// Looks up the data model elements a widget works with. Names are remapped only for the lookup: if
// "A" is remapped to "B", the element of "B" is stored under "A", so the widget can go on using
// the names of its record.
ElementMap buildElementMap (const ComponentDataBase& record, const BoundsData& bounds,
                            NumericDataModel<juce::String>& dataModel, const HandleRemapping& remapping)
{
    ElementMap map;

    for (const auto& name : record.elementNames())
    {
        auto element = dataModel.getElement (remapping.remap (name));
        map.elements[name] = element;
        // The copy into the map has to come first, because the move may leave the local element
        // empty. This list keeps the order of the record's names, including repeats.
        map.handleElements.push_back (std::move (element));
    }

    // These elements go only into the invalidating list and cannot be found by name in the map.
    for (const auto& name : bounds.additionalInvalidatingHandles)
        map.invalidatingElements.push_back (dataModel.getElement (remapping.remap (name)));

    return map;
}

// Gives null for an unknown type, for a path that already holds the maximum number of types, and
// for a type that is already being expanded. With the path A, B, asking for A again gives null,
// which ends a definition that contains itself. The result points into the map, so it is valid
// only while that entry exists.
const DefinitionsMap::mapped_type* definitionToBuild (const DefinitionsMap& definitions, const juce::String& type,
                                                      const std::vector<juce::String>& path)
{
    const auto found = definitions.find (type);

    if (found == definitions.end() || path.size() >= maximumDefinitionDepth
        || std::find (path.begin(), path.end(), type) != path.end())
        return nullptr;

    return &found->second;
}

namespace ComponentCreators
{
// Every handler gets the component's remapping, since these actions have none of their own. The
// list keeps the order of the record.
ActionHandlerList overlayActions (ComponentFactoryContext& context, const TouchOverlayData& record,
                                  const HandleRemapping& remapping)
{
    ActionHandlerList list;

    for (const auto& action : record.actions)
        list.emplace_back (action.onAction,
                           context.actionHandlerFactory.createHandler (
                               action.handler, action.handleName, action.additionalData, context.dataModel, remapping));
    return list;
}

// Uses nothing but the bounds; the other parameters are there to fit the creator signature. The
// custom creator also falls back to it when a definition cannot be expanded.
ComponentHolder null (ComponentFactoryContext&, const ComponentData&, const HandleRemapping&, const BoundsData& bounds)
{
    return ComponentHolder (std::make_unique<ConnectableNullComponent> (bounds));
}

ComponentHolder focus (ComponentFactoryContext& context, const ComponentData& data, const HandleRemapping& remapping,
                       const BoundsData& bounds)
{
    // std::get throws if the record is of another kind, so this creator must stay at the table
    // index of its alternative.
    const auto& record = std::get<TouchConnectableFocusComponentData> (data);
    auto elements = buildElementMap (record, bounds, context.dataModel, remapping);
    return ComponentHolder (std::make_unique<TouchConnectableFocusComponent> (bounds, record, elements));
}

ComponentHolder touchComboBox (ComponentFactoryContext& context, const ComponentData& data,
                               const HandleRemapping& remapping, const BoundsData& bounds)
{
    const auto& record = std::get<TouchConnectableComboBoxData> (data);
    auto elements = buildElementMap (record, bounds, context.dataModel, remapping);
    return ComponentHolder (
        std::make_unique<TouchConnectableComboBox> (bounds, record, context.assets, elements, &context.overlaySupport));
}

// Builds the container first and then its children, each through the general dispatch, so a child
// may itself be custom. Nested calls share the building path in the context.
ComponentHolder custom (ComponentFactoryContext& context, const ComponentData& data, const HandleRemapping& remapping,
                        const BoundsData& bounds)
{
    const auto& record = std::get<CustomComponentData> (data);
    auto& path = context.buildingPath;
    const auto* found = definitionToBuild (context.definitions, record.type, path);

    // An unknown, recursive or too deeply nested type becomes an empty placeholder, and the rest
    // of the page is still built.
    if (found == nullptr)
        return null (context, data, remapping, bounds);

    const auto& definition = found->first;

    std::vector<CustomComponent::ActionEntry> actions;
    // An action's own remapping is combined with the one handed down to this component, so a
    // definition can be reused with different handles.
    for (const auto& action : definition.actions)
    {
        auto handler = context.actionHandlerFactory.createHandler (
            action.handler, action.handleName, action.additionalData, context.dataModel,
            HandleRemapping::combine (remapping, action.handleRemapping));

        CustomComponent::ActionEntry entry;
        entry.kind = action.onAction;
        // An empty handler leaves the action empty, but the entry is still added with its kind.
        // Wrapping it regardless would hide the emptiness behind a lambda that looks callable.
        if (handler)
            entry.action = [handler = std::move (handler)] (CustomComponent& c) { handler (&c); };
        actions.push_back (std::move (entry));
    }

    const auto& bg = definition.background;
    const CustomComponent::Background background { bg.focussedColour, bg.focussedImage, bg.unfocussedColour,
                                                   bg.unfocussedImage };
    auto elements = buildElementMap (record, bounds, context.dataModel, remapping);
    ComponentHolder holder (std::make_unique<CustomComponent> (record.name, bounds, actions, context.assets, background,
                                                               elements, record.handleName, definition.ignoreMousePresses,
                                                               definition.disableCoarseDataWheel));

    path.push_back (record.type);
    // Removes the type again even when building a child throws. It is declared after the push, so
    // it never pops an entry that was not added.
    struct PathGuard
    {
        std::vector<juce::String>& path;
        ~PathGuard() { path.pop_back(); }
    } guard { path };

    // Children are added in the order of the definition, each with its own bounds and with its
    // remapping combined with this component's.
    for (const auto& child : definition.components)
        holder.addChild (createComponentWithRemapping (
            context, child.data, HandleRemapping::combine (remapping, child.handleRemapping), child.bounds));
    return holder;
}
} // namespace ComponentCreators

namespace
{
// One line per record alternative, in the order of ComponentData. ComponentCreators::null stays for
// unknown types and broken definitions only: every record kind has its widget.
constexpr std::array<ComponentCreator, componentAlternativeCount> creatorTable {
    &ComponentCreators::plain<ConnectableButton, 0>,
    &ComponentCreators::plain<ConnectableComboBox, 1>,
    &ComponentCreators::plain<ConnectableDecorator, 2>,
    &ComponentCreators::plain<ConnectableEditNumberSlider, 3>,
    &ComponentCreators::plain<ConnectableImageComponent, 4>,
    &ComponentCreators::plain<ConnectableIndicator, 5>,
    &ComponentCreators::plain<ConnectableKnob, 6>,
    &ComponentCreators::plain<ConnectableMeter, 7>,
    &ComponentCreators::plain<TouchConnectableButton, 8>,
    &ComponentCreators::touchComboBox, // 9 TouchConnectableComboBox
    &ComponentCreators::plain<TouchConnectableEnvelope, 10>,
    &ComponentCreators::overlay<TouchConnectableEnvelopeOverlay, 11>,
    &ComponentCreators::focus, // 12 TouchConnectableFocusComponent
    &ComponentCreators::plain<TouchConnectableKnob, 13>,
    &ComponentCreators::overlay<TouchConnectableKnobOverlay, 14>,
    &ComponentCreators::plain<TouchConnectableLabel, 15>,
    &ComponentCreators::overlay<TouchConnectableMenuOverlay, 16>,
    &ComponentCreators::overlay<TouchConnectableNumericOverlay, 17>,
    &ComponentCreators::plain<TouchConnectableSeparatorComponent, 18>,
    &ComponentCreators::plain<TouchConnectableSlider, 19>,
    &ComponentCreators::overlay<TouchConnectableTextEditorOverlay, 20>,
    &ComponentCreators::custom, // 21 CustomComponent
};

// Follows the tree as the factory would build it. A plain record registers its own assets with the
// folder passed in; a custom one moves on to the folder of its definition, which then applies to
// its children.
void registerAssetsOnPath (AssetMap& assets, const DefinitionsMap& definitions, const juce::File& folder,
                           const ComponentData& data, std::vector<juce::String>& path)
{
    const auto* custom = std::get_if<CustomComponentData> (&data);

    if (custom == nullptr)
    {
        recordOf (data).registerAssets (assets, folder);
        return;
    }

    const auto* found = definitionToBuild (definitions, custom->type, path);

    // Such a component is built as a placeholder, so there are no images to register.
    if (found == nullptr)
        return;

    const auto& [definition, definitionFolder] = *found;
    assets.registerFilmStrip (1, definition.background.focussedImage, definitionFolder);
    assets.registerFilmStrip (1, definition.background.unfocussedImage, definitionFolder);

    // The path holds ancestors only, so two siblings of the same type are both walked. If
    // something throws in between, the path is discarded along with the outermost call.
    path.push_back (custom->type);
    for (const auto& child : definition.components)
        registerAssetsOnPath (assets, definitions, definitionFolder, child.data, path);
    path.pop_back();
}

// Walks the tree the factory would build, one step per component, and stops past the limit.
class ComponentCounter
{
public:
    ComponentCounter (const DefinitionsMap& d, std::size_t l) : definitions (d), limit (l) {}

    // A result above the limit means "too many", not an exact total. With a limit of 3 and a root
    // holding five plain children, the walk stops at the third child and gives 4. The count is not
    // reset, so a counter serves one call.
    std::size_t count (const ComponentData& data)
    {
        visit (data);
        return std::min (counted, limit + 1);
    }

private:
    void visit (const ComponentData& data)
    {
        // Counts before looking at the kind, so a component that would become a placeholder counts
        // as one too.
        if (++counted > limit)
            return;

        const auto* custom = std::get_if<CustomComponentData> (&data);

        if (custom == nullptr)
            return;

        const auto* found = definitionToBuild (definitions, custom->type, path);

        if (found == nullptr)
            return;

        path.push_back (custom->type);

        for (const auto& child : found->first.components)
        {
            // Ends the loop at every level once the limit is passed, which bounds the work even
            // where nested definitions multiply. It breaks rather than returns so that the path is
            // still popped.
            if (counted > limit)
                break;

            visit (child.data);
        }

        path.pop_back();
    }

    // Held by reference, so the map must outlive the counter.
    const DefinitionsMap& definitions;
    const std::size_t limit;
    std::size_t counted = 0;
    std::vector<juce::String> path;
};
} // namespace

std::size_t countComponents (const DefinitionsMap& definitions, const ComponentData& data, std::size_t limit)
{
    return ComponentCounter (definitions, limit).count (data);
}

const std::array<ComponentCreator, componentAlternativeCount>& componentCreators()
{
    return creatorTable;
}

// The range test comes first and guards the table access; an index past the last alternative
// simply gives false.
bool hasWidgetCreator (std::size_t alternative)
{
    return alternative < componentAlternativeCount && creatorTable[alternative] != &ComponentCreators::null;
}

ComponentHolder createComponentWithRemapping (ComponentFactoryContext& context, const ComponentData& data,
                                              const HandleRemapping& remapping, const BoundsData& bounds)
{
    // A variant left without a value by a failed assignment reports an index far outside the
    // table, so it has to be caught before the lookup.
    if (data.valueless_by_exception())
        throw std::bad_variant_access();

    return creatorTable[data.index()](context, data, remapping, bounds);
}

ComponentHolder createComponent (NumericDataModel<juce::String>& dataModel, ActionHandlerFactory& actionHandlerFactory,
                                 const DefinitionsMap& definitions, AssetMap& assets, const ComponentData& data,
                                 const BoundsData& bounds, TouchOverlaySupport& overlaySupport)
{
    // A fresh context for each build, so the building path starts empty and is shared only by the
    // components nested in this one.
    ComponentFactoryContext context { dataModel, actionHandlerFactory, definitions, assets, overlaySupport };
    return createComponentWithRemapping (context, data, HandleRemapping(), bounds);
}

// The folder matters only when the record itself is not custom; inside a definition, the
// definition's own folder takes over.
void registerComponentAssets (AssetMap& assets, const DefinitionsMap& definitions, const juce::File& folder,
                              const ComponentData& data)
{
    std::vector<juce::String> path;
    registerAssetsOnPath (assets, definitions, folder, data, path);
}
