#include "shell/ConstructorTaskList.h"

#include <exception>

std::shared_ptr<ConstructorTaskList> ConstructorTaskList::create()
{
    return std::make_shared<ConstructorTaskList>();
}

ConstructorTaskList::~ConstructorTaskList()
{
    if (std::uncaught_exceptions() > uncaughtAtCreation)
        return;

    // A task may not append further tasks to a list that is going away; take them out first.
    auto pending = std::move (tasks);
    for (auto& task : pending)
        if (task)
            task();
}
