#include "program_change.h"

#include <QLineEdit>
#include <QVariant>

namespace
{

// The line's dynamic property while the program itself changes its text.
constexpr char program_change[] = "shutdown_timer_program_change";

} // namespace

void change_as_program(QLineEdit *line, const std::function<void()> &change)
{
    // A change made within another keeps the mark until the outer one ends.
    const bool outer = program_is_changing(line);
    line->setProperty(program_change, true);
    change();
    line->setProperty(program_change, outer);
}

bool program_is_changing(const QLineEdit *line)
{
    return line->property(program_change).toBool();
}
