// Mouse events go in through the window system's entry, as a real pointer's would.
#define QTEST_QPA_MOUSE_HANDLING

#include "launcherfixture.h"

#include <QtTest>
#include <QtWidgets>

#include <functional>
#include <memory>

namespace {

using namespace LauncherFixture;

// Check boxes are found by these exact texts.
const QString soundText = QStringLiteral("Âm thanh giao diện");
const QString autoStartText = QStringLiteral("Tự động vào game sau cập nhật");

// The first check box whose text matches exactly, or null when none does.
QCheckBox *checkBox(QDialog *dialog, const QString &text)
{
    const auto boxes = dialog->findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes) {
        if (box->text() == text)
            return box;
    }
    return nullptr;
}

// A check box reacts to clicks on its indicator and text, which sit at its left end
// while the layout stretches the box across the dialog.
QPoint indicatorOf(QCheckBox *box)
{
    // 16 px in from the left edge at half the height, for example (16, 12) in a box 24 px tall,
    // falls on the indicator and text rather than the stretched empty part.
    return QPoint(16, box->height() / 2);
}

QPushButton *okButton(QDialog *dialog)
{
    // The first push button child; configButtonOpensTheDialog shows that the dialog holds a single
    // button.
    return dialog->findChild<QPushButton *>();
}

// Screen coordinates, as the external pointer tool takes them.
QPoint centreOnScreen(QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

int runXdotool(const QStringList &arguments)
{
    // Runs the tool synchronously and returns its exit code, which is negative when the tool
    // cannot be started or crashes.
    return QProcess::execute(QStringLiteral("xdotool"), arguments);
}

QStringList clickAt(const QPoint &at)
{
    // A move followed by a left click; several such lists can be joined into one invocation, as
    // mainWindowIgnoresClicksWhileOpen does.
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
            QStringLiteral("1")};
}

// A left-button drag from `start`, 90 px right and 60 px down in two moves.
QStringList dragFrom(const QPoint &start)
{
    // "--" stops option parsing before the offsets; the two relative moves add up to 30 + 60 = 90
    // px right and 20 + 40 = 60 px down.
    return {QStringLiteral("mousemove"), QString::number(start.x()), QString::number(start.y()),
            QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove_relative"), QStringLiteral("--"),
            QStringLiteral("30"), QStringLiteral("20"), QStringLiteral("mousemove_relative"), QStringLiteral("--"),
            QStringLiteral("60"), QStringLiteral("40"), QStringLiteral("mouseup"), QStringLiteral("1")};
}

// Opens the dialog with a real click on "Cấu Hình" and runs `drive` on it while the
// click is still inside the dialog's exec. A dialog that `drive` leaves open is
// rejected, so that a failing check cannot leave the test waiting for ever.
// Returns how many dialogs the one click opened.
int openSettings(Launcher &launcher, const std::function<void(QDialog *)> &drive)
{
    // Counts distinct modal dialogs; last keeps the same dialog from being counted again on every
    // tick.
    int opened = 0;
    QDialog *last = nullptr;
    QTimer watcher;
    // The 20 ms timer still fires inside the dialog's exec, whose event loop keeps running while
    // the click that opened the dialog waits.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog == last || !dialog->isVisible())
            return;
        last = dialog;
        ++opened;
        if (!QTest::qWaitForWindowExposed(dialog))
            qWarning("settings dialog not exposed");
        // Only the first dialog is driven; any later one is counted and rejected, so a click that
        // opens two dialogs shows up as 2.
        if (opened == 1)
            drive(dialog);
        // drive may have closed the dialog already, so only one that is still the active modal
        // widget is rejected.
        if (dialog == QApplication::activeModalWidget())
            dialog->reject();
    });
    watcher.start(20);
    // The click returns once the dialog's exec ends; the following wait lets late events settle
    // and lets the timer catch any dialog that opens afterwards.
    QTest::mouseClick(launcher.ui.btnOpenConfigDlg, Qt::LeftButton);
    QTest::qWait(200);
    return opened;
}

} // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void configButtonOpensTheDialog();
    void choicesAreNotKept_data();
    void choicesAreNotKept();
    void runKeepsAdvancingWhileOpen();
    void mainWindowIgnoresClicksWhileOpen();
    void dragInsideDoesNotMoveTheMainWindow();

private:
    std::unique_ptr<Launcher> launcher;
};

void TestSettingsDialog::initTestCase()
{
    // The application fonts are added once for the whole test case.
    addApplicationFonts();
}

void TestSettingsDialog::init()
{
    // A fresh launcher for each test, shown and made active so that real clicks and keys reach it.
    launcher = std::make_unique<Launcher>();
    launcher->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&launcher->window));
    launcher->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&launcher->window));
}

void TestSettingsDialog::cleanup()
{
    launcher.reset();
}

void TestSettingsDialog::configButtonOpensTheDialog()
{
    QString title;
    QWidget *parent = nullptr;
    QStringList texts;
    bool soundChecked = false;
    bool autoStartChecked = true;
    QString sheet;
    bool mainWindowBlocked = false;
    QSize size;
    QSize sizeHint;

    // Everything is recorded inside the dialog and compared only after the click returns.
    const int opened = openSettings(*launcher, [&](QDialog *dialog) {
        title = dialog->windowTitle();
        parent = dialog->parentWidget();
        QLayout *layout = dialog->layout();
        // Layout items are read in order, each tagged with its kind, so the comparison pins both
        // the order and the text; other widgets are skipped.
        for (int i = 0; layout && i < layout->count(); ++i) {
            QWidget *widget = layout->itemAt(i)->widget();
            if (auto *label = qobject_cast<QLabel *>(widget))
                texts << QStringLiteral("label ") + label->text();
            else if (auto *box = qobject_cast<QCheckBox *>(widget))
                texts << QStringLiteral("check ") + box->text();
            else if (auto *button = qobject_cast<QPushButton *>(widget))
                texts << QStringLiteral("button ") + button->text();
        }
        // A missing box reads as unchecked instead of being dereferenced.
        soundChecked = checkBox(dialog, soundText) && checkBox(dialog, soundText)->isChecked();
        autoStartChecked = checkBox(dialog, autoStartText) && checkBox(dialog, autoStartText)->isChecked();
        sheet = dialog->styleSheet();
        // Both conditions are required: application modality set on the widget, and its window
        // being the window system's current modal window.
        mainWindowBlocked = dialog->windowModality() == Qt::ApplicationModal
                && QGuiApplication::modalWindow() == dialog->windowHandle();
        size = dialog->size();
        sizeHint = dialog->sizeHint();
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });

    QCOMPARE(opened, 1);
    QCOMPARE(title, QStringLiteral("Tùy chọn · Demo"));
    QCOMPARE(parent, &launcher->window);
    QCOMPARE(texts, QStringList({QStringLiteral("label THIẾT LẬP TRÌNH DIỄN"), QStringLiteral("check ") + soundText,
                                 QStringLiteral("check ") + autoStartText,
                                 QStringLiteral("label Các tùy chọn chỉ minh họa, không ghi cấu hình game."),
                                 QStringLiteral("button Đồng ý")}));
    QVERIFY(soundChecked);
    QVERIFY(!autoStartChecked);
    QCOMPARE(sheet, QStringLiteral("QDialog{background:#182426;} QLabel,QCheckBox{color:#ecdbb2;padding:8px;} "
                                   "QPushButton{padding:10px;background:#b98c42;color:#181a16;}"));
    QVERIFY(mainWindowBlocked);
    // The dialog keeps exactly its size hint.
    QCOMPARE(size, sizeHint);
    // Closed and gone: nothing of the dialog outlives the click.
    QVERIFY(launcher->window.findChildren<QDialog *>().isEmpty());
}

void TestSettingsDialog::choicesAreNotKept_data()
{
    QTest::addColumn<QString>("closeBy");
    QTest::newRow("Đồng ý") << QStringLiteral("ok");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("close") << QStringLiteral("close");
}

void TestSettingsDialog::choicesAreNotKept()
{
    QFETCH(QString, closeBy);

    bool changed = false;
    bool closed = false;
    int opened = openSettings(*launcher, [&](QDialog *dialog) {
        QCheckBox *sound = checkBox(dialog, soundText);
        QCheckBox *autoStart = checkBox(dialog, autoStartText);
        if (!sound || !autoStart)
            return;
        // Clicks on the indicators flip both boxes; sound starts checked and auto start unchecked,
        // so changed holds only if both flipped.
        QTest::mouseClick(sound, Qt::LeftButton, Qt::NoModifier, indicatorOf(sound));
        QTest::mouseClick(autoStart, Qt::LeftButton, Qt::NoModifier, indicatorOf(autoStart));
        changed = !sound->isChecked() && autoStart->isChecked();

        if (closeBy == QLatin1String("ok")) {
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        } else if (closeBy == QLatin1String("escape")) {
            // Escape is sent as a real key press through the window system; QTRY_VERIFY waits
            // until the dialog has hidden.
            runXdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            QTRY_VERIFY(!dialog->isVisible());
        } else {
            // Closed from code, as the window's close button would close it.
            dialog->close();
        }
        closed = !dialog->isVisible();
    });
    QCOMPARE(opened, 1);
    QVERIFY(changed);
    QVERIFY(closed);

    bool soundChecked = false;
    bool autoStartChecked = true;
    // The second opening must show the starting states again, so nothing chosen before was kept.
    opened = openSettings(*launcher, [&](QDialog *dialog) {
        soundChecked = checkBox(dialog, soundText)->isChecked();
        autoStartChecked = checkBox(dialog, autoStartText)->isChecked();
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    QCOMPARE(opened, 1);
    QVERIFY(soundChecked);
    QVERIFY(!autoStartChecked);
}

void TestSettingsDialog::runKeepsAdvancingWhileOpen()
{
    QTimer *timer = demoTimerOf(&launcher->window);
    QSignalSpy ticks(timer, &QTimer::timeout);
    QStringList shown;
    int ticksWhileOpen = 0;
    openSettings(*launcher, [&](QDialog *dialog) {
        // Ticks from before the dialog opened are cleared so that only ticks while it is open
        // count.
        ticks.clear();
        for (int i = 0; i < 4; ++i) {
            // Up to 5 s per tick; a timeout stops the loop, leaving fewer than four ticks
            // recorded.
            if (!ticks.wait(5000))
                break;
            // Message text and progress value joined; four different strings after
            // removeDuplicates show that the display changed on every tick.
            shown << launcher->ui.lblUpdateMsg1->text() + QString::number(launcher->ui.downloadProgress_Current->value());
        }
        ticksWhileOpen = ticks.count();
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    QCOMPARE(ticksWhileOpen, 4);
    QCOMPARE(shown.size(), 4);
    shown.removeDuplicates();
    QCOMPARE(shown.size(), 4);
}

void TestSettingsDialog::mainWindowIgnoresClicksWhileOpen()
{
    Ui_Updater &ui = launcher->ui;
    QTimer *timer = demoTimerOf(&launcher->window);
    bool stillOpen = false;
    const int opened = openSettings(*launcher, [&](QDialog *dialog) {
        QStringList clicks;
        // All five main window buttons are clicked at their centres in a single tool invocation.
        for (QWidget *target : {static_cast<QWidget *>(ui.btnStartGame), static_cast<QWidget *>(ui.btnBatAuto),
                                static_cast<QWidget *>(ui.btnOpenConfigDlg), static_cast<QWidget *>(ui.btnHide),
                                static_cast<QWidget *>(ui.btnExit)})
            clicks << clickAt(centreOnScreen(target));
        runXdotool(clicks);
        QTest::qWait(400);
        stillOpen = dialog->isVisible();
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });

    QVERIFY(stillOpen);
    QCOMPARE(opened, 1);
    // None of the clicks took effect: the window is still shown and not minimized, the timer is
    // still running, and neither the start message nor a demo tooltip appeared.
    QVERIFY(launcher->window.isVisible());
    QVERIFY(!launcher->window.isMinimized());
    QVERIFY(timer->isActive());
    QVERIFY(ui.lblUpdateMsg2->text() != QStringLiteral("DEMO · Không khởi chạy game thật"));
    QVERIFY(QToolTip::text().isEmpty() || !QToolTip::text().startsWith(QStringLiteral("DEMO")));

    // The same pointer reaches the window once the dialog is gone.
    QCOMPARE(runXdotool(clickAt(centreOnScreen(ui.btnStartGame))), 0);
    QTRY_VERIFY(!timer->isActive());
    QCOMPARE(ui.lblUpdateMsg2->text(), QStringLiteral("DEMO · Không khởi chạy game thật"));
}

void TestSettingsDialog::dragInsideDoesNotMoveTheMainWindow()
{
    const QPoint windowAt = launcher->window.pos();
    QPoint dialogAt;
    QPoint dialogAfter;
    openSettings(*launcher, [&](QDialog *dialog) {
        dialogAt = dialog->pos();
        // The drag starts at the centre of the dialog's first label.
        runXdotool(dragFrom(centreOnScreen(dialog->findChild<QLabel *>())));
        QTest::qWait(300);
        dialogAfter = dialog->pos();
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    QCOMPARE(launcher->window.pos(), windowAt);
    // The dialog itself did not move either.
    QCOMPARE(dialogAfter, dialogAt);

    // The same drag on the window's own background does move it.
    QCOMPARE(runXdotool(dragFrom(centreOnScreen(launcher->ui.voxNewsHeading))), 0);
    // The identical drag on the news heading moves the window by exactly 90 px right and 60 px
    // down.
    QTRY_COMPARE(launcher->window.pos(), windowAt + QPoint(90, 60));
}

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
