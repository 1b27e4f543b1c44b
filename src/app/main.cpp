/*
 * Builds the launcher through the shared start-up, shows it and lets pending events run, then ends
 * in the animation check, the snapshot or the normal event loop, as the command line asks.
 */
#include "app/absentpictures.h"
#include "app/startup.h"
#include "app/testmodes.h"
#include "ui_updater.h"
#include "window/demowindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Installed first, so every message from here on passes the filter.
    quietAbsentPictureWarnings();
    QApplication app(argc, argv);
    addApplicationFonts();

    DemoWindow window;
    Ui_Updater ui;
    assembleLauncher(&window, &ui);
    window.show();
    // The window maps and paints once here, so a check or snapshot that follows grabs a drawn
    // window.
    QCoreApplication::processEvents(QEventLoop::AllEvents);

    const QStringList arguments = QCoreApplication::arguments();
    // With both options given, the animation check wins.
    if (arguments.contains(QStringLiteral("--animation-check"), Qt::CaseSensitive))
        return runAnimationCheck(&window);
    if (arguments.contains(QStringLiteral("--snapshot"), Qt::CaseSensitive))
        return saveSnapshot(&window);
    return QApplication::exec();
}
