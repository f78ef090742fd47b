#include "keep_awake.h"

#include "app/qt/qt_text.h"

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/pwr_mgt/IOPMLib.h>

#include <cstdio>
#include <optional>

// An assertion that keeps the system from sleeping when the user is idle; the display may still
// sleep, and a sleep the user asks for still happens. The system drops it when the process ends.
struct keep_awake::system_hold {
    std::optional<IOPMAssertionID> assertion;
    bool told_not_held = false;

    void take()
    {
        const CFStringRef name = to_qstring(awake_reason).toCFString();
        IOPMAssertionID taken = kIOPMNullAssertionID;
        const IOReturn result = IOPMAssertionCreateWithName(
            kIOPMAssertionTypePreventUserIdleSystemSleep, kIOPMAssertionLevelOn, name, &taken);
        CFRelease(name);
        if (result == kIOReturnSuccess) {
            assertion = taken;
            return;
        }
        if (!told_not_held) {
            told_not_held = true;
            std::fputs("shutdown-timer: the system did not take the assertion against idle "
                       "sleep; it may sleep before the count ends\n",
                       stderr);
        }
    }

    void let_go()
    {
        IOPMAssertionRelease(*assertion);
        assertion.reset();
    }
};

keep_awake::keep_awake() : held(std::make_unique<system_hold>()) {}

keep_awake::~keep_awake()
{
    hold(false);
}

void keep_awake::hold(bool wanted)
{
    if (wanted && !held->assertion)
        held->take();
    if (!wanted && held->assertion)
        held->let_go();
}
