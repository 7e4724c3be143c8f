#pragma once

#include "ui/pages/ComponentHolder.h"
#include "ui/pages/CustomComponent.h"
#include "ui/pages/PageDescription.h"
#include "ui/widgets/OverlaySupport.h"

#include <array>
#include <functional>
#include <variant>

// What every creator of the component factory receives; passed unchanged down the tree.
struct ComponentFactoryContext
{
    NumericDataModel<juce::String>& dataModel;
    ActionHandlerFactory& actionHandlerFactory;
    const DefinitionsMap& definitions;
    AssetMap& assets;
    TouchOverlaySupport& overlaySupport;

    // The custom definitions being built on the current path, innermost last: a definition that contains
    // itself is refused instead of recursing without end.
    std::vector<juce::String> buildingPath {};
};

// Definitions nest at most this deep; anything deeper is built as a null component.
inline constexpr std::size_t maximumDefinitionDepth = 32;

// The definition (with its folder) that a custom record of `type` builds inside the definitions on `path`;
// null for an unknown type, a definition that would contain itself, or nesting past the limit, where a
// null component is built instead.
const DefinitionsMap::mapped_type* definitionToBuild (const DefinitionsMap& definitions, const juce::String& type,
                                                      const std::vector<juce::String>& path);

// The components `data` builds: one for a plain record, a custom component's whole tree by the same
// rules as the factory (unknown types, self-containing definitions and nesting past the limit build one
// null component). The count stops once it passes `limit` and then returns limit + 1, so that a page
// whose definitions grow exponentially costs no more than `limit` steps to refuse.
std::size_t countComponents (const DefinitionsMap& definitions, const ComponentData& data, std::size_t limit);

// Makes the component of one record alternative, already held.
using ComponentCreator = ComponentHolder (*) (ComponentFactoryContext& context, const ComponentData& data,
                                              const HandleRemapping& remapping, const BoundsData& bounds);

inline constexpr std::size_t componentAlternativeCount = std::variant_size_v<ComponentData>;

// The creators by record alternative. Kinds whose widget is not part of the build make a
// ConnectableNullComponent that still follows its record's bounds and visibility rules.
const std::array<ComponentCreator, componentAlternativeCount>& componentCreators();

// Whether the factory builds a real widget for that alternative (not the null stand-in).
bool hasWidgetCreator (std::size_t alternative);

// The elements of one record: its handle names and the bounds' additional invalidating handles, each
// remapped and resolved through the data model.
ElementMap buildElementMap (const ComponentDataBase& record, const BoundsData& bounds,
                            NumericDataModel<juce::String>& dataModel, const HandleRemapping& remapping);

// The widget of `data`, with an empty remapping at the top. Exceptions of widget constructors, of the
// action handler factory and of an empty variant (std::bad_variant_access) propagate; nothing is left
// behind.
ComponentHolder createComponent (NumericDataModel<juce::String>& dataModel, ActionHandlerFactory& actionHandlerFactory,
                                 const DefinitionsMap& definitions, AssetMap& assets, const ComponentData& data,
                                 const BoundsData& bounds, TouchOverlaySupport& overlaySupport);

ComponentHolder createComponentWithRemapping (ComponentFactoryContext& context, const ComponentData& data,
                                              const HandleRemapping& remapping, const BoundsData& bounds);

// Registers every image and film strip the record (for a custom component, its whole tree) will need.
void registerComponentAssets (AssetMap& assets, const DefinitionsMap& definitions, const juce::File& folder,
                              const ComponentData& data);

// Creator helpers, for one-line registration of a widget kind.
namespace ComponentCreators
{
// Widget (bounds, record, assets, elements).
template <typename Widget, std::size_t Alternative>
ComponentHolder plain (ComponentFactoryContext& context, const ComponentData& data, const HandleRemapping& remapping,
                       const BoundsData& bounds)
{
    const auto& record = std::get<Alternative> (data);
    auto elements = buildElementMap (record, bounds, context.dataModel, remapping);
    std::unique_ptr<ConnectableComponent> widget = std::make_unique<Widget> (bounds, record, context.assets, elements);
    return ComponentHolder (std::move (widget));
}

ActionHandlerList overlayActions (ComponentFactoryContext& context, const TouchOverlayData& record,
                                  const HandleRemapping& remapping);

// Widget (bounds, record, assets, elements, actions, overlay support).
template <typename Widget, std::size_t Alternative>
ComponentHolder overlay (ComponentFactoryContext& context, const ComponentData& data, const HandleRemapping& remapping,
                         const BoundsData& bounds)
{
    const auto& record = std::get<Alternative> (data);
    auto actions = overlayActions (context, record, remapping);
    auto elements = buildElementMap (record, bounds, context.dataModel, remapping);
    std::unique_ptr<ConnectableComponent> widget = std::make_unique<Widget> (
        bounds, record, context.assets, elements, std::move (actions), context.overlaySupport);
    return ComponentHolder (std::move (widget));
}

// A ConnectableNullComponent that keeps the record's bounds and visibility rules.
ComponentHolder null (ComponentFactoryContext& context, const ComponentData& data, const HandleRemapping& remapping,
                      const BoundsData& bounds);
ComponentHolder focus (ComponentFactoryContext& context, const ComponentData& data, const HandleRemapping& remapping,
                       const BoundsData& bounds);
// The touch combo box, which opens its menu through the page's overlay support.
ComponentHolder touchComboBox (ComponentFactoryContext& context, const ComponentData& data,
                               const HandleRemapping& remapping, const BoundsData& bounds);
ComponentHolder custom (ComponentFactoryContext& context, const ComponentData& data, const HandleRemapping& remapping,
                        const BoundsData& bounds);
} // namespace ComponentCreators
