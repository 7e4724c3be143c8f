#pragma once

#include <functional>
#include <memory>
#include <vector>

// Work that needs a completely built instance. Every constructor of the instance's class tree may
// append tasks; whoever drops the last reference to the list (the factory) runs them in order,
// unless an exception is on its way out, in which case they are discarded.
class ConstructorTaskList
{
public:
    using Task = std::function<void()>;

    static std::shared_ptr<ConstructorTaskList> create();

    ConstructorTaskList() = default;
    ~ConstructorTaskList();

    ConstructorTaskList (const ConstructorTaskList&) = delete;
    ConstructorTaskList& operator= (const ConstructorTaskList&) = delete;

    void append (Task task) { tasks.push_back (std::move (task)); }
    std::size_t size() const noexcept { return tasks.size(); }

private:
    std::vector<Task> tasks;
    int uncaughtAtCreation = std::uncaught_exceptions();
};
