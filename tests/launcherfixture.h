#pragma once

// What the window-level suites share: the launcher assembled as main assembles it, and
// ways to find the parts of it that a user sees change.
#include "app/startup.h"
#include "ui_updater.h"
#include "window/demowindow.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace LauncherFixture {

struct Launcher
{
    DemoWindow window;
    Ui_Updater ui;
    Launcher() { assembleLauncher(&window, &ui); }
};

inline QTimer *demoTimerOf(QWidget *window)
{
    const auto timers = window->findChildren<QTimer *>(QString(), Qt::FindChildrenRecursively);
    for (QTimer *timer : timers) {
        if (timer->property("tessalyDemoProgress") == QVariant(true))
            return timer;
    }
    return nullptr;
}

inline QWidget *shownTip()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Where QToolTip puts a tip relative to the point it is given; the same for every tip,
// so a shown tip tells the point it was anchored at.
inline QPoint tipPlacementOffset()
{
    const QPoint probe(300, 300);
    QToolTip::showText(probe, QStringLiteral("probe"));
    QWidget *tip = shownTip();
    const QPoint offset = tip ? tip->pos() - probe : QPoint();
    QToolTip::hideText();
    // The probe must be gone before a test looks for its own tip.
    const bool probeGone = QTest::qWaitFor([] { return !shownTip(); }, 10000);
    return probeGone ? offset : QPoint();
}

} // namespace LauncherFixture
