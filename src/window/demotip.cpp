/*
 * Shows a 2.5-second tooltip centred 12 pixels above the widget, kept to the window's rectangle.
 */
#include "window/demotip.h"

#include <QPoint>
#include <QToolTip>
#include <QWidget>

void showDemoTip(QWidget *window, QWidget *widget, const QString &text)
{
    const QPoint anchor = widget->mapToGlobal(QPoint(widget->width() / 2, -12));
    QToolTip::showText(anchor, text, window, window->rect(), 2500);
}
