// A plug-in client may move the message thread (a host attaching its run loop): the instance's main
// registration follows the thread that runs the queue runner, and the thread left behind posts like
// any other thread.
#include "runtime/JuceOutboundQueueRunner.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace
{
struct MessagePoster : LifetimeAwareUIThreadEnqueuer<ThreadEnqueuer>
{
    using LifetimeAwareUIThreadEnqueuer::LifetimeAwareUIThreadEnqueuer;
    ~MessagePoster() override { cancelPendingCalls(); }
};

} // namespace

TEST (MessageThreadMove, TheMainRegistrationFollowsTheRunner)
{
    PerThreadQueues queues (64);
    UIThreadQueuesRunner runner (queues);
    MessagePoster poster (queues);

    // The message thread (the test's main thread) runs a pass: posting there runs at once.
    runner.timerCallback();
    ASSERT_EQ (queues.getCurrentThreadEnqueuer(), &queues.getMainEnqueuer());
    bool ranAtOnce = false;
    poster.postToUIThread ([&] { ranAtOnce = true; });
    EXPECT_TRUE (ranAtOnce);

    // The message thread moves to another thread, whose passes run the runner from now on.
    std::latch moved (1), mainPosted (1), done (1);
    std::thread::id ranOn;
    bool newThreadRanAtOnce = false;
    std::thread host (
        [&]
        {
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            runner.timerCallback();
            moved.count_down();
            mainPosted.wait();

            // The queued call of the old thread runs in this thread's next pass.
            runner.timerCallback();
            poster.postToUIThread ([&] { newThreadRanAtOnce = true; });
            done.count_down();
        });

    moved.wait();
    bool ranOnOldThread = false;
    poster.postToUIThread (
        [&]
        {
            ranOnOldThread = true;
            ranOn = std::this_thread::get_id();
        });
    EXPECT_FALSE (ranOnOldThread) << "the old message thread is an ordinary thread now";
    EXPECT_EQ (queues.getCurrentThreadEnqueuer(), nullptr);
    mainPosted.count_down();
    done.wait();
    const auto hostId = host.get_id();
    host.join();

    EXPECT_TRUE (ranOnOldThread);
    EXPECT_EQ (ranOn, hostId);
    EXPECT_TRUE (newThreadRanAtOnce);

    // The message thread is back here: the next pass binds this thread again.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    runner.timerCallback();
    EXPECT_EQ (queues.getCurrentThreadEnqueuer(), &queues.getMainEnqueuer());
}
