#pragma once

#include "ui/pages/PageDescription.h"

#include <set>

// Reads a page-data file and the component-definitions files it imports into a page description.
class PageBuilder
{
public:
    using DefinitionsCache = PageDataFileCacheInterface<ComponentDefinitions>;

    // Import chains deeper than this are not followed.
    static constexpr int maximumImportDepth = 32;

    // Imports are read only from inside `roots` (links resolved), as page images are.
    PageBuilder (DefinitionsCache& cache, std::vector<juce::File> roots) : cache (cache), roots (std::move (roots)) {}

    // Reads each of `names` (relative to `folder`) and, depth first, the files it imports. Each file is
    // read once, so an import cycle ends; missing or invalid files, and files whose path with every link
    // resolved lies outside the roots, are skipped with their imports.
    void loadImports (const juce::File& folder, const std::vector<juce::String>& names, int depth = 0);

    // Every file looked at (read, missing, refused or outside the roots), by full path.
    const std::set<juce::String>& getVisitedFiles() const noexcept { return seen; }

    // The files read, in the order they were read.
    const std::vector<std::shared_ptr<ComponentDefinitions>>& getLoadedFiles() const noexcept { return loaded; }

private:
    bool isInsideRoots (const juce::File& file) const;

    DefinitionsCache& cache;
    std::vector<juce::File> roots;
    std::set<juce::String> seen;
    std::vector<std::shared_ptr<ComponentDefinitions>> loaded;
};

// The components every tab of `description` builds together; counting stops once it passes `limit` (the
// result is then limit + 1).
std::size_t countPageComponents (const PageDescription& description, std::size_t limit);

// The page description of a page-data file at `scale`, with every tab's images registered (which starts
// their loads). An unreadable page-data file, or a page that would build more than maximumPageComponents
// components, gives a description without page data and with the reason as its load error; nothing
// throws.
PageDescription buildPageDescription (const juce::File& path, float scale);
