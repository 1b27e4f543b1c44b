// Mouse events go in through the window system's entry, as a real pointer's would.
#define QTEST_QPA_MOUSE_HANDLING

#include "launcherfixture.h"
#include "launcherprocess.h"

#include <QtTest>
#include <QtWidgets>

#include <functional>
#include <memory>

namespace {

using namespace LauncherFixture;

const QString hintText = QStringLiteral("Nhấn để trải nghiệm mô phỏng giao diện");
const QString welcomeText = QStringLiteral("Chào mừng anh hùng bước vào giang hồ!");
const QString notStartedText = QStringLiteral("DEMO · Không khởi chạy game thật");
const QString startTip = QStringLiteral("Trình diễn vào game — nhấn CẬP NHẬT để chạy lại");
const QString connectingText = QStringLiteral("Đang kết nối máy chủ cập nhật…");
const QString checkingVersionText = QStringLiteral("Đang kiểm tra phiên bản client");

void hideTip()
{
    QToolTip::hideText();
    QTRY_VERIFY(!shownTip());
}

// Everything of the window a user could see change, except the update run's own
// progress, which a caller stops first.
QStringList visibleState(const Launcher &launcher)
{
    QStringList state;
    state << launcher.window.windowTitle() << QString::number(launcher.window.windowState())
          << QString::number(launcher.window.isVisible())
          << QVariant(launcher.window.geometry()).toString();
    const auto children = launcher.window.findChildren<QWidget *>(QString(), Qt::FindChildrenRecursively);
    for (QWidget *widget : children) {
        if (widget->isWindow())
            continue;
        QString line = widget->objectName() + QLatin1Char(' ') + QString::number(widget->isVisible())
                + QLatin1Char(' ') + QString::number(widget->isEnabled());
        if (auto *label = qobject_cast<QLabel *>(widget))
            line += QLatin1Char(' ') + label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            line += QLatin1Char(' ') + button->text() + QString::number(button->isChecked());
        if (auto *bar = qobject_cast<QProgressBar *>(widget))
            line += QLatin1Char(' ') + QString::number(bar->value());
        state << line;
    }
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        if (widget->isVisible() && !widget->inherits("QTipLabel"))
            state << QStringLiteral("window ") + widget->windowTitle();
    }
    return state;
}

int runXdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments);
}

QPoint centreOnScreen(QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// The bars as the tick at position t of the cycle leaves them, while t < 200. Counted from
// a restart, the ticks tell which one the window should show, however fast they came.
QPair<int, int> barsOfTick(int t)
{
    return {t / 2, 7 * t % 101};
}

QPair<int, int> barsShown(const Ui_Updater &ui)
{
    return {ui.downloadProgress_Total->value(), ui.downloadProgress_Current->value()};
}

// The intervals of the timers running on an object, as the event dispatcher holds them.
QList<int> timerIntervalsOf(QObject *object)
{
    QList<int> intervals;
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(object);
    for (const QAbstractEventDispatcher::TimerInfo &timer : timers)
        intervals << timer.interval;
    return intervals;
}

// Reports the rectangle of every paint event that one widget receives.
class PaintWatcher : public QObject
{
public:
    PaintWatcher(QWidget *target, std::function<void(const QRect &)> onPaint)
        : QObject(target), onPaint(std::move(onPaint))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            onPaint(static_cast<QPaintEvent *>(event)->rect());
        return false;
    }

private:
    std::function<void(const QRect &)> onPaint;
};

} // namespace

class TestWiring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void titleCursorsAndTooltips();
    void hoverShowsTheHint_data();
    void hoverShowsTheHint();
    void startButtonStopsTheRun();
    void restartAfterStartRunsFromTheFirstTick();
    void restartStartsTheTickPeriodAnew();
    void runTicksOncePerTimeout();
    void everyTickEnablesTheStartButton();
    void aTickRepaintsTheWindowOnce();
    void autoButtonsOnlyShowTheirTip_data();
    void autoButtonsOnlyShowTheirTip();
    void autoButtonsLeaveTheRunGoing();
    void closeButtonEndsTheEventLoop();
    void closeButtonEndsTheProgramWithZero();
    void minimiseButtonKeepsTheRunTicking();
    void quickClicksEndInAStoppedRun();

private:
    std::unique_ptr<Launcher> launcher;
    QPoint tipOffset;
};

void TestWiring::initTestCase()
{
    addApplicationFonts();
    tipOffset = tipPlacementOffset();
    QVERIFY(!tipOffset.isNull());
}

void TestWiring::init()
{
    launcher = std::make_unique<Launcher>();
    launcher->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&launcher->window));
    launcher->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&launcher->window));
}

void TestWiring::cleanup()
{
    QToolTip::hideText();
    launcher.reset();
}

void TestWiring::titleCursorsAndTooltips()
{
    Ui_Updater &ui = launcher->ui;
    QCOMPARE(launcher->window.windowTitle(), QStringLiteral("AutoUpdate - Interactive Design Demo"));

    const QList<QPushButton *> wired = {ui.btnStartGame, ui.btnStartStop,     ui.btnExit,      ui.btnHide,
                                        ui.btnBatAuto,   ui.btnOpenConfigDlg, ui.btnOpenAutoPK};
    for (QPushButton *button : wired) {
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(button->toolTip(), hintText);
    }
    for (QPushButton *caption : {ui.lblCurrentProcess, ui.lblTotalProcess}) {
        QVERIFY(caption->toolTip().isEmpty());
        QVERIFY(!caption->testAttribute(Qt::WA_SetCursor));
    }
    for (QRadioButton *radio : {ui.rbtnResolution1024, ui.rbtnResolution800}) {
        QCOMPARE(radio->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(radio->toolTip().isEmpty());
    }
    // The form's own look wins over the generic demo sheets.
    QVERIFY(!ui.btnStartGame->styleSheet().contains(QStringLiteral("qlineargradient")));
    QVERIFY(!ui.btnBatAuto->styleSheet().contains(QStringLiteral("#182323")));
}

void TestWiring::hoverShowsTheHint_data()
{
    QTest::addColumn<QString>("button");
    for (const char *name : {"btnStartGame", "btnStartStop", "btnExit", "btnHide", "btnBatAuto", "btnOpenConfigDlg",
                             "btnOpenAutoPK"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestWiring::hoverShowsTheHint()
{
    QFETCH(QString, button);
    auto *widget = launcher->window.findChild<QPushButton *>(button);
    QVERIFY(widget);

    QCursor::setPos(centreOnScreen(launcher->ui.voxNewsHeading));
    QCursor::setPos(centreOnScreen(widget));
    QTRY_VERIFY(shownTip());
    QCOMPARE(QToolTip::text(), hintText);
    QCOMPARE(QApplication::widgetAt(QCursor::pos()), widget);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(widget->cursor().shape(), Qt::PointingHandCursor);
}

void TestWiring::startButtonStopsTheRun()
{
    Ui_Updater &ui = launcher->ui;
    QTimer *timer = demoTimerOf(&launcher->window);
    QVERIFY(timer);
    QTRY_VERIFY(ui.downloadProgress_Current->value() > 0);

    const int total = ui.downloadProgress_Total->value();
    const int current = ui.downloadProgress_Current->value();
    QTest::mouseClick(ui.btnStartGame, Qt::LeftButton);

    QVERIFY(!timer->isActive());
    QCOMPARE(ui.downloadProgress_Total->value(), total);
    QCOMPARE(ui.downloadProgress_Current->value(), current);
    QCOMPARE(ui.lblUpdateMsg1->text(), welcomeText);
    QCOMPARE(ui.lblUpdateMsg2->text(), notStartedText);
    QVERIFY(ui.btnStartGame->isEnabled());

    QWidget *tip = shownTip();
    QVERIFY(tip);
    QCOMPARE(QToolTip::text(), startTip);
    const QPoint anchor = ui.btnStartGame->mapFromGlobal(tip->pos() - tipOffset);
    QCOMPARE(anchor, QPoint(ui.btnStartGame->width() / 2, -12));

    // Stopped means stopped: no tick comes after the click.
    QTest::qWait(400);
    QCOMPARE(ui.downloadProgress_Total->value(), total);
    QCOMPARE(ui.downloadProgress_Current->value(), current);
    QCOMPARE(ui.lblUpdateMsg1->text(), welcomeText);
    QCOMPARE(ui.lblUpdateMsg2->text(), notStartedText);

    // A second click in the stopped state says the same again.
    hideTip();
    QTest::mouseClick(ui.btnStartGame, Qt::LeftButton);
    QCOMPARE(ui.lblUpdateMsg1->text(), welcomeText);
    QVERIFY(shownTip());
    QCOMPARE(QToolTip::text(), startTip);
}

void TestWiring::restartAfterStartRunsFromTheFirstTick()
{
    Ui_Updater &ui = launcher->ui;
    QTimer *timer = demoTimerOf(&launcher->window);
    QTRY_VERIFY(ui.downloadProgress_Current->value() > 0);
    QTest::mouseClick(ui.btnStartGame, Qt::LeftButton);
    QVERIFY(!timer->isActive());

    // The timer stands still, so every tick that the spy sees comes after the restart.
    QSignalSpy ticks(timer, &QTimer::timeout);
    QTest::mouseClick(ui.btnStartStop, Qt::LeftButton);

    QCOMPARE(ui.lblUpdateMsg1->text(), connectingText);
    QCOMPARE(ui.lblUpdateMsg2->text(), checkingVersionText);
    QCOMPARE(barsShown(ui), barsOfTick(ticks.count()));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 90);

    // The click showed t = 0; each tick of the timer since moves the run on by one.
    const int ticksBefore = ticks.count();
    QVERIFY(ticks.wait(5000));
    QCOMPARE(ticks.count(), ticksBefore + 1);
    QCOMPARE(barsShown(ui), barsOfTick(ticks.count()));
    QCOMPARE(ui.lblUpdateMsg1->text(), connectingText);
}

void TestWiring::restartStartsTheTickPeriodAnew()
{
    Ui_Updater &ui = launcher->ui;
    QTimer *timer = demoTimerOf(&launcher->window);
    QTRY_VERIFY(ui.downloadProgress_Current->value() > 0);
    // A running period that cannot be over by the time of the click, however slow the machine.
    timer->start(3600 * 1000);

    QSignalSpy ticks(timer, &QTimer::timeout);
    QTest::mouseClick(ui.btnStartStop, Qt::LeftButton);

    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 90);
    // Qt may align a coarse timer's expiry up to 5% of its interval later.
    QVERIFY2(timer->remainingTime() <= 90 + 90 / 20, qPrintable(QString::number(timer->remainingTime())));
    QCOMPARE(ui.lblUpdateMsg1->text(), connectingText);
    QCOMPARE(ui.lblUpdateMsg2->text(), checkingVersionText);
    QCOMPARE(barsShown(ui), barsOfTick(ticks.count()));
}

void TestWiring::runTicksOncePerTimeout()
{
    Ui_Updater &ui = launcher->ui;
    QTimer *timer = demoTimerOf(&launcher->window);
    QTest::mouseClick(ui.btnStartStop, Qt::LeftButton);

    // A second restart in the middle of a run starts it over again as well.
    QSignalSpy ticks(timer, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 5, 20000);
    ticks.clear();
    QTest::mouseClick(ui.btnStartStop, Qt::LeftButton);
    QCOMPARE(barsShown(ui), barsOfTick(ticks.count()));

    // While t < 200 the file bar is 7 t mod 101, so it tells how often the tick ran.
    const int first = ticks.count() + 1;
    for (int expected = first; expected < first + 12; ++expected) {
        QVERIFY(ticks.wait(5000));
        QCOMPARE(ticks.count(), expected);
        QCOMPARE(ui.downloadProgress_Current->value(), 7 * expected % 101);
    }
}

void TestWiring::aTickRepaintsTheWindowOnce()
{
    Ui_Updater &ui = launcher->ui;
    QTimer *timer = demoTimerOf(&launcher->window);
    QWidget *backdrop = launcher->window.findChild<QWidget *>(QStringLiteral("vessarAnimatedFrame"));
    QVERIFY(backdrop);

    // While the files download, a tick changes both bars and both status lines.
    QTRY_VERIFY_WITH_TIMEOUT(ui.lblUpdateMsg1->text().startsWith(QStringLiteral("Đang tải")), 30000);
    timer->stop();
    QTest::qWait(100);

    // On the translucent window every repaint of the status area repaints the backdrop
    // beneath it; count those passes.
    const QRect statusArea(164, 445, 434, 55);
    int passes = 0;
    PaintWatcher watcher(backdrop, [&](const QRect &rect) {
        if (rect.intersects(statusArea))
            ++passes;
    });
    const QString detailBefore = ui.lblUpdateMsg2->text();
    const int currentBefore = ui.downloadProgress_Current->value();
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QTest::qWait(150);

    QVERIFY(ui.lblUpdateMsg2->text() != detailBefore);
    QVERIFY(ui.downloadProgress_Current->value() != currentBefore);
    QCOMPARE(passes, 1);
}

void TestWiring::everyTickEnablesTheStartButton()
{
    Ui_Updater &ui = launcher->ui;
    QTimer *timer = demoTimerOf(&launcher->window);
    QSignalSpy ticks(timer, &QTimer::timeout);
    for (int i = 0; i < 5; ++i) {
        ui.btnStartGame->setEnabled(false);
        QVERIFY(ticks.wait(5000));
        QVERIFY(ui.btnStartGame->isEnabled());
    }
}

void TestWiring::autoButtonsOnlyShowTheirTip_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tip");
    QTest::newRow("Auto Train") << QStringLiteral("btnBatAuto") << QStringLiteral("DEMO · Auto luyện công đã sẵn sàng");
    QTest::newRow("Auto PK") << QStringLiteral("btnOpenAutoPK") << QStringLiteral("DEMO · Auto PK đã sẵn sàng");
}

void TestWiring::autoButtonsOnlyShowTheirTip()
{
    QFETCH(QString, button);
    QFETCH(QString, tip);
    auto *widget = launcher->window.findChild<QPushButton *>(button);
    QVERIFY(widget);

    // With the run held still, anything that changes comes from the click.
    QTimer *timer = demoTimerOf(&launcher->window);
    QTRY_VERIFY(launcher->ui.downloadProgress_Current->value() > 0);
    timer->stop();
    // A tip already up would be reused, and keep what it was made with.
    hideTip();
    const QStringList before = visibleState(*launcher);

    QTest::mouseClick(widget, Qt::LeftButton);

    QWidget *shown = shownTip();
    QVERIFY(shown);
    QCOMPARE(QToolTip::text(), tip);
    // The tip is the window's, and goes by itself after two and a half seconds.
    QCOMPARE(shown->parentWidget(), static_cast<QWidget *>(&launcher->window));
    QCOMPARE(timerIntervalsOf(shown), QList<int>{2500});
    const QPoint anchor = widget->mapFromGlobal(shown->pos() - tipOffset);
    QCOMPARE(anchor, QPoint(widget->width() / 2, -12));
    // QToolTip drops the tip a cursor's height below its anchor: it still starts in
    // the button's upper half, not under the button.
    QVERIFY(shown->geometry().top() < widget->mapToGlobal(widget->rect().center()).y());

    QTest::qWait(200);
    QCOMPARE(visibleState(*launcher), before);
    QVERIFY(!timer->isActive());
}

void TestWiring::autoButtonsLeaveTheRunGoing()
{
    Ui_Updater &ui = launcher->ui;
    QTimer *timer = demoTimerOf(&launcher->window);
    // From a restart on, the spy counts the ticks that the bars must show.
    QSignalSpy ticks(timer, &QTimer::timeout);
    QTest::mouseClick(ui.btnStartStop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, 20000);

    QTest::mouseClick(ui.btnBatAuto, Qt::LeftButton);
    QTest::mouseClick(ui.btnOpenAutoPK, Qt::LeftButton);

    QVERIFY(timer->isActive());
    QVERIFY(ticks.wait(5000));
    // Neither restarted nor stepped: a restart would show fewer ticks than the spy saw,
    // an extra step one more.
    QCOMPARE(barsShown(ui), barsOfTick(ticks.count()));
}

void TestWiring::closeButtonEndsTheEventLoop()
{
    QTimer::singleShot(0, launcher->ui.btnExit, [this] { QTest::mouseClick(launcher->ui.btnExit, Qt::LeftButton); });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    giveUp.start(10000);

    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!launcher->window.isVisible());
}

void TestWiring::closeButtonEndsTheProgramWithZero()
{
    // Another top-level window would catch xdotool's look-up, so only the program's shows.
    launcher->window.hide();

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    LauncherProcess program;
    program.setWorkingDirectory(folder.path());
    program.start();
    QVERIFY(program.waitForStarted());

    QString windowId;
    QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QProcess search;
                search.start(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                              QStringLiteral("^AutoUpdate - Interactive Design Demo$")});
                search.waitForFinished();
                windowId = QString::fromLatin1(search.readAllStandardOutput()).trimmed();
                return !windowId.isEmpty();
            }(),
            15000);
    QTest::qWait(500);
    QCOMPARE(program.state(), QProcess::Running);

    QCOMPARE(runXdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), windowId, QStringLiteral("908"),
                         QStringLiteral("36"), QStringLiteral("click"), QStringLiteral("1")}),
             0);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QCOMPARE(program.readAllStandardError(), QByteArray());
    QVERIFY(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void TestWiring::minimiseButtonKeepsTheRunTicking()
{
    Ui_Updater &ui = launcher->ui;
    QTest::mouseClick(ui.btnHide, Qt::LeftButton);
    QTRY_VERIFY(launcher->window.isMinimized());

    QTimer *timer = demoTimerOf(&launcher->window);
    QVERIFY(timer->isActive());
    QSignalSpy ticks(timer, &QTimer::timeout);
    const QString before = ui.lblUpdateMsg1->text() + QString::number(ui.downloadProgress_Current->value());
    QVERIFY(ticks.wait(5000));
    QVERIFY(ticks.wait(5000));
    QCOMPARE(ticks.count(), 2);
    QVERIFY(ui.lblUpdateMsg1->text() + QString::number(ui.downloadProgress_Current->value()) != before);
}

void TestWiring::quickClicksEndInAStoppedRun()
{
    Ui_Updater &ui = launcher->ui;
    int dialogsClosed = 0;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialog->reject();
            ++dialogsClosed;
        }
    });
    closer.start(50);

    // How many ticks slip in between the clicks depends on the machine; the order of clicks
    // and ticks tells what the window must show at the end.
    QStringList events;
    QObject logger;
    QTimer *timer = demoTimerOf(&launcher->window);
    connect(ui.btnStartGame, &QAbstractButton::clicked, &logger, [&] { events << QStringLiteral("start"); });
    connect(ui.btnStartStop, &QAbstractButton::clicked, &logger, [&] { events << QStringLiteral("restart"); });
    connect(timer, &QTimer::timeout, &logger, [&] { events << QStringLiteral("tick"); });

    QStringList arguments;
    for (QWidget *target : {static_cast<QWidget *>(ui.btnStartGame), static_cast<QWidget *>(ui.btnStartStop),
                            static_cast<QWidget *>(ui.btnStartGame), static_cast<QWidget *>(ui.btnOpenConfigDlg)}) {
        const QPoint at = centreOnScreen(target);
        arguments << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y())
                  << QStringLiteral("click") << QStringLiteral("1");
    }
    QCOMPARE(runXdotool(arguments), 0);

    QTRY_COMPARE_WITH_TIMEOUT(dialogsClosed, 1, 20000);
    QTest::qWait(300);
    QCOMPARE(dialogsClosed, 1);
    QVERIFY(!timer->isActive());
    QCOMPARE(ui.lblUpdateMsg1->text(), welcomeText);
    QCOMPARE(ui.lblUpdateMsg2->text(), notStartedText);

    // Start, restart, the restarted run's ticks, start; and no tick after the run stopped.
    const QString order = events.join(QLatin1Char(' '));
    QCOMPARE(events.count(QStringLiteral("start")), 2);
    QCOMPARE(events.count(QStringLiteral("restart")), 1);
    const int restart = events.indexOf(QStringLiteral("restart"));
    const int secondStart = events.lastIndexOf(QStringLiteral("start"));
    QVERIFY2(events.indexOf(QStringLiteral("start")) < restart && restart < secondStart, qPrintable(order));
    QVERIFY2(secondStart == events.size() - 1, qPrintable(order));
    // The restart began the run anew at t = 0; the second start kept the bars of its last tick.
    QCOMPARE(barsShown(ui), barsOfTick(secondStart - restart - 1));
    QVERIFY(launcher->window.isVisible());
}

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
