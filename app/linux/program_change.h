#pragma once

#include <functional>

class QLineEdit;

// Makes a change to a line edit's text as the program's own: the textChanged it brings is told
// apart from any other (typing, an input method, text set through the accessibility interface) by
// program_is_changing, which holds while the change runs.
void change_as_program(QLineEdit *line, const std::function<void()> &change);
bool program_is_changing(const QLineEdit *line);
