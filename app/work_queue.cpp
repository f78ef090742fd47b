#include "work_queue.h"

void work_queue::push(std::function<void()> work)
{
    const std::lock_guard lock(mutex);
    waiting.push_back(std::move(work));
}

void work_queue::run_waiting()
{
    std::deque<std::function<void()>> taken;
    {
        const std::lock_guard lock(mutex);
        taken.swap(waiting);
    }
    for (const std::function<void()> &work : taken)
        work();
}
