#pragma once

#include <memory>

// What the page builder makes of a page-data file, shared by the editors of an instance: five shared
// parts and the scale they were built at. Copies share the parts; a default description is empty. The
// wrapper holds one; it joins the page builder when the editor's pages are built.
struct PageDescription
{
    std::shared_ptr<const void> page;
    std::shared_ptr<const void> components;
    std::shared_ptr<const void> styles;
    std::shared_ptr<const void> resources;
    std::shared_ptr<const void> dataModel;
    float scale = 0.0f;

    bool isEmpty() const noexcept { return page == nullptr; }
};
