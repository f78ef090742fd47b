#include "core_test.h"

#include "app/one_per_session.h"

#include <chrono>
#include <string_view>

std::ostream &operator<<(std::ostream &out, start_outcome outcome)
{
    switch (outcome) {
    case start_outcome::only_copy:
        return out << "only copy";
    case start_outcome::handed_over:
        return out << "handed over";
    case start_outcome::no_answer:
        return out << "no answer";
    case start_outcome::check_failed:
        return out << "check failed";
    }
    return out << "?";
}

namespace
{

// A session scripted one try at a time: the lock's answers ('t' taken, 'h' held elsewhere, 'f'
// failed), the running copy's ('y' brought forward, 'n' not reached), and how many pauses there
// is time for.
struct scripted_session {
    std::string_view lock;
    std::string_view running_copy;
    int pauses;

    std::size_t locks_tried = 0;
    std::size_t copies_asked = 0;
    int paused = 0;

    start_outcome check()
    {
        return check_session({
            [this] {
                const char answer = lock.at(locks_tried++);
                return answer == 't'   ? lock_attempt::taken
                       : answer == 'h' ? lock_attempt::held_elsewhere
                                       : lock_attempt::failed;
            },
            [this] { return running_copy.at(copies_asked++) == 'y'; },
            [this] { return paused++ < pauses; },
        });
    }
};

} // namespace

TEST_CASE("a start takes the lock, hands over to the running copy, or waits for it to end")
{
    const struct {
        const char *name;
        scripted_session session;
        start_outcome outcome;
        std::size_t copies_asked;
    } cases[] = {
        {"nobody runs", {"t", "", 100}, start_outcome::only_copy, 0},
        {"a copy runs", {"h", "y", 100}, start_outcome::handed_over, 1},
        {"the running copy starts to listen late",
         {"hhh", "nny", 100},
         start_outcome::handed_over,
         3},
        {"the running copy is on its way out", {"hhht", "nnn", 100}, start_outcome::only_copy, 3},
        {"the running copy never answers", {"hhhh", "nnnn", 3}, start_outcome::no_answer, 4},
        {"no time to wait at all", {"h", "n", 0}, start_outcome::no_answer, 1},
        {"the lock cannot be had", {"f", "", 100}, start_outcome::check_failed, 0},
        {"the lock fails after waiting", {"hhf", "nn", 100}, start_outcome::check_failed, 2},
    };
    for (auto row : cases) {
        CAPTURE(row.name);
        CHECK(row.session.check() == row.outcome);
        CHECK(row.session.copies_asked == row.copies_asked);
        // Every try of the lock, but the one that decided, is followed by one pause.
        CHECK(row.session.paused ==
              int(row.session.locks_tried) - 1 + (row.outcome == start_outcome::no_answer ? 1 : 0));
    }
}

TEST_CASE("a pause waits its step, and is over once the deadline has passed")
{
    using namespace std::chrono;
    const auto started = steady_clock::now();
    const auto pause = pause_until(started + milliseconds(120), milliseconds(50));
    int pauses = 0;
    while (pause())
        ++pauses;
    CHECK(steady_clock::now() - started >= milliseconds(120));
    // Each pause sleeps its whole step, never spinning: three cover the time, or fewer on a slow
    // machine.
    CHECK(pauses <= 3);

    CHECK_FALSE(pause_until(steady_clock::now())());
}
