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

    explicit PageBuilder (DefinitionsCache& cache) : cache (cache) {}

    // Reads each of `names` (relative to `folder`) and, depth first, the files it imports. Each file is
    // read once, so an import cycle ends; missing or invalid files are skipped with their imports.
    void loadImports (const juce::File& folder, const std::vector<juce::String>& names, int depth = 0);

    // The files read, in the order they were read.
    const std::vector<std::shared_ptr<ComponentDefinitions>>& getLoadedFiles() const noexcept { return loaded; }

private:
    DefinitionsCache& cache;
    std::set<juce::String> seen;
    std::vector<std::shared_ptr<ComponentDefinitions>> loaded;
};

// The page description of a page-data file at `scale`, with every tab's images registered (which starts
// their loads). An unreadable page-data file gives a description without page data and with the reader's
// message as its load error; nothing throws.
PageDescription buildPageDescription (const juce::File& path, float scale);
