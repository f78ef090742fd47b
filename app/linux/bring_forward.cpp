#include "bring_forward.h"

#include <QWidget>

void bring_forward(QWidget *window, const QByteArray &activation_token)
{
    // Qt 6.4 on Wayland hands the compositor the token it finds in this variable when it asks for
    // the focus, then clears it.
    if (!activation_token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activation_token);
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
