/*
 * Producers push nodes onto an atomic stack; the consumer moves that whole stack into its own list
 * before it counts down, deletes or counts entries. Each node starts at the same countdown and the
 * list keeps push order, so expired entries are found at the front.
 */
#include "engine/DeferredDeleteList.h"

DeferredDeleteList::~DeferredDeleteList()
{
    collectIncoming();
    while (first != nullptr)
    {
        Node* next = first->next;
        deleteNode (first);
        first = next;
    }
}

void DeferredDeleteList::push (std::shared_ptr<ContentBlock> data)
{
    if (data == nullptr)
        return;

    auto* node = new Node();
    node->data = std::move (data);

    // Multi-producer push onto a stack; the consumer takes the whole stack at once, so there is no ABA.
    Node* top = incoming.load (std::memory_order_relaxed);
    // A failed exchange reloads `top`, so the link must be set again on each try. Release pairs
    // with the acquire in collectIncoming, which then sees the node's data.
    do
        node->next = top;
    while (! incoming.compare_exchange_weak (top, node, std::memory_order_release, std::memory_order_relaxed));
}

void DeferredDeleteList::collectIncoming()
{
    Node* stack = incoming.exchange (nullptr, std::memory_order_acquire);

    // The stack holds the newest first: reverse it to keep push order.
    Node* ordered = nullptr;
    // The top of the stack is the newest node, so it is the tail once reversed.
    Node* orderedLast = stack;
    while (stack != nullptr)
    {
        Node* next = stack->next;
        stack->next = ordered;
        ordered = stack;
        stack = next;
    }

    if (ordered == nullptr)
        return;
    if (last != nullptr)
        last->next = ordered;
    else
        first = ordered;
    last = orderedLast;
}

void DeferredDeleteList::tick()
{
    collectIncoming();

    // The countdown runs 4, 3, 2, 1, 0, -1: the fifth tick deletes.
    for (Node* node = first; node != nullptr; node = node->next)
        --node->countdown;

    while (first != nullptr && first->countdown < 0)
    {
        Node* next = first->next;
        deleteNode (first);
        first = next;
    }
    // A stale tail would make the next append write into a deleted node.
    if (first == nullptr)
        last = nullptr;
}

int DeferredDeleteList::pendingCount()
{
    collectIncoming();
    int count = 0;
    for (Node* node = first; node != nullptr; node = node->next)
        ++count;
    return count;
}

void DeferredDeleteList::deleteNode (Node* node)
{
    delete node;
}
