#pragma once

// Picks the window system for Qt before the application object is made. False, after one line on
// standard error, when there is none to show the window on: Qt would otherwise abort with advice
// to reinstall the program.
bool choose_display_platform();
