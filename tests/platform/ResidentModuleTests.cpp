// The code and constant data of a loaded module made resident in one call, so that the audio thread never
// faults in a page of code it runs for the first time or of a table it reads for the first time.

#include "platform/ResidentModule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// One mapping of this process as /proc/self/smaps describes it.
struct Mapping
{
    std::uintptr_t start = 0, end = 0;
    std::string permissions, path;
    long sizeKb = 0, rssKb = 0;
};

std::vector<Mapping> mappings()
{
    std::vector<Mapping> all;
    std::ifstream smaps ("/proc/self/smaps");
    for (std::string line; std::getline (smaps, line);)
    {
        std::istringstream words (line);
        std::string first;
        words >> first;
        if (const auto dash = first.find ('-'); dash != std::string::npos && first.back() != ':')
        {
            Mapping m;
            m.start = std::stoull (first.substr (0, dash), nullptr, 16);
            m.end = std::stoull (first.substr (dash + 1), nullptr, 16);
            std::string offset, device, inode;
            words >> m.permissions >> offset >> device >> inode >> m.path;
            all.push_back (m);
        }
        else if (! all.empty() && (first == "Size:" || first == "Rss:"))
        {
            words >> (first == "Size:" ? all.back().sizeKb : all.back().rssKb);
        }
    }
    return all;
}

// Only its address is used.
[[gnu::noinline]] int anchorFunction (int x)
{
    return x + 1;
}

TEST (ResidentModule, EveryPageOfTheModulesCodeIsMappedAfterwards)
{
    const auto* anchor = reinterpret_cast<const void*> (&anchorFunction);
    EXPECT_GT (makeModuleResident (anchor), 0u);

    const auto at = reinterpret_cast<std::uintptr_t> (anchor);
    std::string modulePath;
    for (const auto& m : mappings())
        if (at >= m.start && at < m.end)
            modulePath = m.path;
    ASSERT_FALSE (modulePath.empty());

    int codeMappings = 0;
    for (const auto& m : mappings())
    {
        if (m.path != modulePath || m.permissions.find ('x') == std::string::npos)
            continue;
        ++codeMappings;
        EXPECT_EQ (m.rssKb, m.sizeKb) << m.path << " " << m.permissions;
    }
    EXPECT_GE (codeMappings, 1);
}

TEST (ResidentModule, AnAddressOutsideEveryModuleIsLeftAlone)
{
    const auto heapValue = std::make_unique<int> (0);
    EXPECT_EQ (makeModuleResident (heapValue.get()), 0u);
    EXPECT_EQ (makeModuleResident (nullptr), 0u);
}
} // namespace
