// The replaying main of a fuzz entry: every seed, then `--mutations N` (default 2000) mutated inputs made
// from them by a fixed pseudo-random sequence, then every file named on the command line.
//   fuzz_<name>_replay [--mutations N] [--write-seeds FOLDER] [FILE...]
// --write-seeds writes the seeds as files into FOLDER (the starting corpus of a libFuzzer run) and stops.

#include "fuzz/FuzzEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>

namespace
{
// Works on a copy, so the seed stays intact for later rounds. One to four edits are applied in
// turn, each to the result of the one before; a cut may leave nothing, which is why the cases
// check the size again.
FuzzInput mutate (const FuzzInput& seed, std::mt19937& random)
{
    FuzzInput input = seed;
    const int edits = 1 + (int) (random() % 4);
    for (int e = 0; e < edits; ++e)
    {
        // Gives an index below the current size, or 0 for an empty input, where the modulo would
        // divide by zero.
        const auto at = [&] { return input.empty() ? 0 : (std::size_t) (random() % input.size()); };
        switch (random() % 7)
        {
            case 0: // flip a bit
                if (! input.empty())
                    input[at()] ^= (std::uint8_t) (1u << (random() % 8));
                break;
            case 1: // cut the end off
                // The new size is below the old one, so a non-empty input loses at least one byte
                // and may become empty.
                input.resize (at());
                break;
            case 2: // a random byte
                if (! input.empty())
                    input[at()] = (std::uint8_t) random();
                break;
            case 3: // an extreme 32-bit value
                if (input.size() >= 4)
                {
                    static constexpr std::uint32_t extremes[] = { 0u,          1u,          0x7fffffffu,
                                                                  0x80000000u, 0xffffffffu, 0x10000u };
                    const auto value = extremes[random() % std::size (extremes)];
                    // The start lies in 0 to size - 4, so all four bytes fit: a 4-byte input can
                    // only start at 0. memcpy is used because the place need not be aligned.
                    std::memcpy (input.data() + (std::size_t) (random() % (input.size() - 3)), &value, 4);
                }
                break;
            case 4: // insert bytes
            {
                // The place is before an existing byte, so only an empty input grows at its end.
                const auto where = input.begin() + (std::ptrdiff_t) at();
                input.insert (where, 1 + random() % 16, (std::uint8_t) random());
                break;
            }
            case 5: // remove a stretch
                if (! input.empty())
                {
                    const auto from = at();
                    // Limited to what is left after the start: from index 7 of 10 bytes, at most 3
                    // go.
                    const auto count = std::min<std::size_t> (input.size() - from, 1 + random() % 32);
                    input.erase (input.begin() + (std::ptrdiff_t) from, input.begin() + (std::ptrdiff_t) (from + count));
                }
                break;
            default: // copy a stretch over another place
                if (input.size() > 8)
                {
                    const auto from = at(), to = at();
                    // Both stretches must stay inside the input: with 20 bytes, from 5 and to 17,
                    // the count is min(15, 3, 8) = 3. They may overlap, hence memmove.
                    const auto count = std::min<std::size_t> ({ input.size() - from, input.size() - to, 8 });
                    std::memmove (input.data() + to, input.data() + from, count);
                }
                break;
        }
    }
    return input;
}

// The return value is ignored: a reader fails by crashing or by aborting through fuzzFailure,
// which ends the whole replay.
void run (const FuzzInput& input)
{
    LLVMFuzzerTestOneInput (input.data(), input.size());
}
} // namespace

int main (int argc, char* argv[])
{
    long mutations = 2000;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--mutations" && i + 1 < argc)
        {
            // Text that is not a number gives 0, which skips the mutations but still runs the
            // seeds and files.
            mutations = std::strtol (argv[++i], nullptr, 10);
        }
        else if (arg == "--write-seeds" && i + 1 < argc)
        {
            // Acts as soon as it is reached, so no input is run. The folder must already exist,
            // since opening a stream creates none.
            const std::string folder = argv[++i];
            const auto seeds = fuzzSeeds();
            for (std::size_t s = 0; s < seeds.size(); ++s)
            {
                std::ofstream out (folder + "/seed-" + std::to_string (s), std::ios::binary);
                out.write (reinterpret_cast<const char*> (seeds[s].data()), (std::streamsize) seeds[s].size());
                if (! out)
                {
                    std::cerr << "cannot write into " << folder << "\n";
                    return 1;
                }
            }
            std::cout << seeds.size() << " seeds written to " << folder << "\n";
            return 0;
        }
        else
        {
            files.push_back (arg);
        }
    }

    const auto seeds = fuzzSeeds();
    // The mutation loop takes a remainder by the number of seeds, which must not be zero.
    if (seeds.empty())
        fuzzFailure ("no seeds");
    for (const auto& seed : seeds)
        run (seed);

    // The fixed start value makes the generator give the same sequence in each run. One generator
    // serves all mutations, so a given mutation depends on the draws made before it.
    std::mt19937 random (20261214u);
    // Goes round the seeds in turn: with 3 seeds, m = 4 mutates seed 1.
    for (long m = 0; m < mutations; ++m)
        run (mutate (seeds[(std::size_t) m % seeds.size()], random));

    for (const auto& file : files)
    {
        std::ifstream in (file, std::ios::binary);
        run (FuzzInput ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>()));
    }

    // Reached only when no input stopped the process, so this line and exit code 0 mean the replay
    // ran through.
    std::cout << seeds.size() << " seeds, " << mutations << " mutations and " << files.size() << " files read\n";
    return 0;
}
