#pragma once

#include <QMainWindow>
#include <QPoint>

// The launcher's one main window. It has no title bar, so it installs itself as an
// application-wide event filter and turns a left press on anything that is neither a
// button nor the news view into a drag that moves the window with the cursor.
class DemoWindow : public QMainWindow
{
public:
    DemoWindow();
    ~DemoWindow() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool dragging = false;
    QPoint dragOffset;
};
