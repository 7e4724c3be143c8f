/*
 * Turns a list of source files into a GoogleTest filter that names the registered cases defined in
 * them. The entry point reads the list from the arguments, walks every registered suite and keeps
 * a case when its recorded file matches a listed source and the filter already in force accepts
 * its name. The accepted names then replace that filter, so the old one is evaluated here,
 * exclusions included. GoogleTest must already have parsed its own flags, and the tests must not
 * have started.
 */
#include "tests/support/TestSelection.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <vector>

namespace
{
// Empty parts are dropped, so "a::b:" gives "a" and "b". The parts are views into the text, which
// must outlive them.
std::vector<std::string_view> split (std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    while (! text.empty())
    {
        const auto end = text.find (separator);
        if (end != 0)
            parts.push_back (text.substr (0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix (end + 1);
    }
    return parts;
}

// GoogleTest's pattern: '*' any run of characters, '?' any one character.
bool matchesPattern (std::string_view pattern, std::string_view name)
{
    // On a mismatch the latest '*' takes one more character and matching resumes behind it. With
    // "A*c" and "Abcc", the star first takes "b", then "bc", and the last "c" completes the match.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n]))
        {
            ++p;
            ++n;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            starP = p++;
            starN = n;
        }
        else if (starP != std::string_view::npos)
        {
            p = starP + 1;
            n = ++starN;
        }
        else
            return false;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool matchesAny (std::string_view patterns, std::string_view name)
{
    for (const auto pattern : split (patterns, ':'))
        if (matchesPattern (pattern, name))
            return true;
    return false;
}

// GoogleTest's filter: positive patterns, then '-' and negative ones; no positive pattern means every case.
bool matchesFilter (std::string_view filter, std::string_view name)
{
    const auto dash = filter.find ('-');
    const auto positive = filter.substr (0, dash);
    // Only the first dash divides the filter: "-Slow.*" has an empty positive part and so accepts
    // every name outside Slow.
    const auto negative = dash == std::string_view::npos ? std::string_view() : filter.substr (dash + 1);
    return (positive.empty() || matchesAny (positive, name)) && ! matchesAny (negative, name);
}

// The compiler records a file as the build named it: absolute, or relative to the build folder.
bool isFile (std::string_view recorded, std::string_view source)
{
    if (recorded.size() < source.size() || recorded.substr (recorded.size() - source.size()) != source)
        return false;
    // The match must begin at a path separator: "tests/a.cpp" fits "/repo/tests/a.cpp" but not
    // "/repo/mytests/a.cpp".
    return recorded.size() == source.size() || recorded[recorded.size() - source.size() - 1] == '/';
}

std::string currentFilter()
{
#ifdef GTEST_FLAG_GET
    return GTEST_FLAG_GET (filter);
#else
    return ::testing::GTEST_FLAG (filter);
#endif
}

void setFilter (const std::string& filter)
{
#ifdef GTEST_FLAG_SET
    GTEST_FLAG_SET (filter, filter);
#else
    ::testing::GTEST_FLAG (filter) = filter;
#endif
}
} // namespace

std::string selectCasesOfSources (int argc, char** argv)
{
    constexpr std::string_view option = "--sources=";
    std::string_view sourceList;
    // When the option is repeated, the last one wins.
    for (int i = 1; i < argc; ++i)
        if (std::string_view argument = argv[i]; argument.substr (0, option.size()) == option)
            sourceList = argument.substr (option.size());
    if (sourceList.empty())
        return {};

    const auto sources = split (sourceList, ':');
    const auto filter = currentFilter();
    const auto& unitTest = *::testing::UnitTest::GetInstance();

    // Whole suites are named by their suite pattern, which keeps the filter short.
    std::map<std::string, std::vector<std::string>> selected;
    std::map<std::string, bool> wholeSuite;
    bool anyOfSources = false;
    for (int s = 0; s < unitTest.total_test_suite_count(); ++s)
    {
        const auto& suite = *unitTest.GetTestSuite (s);
        for (int t = 0; t < suite.total_test_count(); ++t)
        {
            const auto& info = *suite.GetTestInfo (t);
            bool ofSources = false;
            for (const auto source : sources)
                ofSources = ofSources || isFile (info.file(), source);
            // Recorded before the filter is applied, so a filter that excludes every case of the
            // sources is not reported as an error.
            anyOfSources = anyOfSources || ofSources;

            const auto name = std::string (suite.name()) + "." + info.name();
            const bool runs = ofSources && matchesFilter (filter, name);
            auto [whole, added] = wholeSuite.try_emplace (suite.name(), true);
            // One case that does not run clears the mark for good. A suite spread over several
            // files, or partly filtered out, is then listed case by case, since its pattern would
            // also select the others.
            whole->second = whole->second && runs;
            if (runs)
                selected[suite.name()].push_back (name);
        }
    }
    if (! anyOfSources)
        return "No test case of this executable is defined in " + std::string (sourceList);

    std::string narrowed;
    for (const auto& [suite, names] : selected)
    {
        if (wholeSuite[suite])
            narrowed += suite + ".*:";
        else
            for (const auto& name : names)
                narrowed += name + ":";
    }
    // An empty positive part would select every case: a pattern no case name can match selects none.
    setFilter (narrowed.empty() ? std::string ("-*") : narrowed);
    return {};
}
