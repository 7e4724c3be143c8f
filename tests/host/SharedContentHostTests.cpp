// Instances of both formats in one process share the content they load (one copy per module): the instance
// that loaded a part first may go, and the others play on with it, sounding as before.

#include "tests/host/SoundingInstance.h"
#include "tests/support/AudioMeasures.h"

#include <array>
#include <cmath>

namespace vantor::test
{
namespace
{
// Levels of one instance's renders of the same note may differ this much (its voices' free-running parts).
constexpr double levelToleranceDb = 1.0;

double noteLevelDb (SoundingInstance& instance)
{
    const auto out = instance.render (0.3, { { 0, noteOn (60) }, { instance.samples (0.25), noteOff (60) } });
    instance.render (1.0); // the release and the effects' tails
    EXPECT_EQ (censusOf (out).nonFinite, 0);
    return 20.0 * std::log10 (std::max (rmsOf (out.left.data(), out.size()), 1.0e-9));
}

TEST (SharedContentHost, InstancesPlayOnAlikeWhenTheFirstUsersOfTheirContentGo)
{
    // Two of each format, created in turns: the first of each format loads the content, the second shares it.
    constexpr std::array<BuiltFormat, 4> formats { BuiltFormat::vst3, BuiltFormat::vst2, BuiltFormat::vst3,
                                                   BuiltFormat::vst2 };
    std::array<std::unique_ptr<SoundingInstance>, 4> instances;
    std::array<double, 4> levels {};
    for (std::size_t i = 0; i < instances.size(); ++i)
    {
        instances[i] = std::make_unique<SoundingInstance> (formats[i], 48000.0, 512);
        ASSERT_TRUE (instances[i]->isReady()) << "instance " << i;
    }
    for (std::size_t i = 0; i < instances.size(); ++i)
    {
        levels[i] = noteLevelDb (*instances[i]);
        EXPECT_GT (levels[i], -60.0) << "instance " << i << " is silent";
    }
    // Within one format the instances play the same data.
    EXPECT_NEAR (levels[2], levels[0], levelToleranceDb);
    EXPECT_NEAR (levels[3], levels[1], levelToleranceDb);

    instances[0].reset();
    instances[1].reset();
    for (const std::size_t i : { std::size_t { 2 }, std::size_t { 3 } })
        EXPECT_NEAR (noteLevelDb (*instances[i]), levels[i], levelToleranceDb) << "instance " << i;

    // A fresh instance of each format takes the content over from those that still hold it.
    for (const std::size_t i : { std::size_t { 0 }, std::size_t { 1 } })
    {
        instances[i] = std::make_unique<SoundingInstance> (formats[i], 48000.0, 512);
        ASSERT_TRUE (instances[i]->isReady()) << "instance " << i;
        EXPECT_NEAR (noteLevelDb (*instances[i]), levels[i + 2], levelToleranceDb) << "instance " << i;
    }
}
} // namespace
} // namespace vantor::test
