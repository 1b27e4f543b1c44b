#pragma once

class QString;
class QWidget;

// Shows a short note just above the widget, in place of whatever the demo would
// really do. The tip belongs to the window, so it goes as soon as the cursor leaves it.
void showDemoTip(QWidget *window, QWidget *widget, const QString &text);
