/*
 * Gives every push and radio button under the window its look, cursor and tooltip, loads the news
 * page, starts the looping update run and connects each form button to its demo action. The run's
 * timer and counter are captured by the restart and start-game handlers, so they act on the same
 * state that the timer ticks. The form must already be set up on the window, because the buttons
 * are found both through ui and by searching the window's children.
 */
#include "window/windowwiring.h"

#include "ui_updater.h"
#include "window/demotip.h"
#include "window/newspanel.h"
#include "window/settingsdialog.h"
#include "window/updatesimulation.h"

#include <QCursor>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWebView>

namespace {

// Only this sheet is used whole; the other two carry placeholders and are filled with arg() per
// button.
const QString startGoldSheet = QStringLiteral(
        "QPushButton{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f5d88e,stop:.48 #d7a74f,stop:1 #9e6c25);"
        "color:#24180d;border:1px solid #f1d393;font:bold 16px Tahoma;padding:2px;} "
        "QPushButton:hover{background:#ffe6a3;border:2px solid #fff0c0;} "
        "QPushButton:pressed{background:#aa7432;padding-top:5px;} "
        "QPushButton:disabled{background:#635641;color:#a69a80;}");

// %1: text colour, %2: border under the mouse.
const QString demoButtonSheet = QStringLiteral(
        "QPushButton{background:#182323;color:%1;border:1px solid #9e8252;font:bold 11px Tahoma;} "
        "QPushButton:hover{background:#465044;border:1px solid %2;color:white;} "
        "QPushButton:pressed{background:#0b1417;padding-top:3px;}");

// %1: fill of the checked indicator.
const QString demoRadioSheet = QStringLiteral(
        "QRadioButton{color:#e0d4b8;background:transparent;font:10px Tahoma;spacing:5px;} "
        "QRadioButton::indicator{width:11px;height:11px;border:1px solid #a88b52;border-radius:6px;background:#142020;} "
        "QRadioButton::indicator:checked{background:%1;} "
        "QRadioButton:hover{color:white;}");

void styleButtons(QWidget *window, Ui_Updater *ui, const QString &accent)
{
    // The recursive search also reaches buttons nested inside frames and layouts, not only direct
    // children of the window.
    const auto pushButtons = window->findChildren<QPushButton *>(QString(), Qt::FindChildrenRecursively);
    for (QPushButton *button : pushButtons) {
        // These two only caption the progress bars.
        if (button == ui->lblCurrentProcess || button == ui->lblTotalProcess)
            continue;
        // Every button except the two progress-bar captions gets this cursor, a sheet and the
        // tooltip.
        button->setCursor(QCursor(Qt::PointingHandCursor));
        // One arg() call for both colours, so a "%" in the accent is never read as a placeholder.
        button->setStyleSheet(button == ui->btnStartGame ? startGoldSheet
                                                         : demoButtonSheet.arg(QStringLiteral("#f4dfb3"), accent));
        button->setToolTip(QStringLiteral("Nhấn để trải nghiệm mô phỏng giao diện"));
    }

    const auto radioButtons = window->findChildren<QRadioButton *>(QString(), Qt::FindChildrenRecursively);
    for (QRadioButton *button : radioButtons) {
        button->setCursor(QCursor(Qt::PointingHandCursor));
        // The accent fills the checked indicator's single placeholder.
        button->setStyleSheet(demoRadioSheet.arg(accent));
    }
}

} // namespace

void wireDemoWindow(QWidget *window, Ui_Updater *ui, const QString &accent)
{
    window->setWindowTitle(QStringLiteral("AutoUpdate - Interactive Design Demo"));
    styleButtons(window, ui, accent);
    setUpNewsPanel(ui->webView);
    const UpdateSimulation run = startUpdateSimulation(window, ui);
    QTimer *demoTimer = run.demoTimer;
    int *tickCounter = run.tickCounter;

    QObject::connect(ui->btnExit, &QAbstractButton::clicked, window, &QWidget::close);
    QObject::connect(ui->btnHide, &QAbstractButton::clicked, window, &QWidget::showMinimized);
    // The restart resets the counter to zero and starts the timer again, so it also resumes a run
    // that the start button has stopped.
    QObject::connect(ui->btnStartStop, &QAbstractButton::clicked,
                     [ui, demoTimer, tickCounter] { restartUpdateSimulation(ui, demoTimer, tickCounter); });
    QObject::connect(ui->btnStartGame, &QAbstractButton::clicked,
                     [window, ui, demoTimer] { startGameDemo(window, ui, demoTimer); });
    QObject::connect(ui->btnBatAuto, &QAbstractButton::clicked, [window, ui] {
        showDemoTip(window, ui->btnBatAuto, QStringLiteral("DEMO · Auto luyện công đã sẵn sàng"));
    });
    QObject::connect(ui->btnOpenAutoPK, &QAbstractButton::clicked, [window, ui] {
        showDemoTip(window, ui->btnOpenAutoPK, QStringLiteral("DEMO · Auto PK đã sẵn sàng"));
    });
    QObject::connect(ui->btnOpenConfigDlg, &QAbstractButton::clicked, [window] { showDemoSettingsDialog(window); });
    // This signal arrives only because setUpNewsPanel delegated all links. The clicked URL is
    // ignored, so every news item gives the same tip.
    QObject::connect(ui->webView, &QWebView::linkClicked, [window, ui] { showNewsTip(window, ui->webView); });
}
