#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vantor::test
{
// Sets (or, with no value, removes) an environment variable for the lifetime of the object and restores
// the previous state afterwards. Tests that use it must not run threads that read the environment.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (std::string variableName, std::optional<std::string> value)
        : name (std::move (variableName))
    {
        if (const char* old = std::getenv (name.c_str()))
            previous = old;

        apply (value);
    }

    ~ScopedEnvironmentVariable() { apply (previous); }

    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

private:
    void apply (const std::optional<std::string>& value) const
    {
        if (value)
            ::setenv (name.c_str(), value->c_str(), 1);
        else
            ::unsetenv (name.c_str());
    }

    std::string name;
    std::optional<std::string> previous;
};
} // namespace vantor::test
