#pragma once

#include "ui/pages/PageDescription.h"

#include <functional>
#include <memory>
#include <vector>

// One file a page is built from as it was read: its full path, its size (-1: the file was missing) and a
// hash of its bytes. A file rewritten with other bytes is another version, however soon after the first.
struct PageSourceVersion
{
    juce::String path;
    juce::int64 size = -1;
    std::size_t hash = 0;

    bool operator== (const PageSourceVersion&) const = default;

    // The version the file has on disk now.
    static PageSourceVersion of (const juce::File& file);
};

// What every page description of one page file holds the same: the page data and the component definitions of
// the page and its imports, with the versions of the files they were read from. Nobody writes it once built.
struct SharedPage
{
    PageData data;
    DefinitionsMap definitions;
    std::vector<PageSourceVersion> sources;
};

// The process-wide register of built pages, one per page file. A page is built once and shared while somebody
// holds it and none of the files it was read from has changed on disk; the last user to let go frees it.
// Users only read it (they hold it as const). Any thread except the audio thread: a build runs under the
// register's lock, so instances that open at the same time read the files once.
namespace SharedPageContent
{
using Builder = std::function<std::shared_ptr<const SharedPage>()>;

// The page of `pageFile`: the one some user holds when its files are unchanged, otherwise what `build` gives
// (null: the page could not be built; nothing is remembered and the next request builds anew).
std::shared_ptr<const SharedPage> acquire (const juce::File& pageFile, const Builder& build);

// Page files whose built page somebody holds now (for tests and diagnostics).
int pagesInUse();
} // namespace SharedPageContent
