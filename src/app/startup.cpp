#include "app/startup.h"

#include "backdrop/vessaranimatedframe.h"
#include "ui_updater.h"
#include "window/demowindow.h"
#include "window/windowwiring.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QIcon>
#include <QMap>

void addApplicationFonts()
{
    // A font that fails to load leaves its texts to the system's fonts; start-up goes on.
    QFontDatabase::addApplicationFont(QStringLiteral(":/data/Res/UI_MARROWGATE_NET/TAHOMABD.TTF"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/data/Res/UI_MARROWGATE_NET/FzTitleGameV2.ttf"));
}

void wireKeepingFormSheets(QWidget *window, Ui_Updater *ui, const QString &accent)
{
    // The wiring gives every button a generic demo sheet; the form's own sheets are
    // the designed look, so they are recorded first and put back afterwards. A button
    // that the form left without a sheet keeps the generic one.
    QMap<QAbstractButton *, QString> savedSheets;
    const auto buttons = window->findChildren<QAbstractButton *>(QString(), Qt::FindChildrenRecursively);
    for (QAbstractButton *button : buttons)
        savedSheets.insert(button, button->styleSheet());

    wireDemoWindow(window, ui, accent);

    for (auto it = savedSheets.cbegin(); it != savedSheets.cend(); ++it) {
        if (!it.value().isEmpty())
            it.key()->setStyleSheet(it.value());
    }
}

void assembleLauncher(DemoWindow *window, Ui_Updater *ui)
{
    ui->setupUi(window);
    // The form makes the window application-modal, and Qt's X11 layer activates a modal
    // window as it maps it, whatever Qt::WA_ShowWithoutActivating asks. A window that must
    // not take the keyboard from whoever works at the desktop, the unattended review's, is
    // therefore shown modeless: nothing else of this program's windows needs it blocked.
    if (window->testAttribute(Qt::WA_ShowWithoutActivating))
        window->setWindowModality(Qt::NonModal);
    installAnimatedBackground(ui->centralWidget);
    wireKeepingFormSheets(window, ui, QStringLiteral("#e6bd68"));

    ui->rbtnResolution800->setChecked(true);
    ui->voxNewsHeading->setAlignment(Qt::AlignCenter);
    window->setWindowIcon(QIcon(QStringLiteral(":/theme/icon.png")));
}
