#pragma once

#include <QByteArray>

class QWidget;

// Shows the window restored if it was minimised, raised above the others and with the keyboard
// focus. A Wayland compositor moves the focus only for a start or a click that the user made,
// which the activation token from that start or click stands for; without one it may only mark
// the window as asking for attention.
void bring_forward(QWidget *window, const QByteArray &activation_token = {});
