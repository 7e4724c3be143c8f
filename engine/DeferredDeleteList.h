#pragma once

#include "engine/ContentBlock.h"

#include <atomic>
#include <memory>

class MorFX;

// Objects that the audio thread may still be using when they are replaced: data blocks and insert
// effects. Any thread appends (lock-free); the message thread's 20 Hz tick counts every entry down and
// deletes it at the fifth tick after it was queued. Only that consumer unlinks entries.
class DeferredDeleteList
{
public:
    static constexpr int ticksBeforeDelete = 4;

    DeferredDeleteList() = default;
    ~DeferredDeleteList();

    DeferredDeleteList (const DeferredDeleteList&) = delete;
    DeferredDeleteList& operator= (const DeferredDeleteList&) = delete;

    // Any thread. Takes ownership of both (either may be null).
    void push (std::unique_ptr<ContentBlock> data, std::unique_ptr<MorFX> effect);

    // Message thread: one tick.
    void tick();

    // Message thread: entries still waiting (for tests and diagnostics).
    int pendingCount();

private:
    struct Node
    {
        Node* next = nullptr;
        int countdown = ticksBeforeDelete;
        std::unique_ptr<ContentBlock> data;
        std::unique_ptr<MorFX> effect;
    };

    // Moves what producers pushed since the last tick to the end of the consumer's list, in push order.
    void collectIncoming();
    static void deleteNode (Node* node);

    std::atomic<Node*> incoming { nullptr };
    Node* first = nullptr; // consumer's list, oldest first
    Node* last = nullptr;
};
