#pragma once

// A start from the desktop's menu keeps its settings file in the user's home folder. The desktop
// entry asks for that with the option --in-home: an entry's working folder (Path=) is taken as it
// stands, with no ~ or $HOME, and without one a launcher starts the program in its own working
// folder, the home folder under most, / under some. A start from a terminal gives no option and
// keeps the folder it was started in.

// Makes the user's home folder the working folder when an argument is --in-home: $HOME, else the
// home folder of the user's account. When that fails it says why in one line on standard error and
// stays where it was started.
void enter_home_folder_if_asked(int argc, char *argv[]);
