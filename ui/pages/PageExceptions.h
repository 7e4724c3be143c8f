#pragma once

#include <juce_core/juce_core.h>

#include <exception>
#include <string>

// A component-definitions file that cannot be opened.
class ComponentDefinitionsDataException : public std::exception
{
public:
    const char* what() const noexcept override { return "Component definitions file is invalid"; }
};

// A page-data file that cannot be opened, or legacy page data that is no usable document.
class PageDataException : public std::exception
{
public:
    explicit PageDataException (std::string text) : message (std::move (text)) {}
    const char* what() const noexcept override { return message.c_str(); }

private:
    std::string message;
};
