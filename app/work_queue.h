#pragma once

#include <deque>
#include <functional>
#include <mutex>

// Work handed from the ticker thread to the GUI thread. The front end wakes the GUI thread with
// its own event after each push and runs what is waiting there; the queue's lock orders the two
// threads' access to the work, which the toolkit's event queue does too, but unseen by
// ThreadSanitizer.
class work_queue
{
  public:
    void push(std::function<void()> work);
    // Runs, on the GUI thread, the work pushed so far.
    void run_waiting();

  private:
    std::mutex mutex;
    std::deque<std::function<void()>> waiting;
};
