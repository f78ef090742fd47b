/*
 * Checks the warning's text, which is the status line followed by the local time at which its
 * count ends. Each row sets the process's time zone, has shutdown_local_time work out the end from
 * the line and a fixed present, and passes both line and result to warning_body. The zone is
 * process-wide state, so a guard object sets it for one row and puts it back before the next.
 */
#include "core_test.h"

#include "app/warning_body.h"
#include "countdown/shutdown_clock.h"
#include "countdown/status_line.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace
{

// The process's time zone set to a fixed offset from UTC, as the C libraries of both systems read
// it from TZ (Windows's reads no rules for summer time), and set back afterwards.
class time_zone
{
  public:
    explicit time_zone(const char *rule)
    {
        // Copied into a string before set runs, because changing the environment may invalidate
        // the pointer that getenv returned.
        if (const char *before = std::getenv("TZ"))
            previous = before;
        set(rule);
    }
    ~time_zone() { set(previous ? previous->c_str() : nullptr); }
    // A copy would put the old zone back a second time, possibly while another object's zone is
    // meant to be in force.
    time_zone(const time_zone &) = delete;
    time_zone &operator=(const time_zone &) = delete;

  private:
    static void set(const char *rule)
    {
#ifdef _WIN32
        // Windows removes a variable that is given an empty value, so this also covers the case of
        // no rule.
        _putenv_s("TZ", rule ? rule : "");
        _tzset();
#else
        if (rule)
            setenv("TZ", rule, 1);
        else
            unsetenv("TZ");
        // The C library keeps the zone it has read, and localtime_r need not look at TZ again, so
        // a changed variable is made to count here.
        tzset();
#endif
    }

    // Nothing if TZ was not set at the start; the destructor then unsets it rather than leaving it
    // empty.
    std::optional<std::string> previous;
};

std::chrono::system_clock::time_point at_unix_time(std::time_t seconds)
{
    return std::chrono::system_clock::from_time_t(seconds);
}

// 3 January 2027, 15:39:30 and 15:59:30 UTC.
constexpr std::time_t winter_afternoon = 1798990770;
// Eight hours east this is 23:59:30, so a count of 40 seconds ends at 00:00:10 on the next day.
constexpr std::time_t before_four = 1798991970;

} // namespace

TEST_CASE("the warning names the local clock time of the shutdown")
{
    // In TZ rules the sign counts westwards, so CST-8 is eight hours ahead of UTC and EST5 five
    // behind. The minute is cut off, not rounded: from 15:39:30, 29 seconds end at 15:39:59 and
    // show 15:39, while 59 end at 15:40:29 and show 15:40. Rows whose line names no time to come
    // expect the line back unchanged.
    const struct {
        const char *name;
        const char *zone;
        std::time_t now;
        std::u16string line;
        std::u16string body;
    } cases[] = {
        {"eight hours east", "CST-8", winter_afternoon, u"59秒后关机",
         u"59秒后关机，将于 23:40 关机"},
        {"at UTC", "UTC0", winter_afternoon, u"59秒后关机", u"59秒后关机，将于 15:40 关机"},
        {"five hours west", "EST5", winter_afternoon, u"59秒后关机",
         u"59秒后关机，将于 10:40 关机"},
        {"past midnight", "CST-8", before_four, u"40秒后关机", u"40秒后关机，将于 00:00 关机"},
        {"the minute the count ends in, not the next", "UTC0", winter_afternoon, u"29秒后关机",
         u"29秒后关机，将于 15:39 关机"},
        {"a count of hours", "UTC0", winter_afternoon, u"7200秒后关机",
         u"7200秒后关机，将于 17:39 关机"},
        {"a count at zero", "UTC0", winter_afternoon, u"0秒后关机", u"0秒后关机，将于 15:39 关机"},
        {"a count typed without the suffix", "UTC0", winter_afternoon, u"59",
         u"59，将于 15:40 关机"},
        {"a count beyond the calendar", "UTC0", winter_afternoon, countdown_text(largest),
         countdown_text(largest)},
        {"a count below zero", "UTC0", winter_afternoon, u"-5秒后关机", u"-5秒后关机"},
        {"the idle text", "UTC0", winter_afternoon, std::u16string(idle_text),
         std::u16string(idle_text)},
        {"the bad-count text", "UTC0", winter_afternoon, std::u16string(bad_count_text),
         std::u16string(bad_count_text)},
        {"a cleared line", "UTC0", winter_afternoon, u"", u""},
    };
    for (const auto &row : cases) {
        CAPTURE(row.name);
        // Has to live until the local time is worked out; its destructor restores the old zone at
        // the end of each round, even if a check throws.
        const time_zone zone(row.zone);
        const std::optional<std::tm> shutdown_at =
            shutdown_local_time(row.line, at_unix_time(row.now));
        CHECK(warning_body(row.line, shutdown_at) == row.body);
    }
}
