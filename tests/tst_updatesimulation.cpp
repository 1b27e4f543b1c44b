/*
 * Tests the launcher's simulated update run. advanceUpdateSimulation takes the form and a tick
 * counter, shows one step of a 330-tick cycle in the progress bars and labels, and increments the
 * counter. startUpdateSimulation shows the first tick and starts a repeating 90 ms timer owned by
 * the window; assembleLauncher puts the whole launcher together. Most tests use a bare Form, so
 * only the test moves the counter, and cleanup restores the C locale after speedIgnoresTheLocale
 * changes it. The binary replaces the global allocation functions so one test can see whether the
 * counter is freed when the window goes.
 */
#include "app/startup.h"
#include "ui_updater.h"
#include "window/demowindow.h"
#include "window/updatesimulation.h"

#include <QtTest>

#include <climits>
#include <cstdlib>
#include <memory>
#include <new>

// The tick counter is a bare int freed when its timer goes; to see that free happen,
// the test binary routes the global allocation functions through malloc and notes
// whether the one watched address comes back.
namespace {
// The one address the delete operator watches; null watches nothing.
const void *watchedAllocation = nullptr;
bool watchedAllocationFreed = false;
} // namespace

void *operator new(std::size_t size)
{
    // A zero size is raised to 1 so that even an empty request gets a real, distinct pointer from
    // malloc.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    // Only the watched address sets the flag; every pointer is still freed.
    if (p && p == watchedAllocation)
        watchedAllocationFreed = true;
    std::free(p);
}

// Sized deletions forward to the unsized form, so they are watched too.
void operator delete(void *p, std::size_t) noexcept
{
    ::operator delete(p);
}

namespace {

// A snapshot of what a form shows, so two forms can be compared field by field.
struct Shown
{
    int total;
    int current;
    QString status;
    QString detail;
};

Shown shownBy(const Ui_Updater &ui)
{
    return {ui.downloadProgress_Total->value(), ui.downloadProgress_Current->value(), ui.lblUpdateMsg1->text(),
            ui.lblUpdateMsg2->text()};
}

// A bare form without the wiring, so that nothing but the test moves the counter.
struct Form
{
    DemoWindow window;
    Ui_Updater ui;
    // Only setupUi runs, so no timer is started.
    Form() { ui.setupUi(&window); }
};

QList<QTimer *> markedTimers(QObject *root)
{
    QList<QTimer *> marked;
    const auto timers = root->findChildren<QTimer *>(QString(), Qt::FindChildrenRecursively);
    for (QTimer *timer : timers) {
        // Compared against QVariant(true), so a timer without the property gives an invalid
        // QVariant and is not counted.
        if (timer->property("tessalyDemoProgress") == QVariant(true))
            marked.append(timer);
    }
    return marked;
}

} // namespace

class TestUpdateSimulation : public QObject
{
    Q_OBJECT

private slots:
    // Restores the C locale so one row's locale cannot change number formatting in later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void tickShowsThePhaseOfTheCycle_data();
    void tickShowsThePhaseOfTheCycle();
    void speedIgnoresTheLocale_data();
    void speedIgnoresTheLocale();
    void tickEnablesTheStartButton();
    void setUpShowsTheFirstTick();
    void counterKeepsTheCycleNearIntMax_data();
    void counterKeepsTheCycleNearIntMax();
    void oneMarkedTimerRunsTheLauncher();
    void destroyingTheWindowFreesTheCounter();
};

void TestUpdateSimulation::tickShowsThePhaseOfTheCycle_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("detail");

    const QString connecting = QStringLiteral("Đang kết nối máy chủ cập nhật…");
    const QString checkingVersion = QStringLiteral("Đang kiểm tra phiên bản client");
    const QString verifying = QStringLiteral("Đang kiểm tra dữ liệu…");
    const QString verified = QStringLiteral("Xác minh tập tin hoàn tất");
    const QString complete = QStringLiteral("Cập nhật hoàn tất · Sẵn sàng vào game");
    const QString demoNote = QStringLiteral("Bản trình diễn · Kéo nền để di chuyển");

    // Ticks 0 to 19 connect, 20 to 199 download, 200 to 224 verify, 225 to 329 show completion,
    // and 330 starts over; total is n / 2, capped at 100 from 200 on.
    QTest::newRow("t=0") << 0 << 0 << 0 << connecting << checkingVersion;
    // Through tick 199 every row fits current = 7n mod 101, e.g. 7 × 15 = 105 and 105 − 101 = 4.
    QTest::newRow("t=15") << 15 << 7 << 4 << connecting << checkingVersion;
    QTest::newRow("t=19") << 19 << 9 << 32 << connecting << checkingVersion;
    QTest::newRow("t=20") << 20 << 10 << 39 << QStringLiteral("Đang tải: data/world.pak")
                          << QStringLiteral("10%  ·  10.4 MB/s  ·  DEMO");
    QTest::newRow("t=31") << 31 << 15 << 15 << QStringLiteral("Đang tải: data/world.pak")
                          << QStringLiteral("15%  ·  11.5 MB/s  ·  DEMO");
    QTest::newRow("t=32") << 32 << 16 << 22 << QStringLiteral("Đang tải: data/world.pak")
                          << QStringLiteral("16%  ·  8.4 MB/s  ·  DEMO");
    QTest::newRow("t=44") << 44 << 22 << 5 << QStringLiteral("Đang tải: data/world.pak")
                          << QStringLiteral("22%  ·  9.6 MB/s  ·  DEMO");
    // The downloaded file changes every 45 ticks, at 45, 90, 135 and back to the first at 180.
    QTest::newRow("t=45") << 45 << 22 << 12 << QStringLiteral("Đang tải: data/skills.pak")
                          << QStringLiteral("22%  ·  9.7 MB/s  ·  DEMO");
    QTest::newRow("t=90") << 90 << 45 << 24 << QStringLiteral("Đang tải: ui/interface.pak")
                          << QStringLiteral("45%  ·  11.0 MB/s  ·  DEMO");
    QTest::newRow("t=100") << 100 << 50 << 94 << QStringLiteral("Đang tải: ui/interface.pak")
                           << QStringLiteral("50%  ·  8.8 MB/s  ·  DEMO");
    QTest::newRow("t=134") << 134 << 67 << 29 << QStringLiteral("Đang tải: ui/interface.pak")
                           << QStringLiteral("67%  ·  9.0 MB/s  ·  DEMO");
    QTest::newRow("t=135") << 135 << 67 << 36 << QStringLiteral("Đang tải: sound/battle.pak")
                           << QStringLiteral("67%  ·  9.1 MB/s  ·  DEMO");
    QTest::newRow("t=180") << 180 << 90 << 48 << QStringLiteral("Đang tải: data/world.pak")
                           << QStringLiteral("90%  ·  10.4 MB/s  ·  DEMO");
    QTest::newRow("t=199") << 199 << 99 << 80 << QStringLiteral("Đang tải: data/world.pak")
                           << QStringLiteral("99%  ·  9.1 MB/s  ·  DEMO");
    QTest::newRow("t=200") << 200 << 100 << 100 << verifying << verified;
    QTest::newRow("t=224") << 224 << 100 << 100 << verifying << verified;
    QTest::newRow("t=225") << 225 << 100 << 100 << complete << demoNote;
    QTest::newRow("t=329") << 329 << 100 << 100 << complete << demoNote;
    QTest::newRow("n=330") << 330 << 0 << 0 << connecting << checkingVersion;
    // 330100 is 1000 whole cycles plus 100, so it shows the same as t=100.
    QTest::newRow("n=330*1000+100") << 330100 << 50 << 94 << QStringLiteral("Đang tải: ui/interface.pak")
                                    << QStringLiteral("50%  ·  8.8 MB/s  ·  DEMO");
}

void TestUpdateSimulation::tickShowsThePhaseOfTheCycle()
{
    QFETCH(int, n);
    QFETCH(int, total);
    QFETCH(int, current);
    QFETCH(QString, status);
    QFETCH(QString, detail);

    Form form;
    int counter = n;
    // The counter is passed by pointer and raised by exactly one per call.
    advanceUpdateSimulation(&form.ui, &counter);

    QCOMPARE(form.ui.downloadProgress_Total->value(), total);
    QCOMPARE(form.ui.downloadProgress_Current->value(), current);
    QCOMPARE(form.ui.lblUpdateMsg1->text(), status);
    QCOMPARE(form.ui.lblUpdateMsg2->text(), detail);
    QCOMPARE(counter, n + 1);
}

void TestUpdateSimulation::speedIgnoresTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("Vietnamese") << QLocale(QLocale::Vietnamese, QLocale::Vietnam);
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("Arabic") << QLocale(QLocale::Arabic, QLocale::Egypt);
}

void TestUpdateSimulation::speedIgnoresTheLocale()
{
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    // The locale would write these otherwise; make sure the row really differs.
    QVERIFY(QLocale().toString(10.4, 'f', 1) != QStringLiteral("10.4"));

    Form form;
    int counter = 20;
    advanceUpdateSimulation(&form.ui, &counter);
    // The detail line stays in C formatting whatever the default locale.
    QCOMPARE(form.ui.lblUpdateMsg2->text(), QStringLiteral("10%  ·  10.4 MB/s  ·  DEMO"));
    counter = 90;
    advanceUpdateSimulation(&form.ui, &counter);
    QCOMPARE(form.ui.lblUpdateMsg2->text(), QStringLiteral("45%  ·  11.0 MB/s  ·  DEMO"));
}

void TestUpdateSimulation::tickEnablesTheStartButton()
{
    Form form;
    // One tick from each phase: connecting, downloading, verifying and complete.
    for (int n : {0, 100, 210, 300}) {
        // Disabled first, so a pass shows that the tick itself enables the button.
        form.ui.btnStartGame->setEnabled(false);
        int counter = n;
        advanceUpdateSimulation(&form.ui, &counter);
        QVERIFY2(form.ui.btnStartGame->isEnabled(), qPrintable(QString::number(n)));
    }
}

void TestUpdateSimulation::setUpShowsTheFirstTick()
{
    Form form;
    // Preset to 60, so the zeros checked below prove the first tick was painted.
    form.ui.downloadProgress_Total->setValue(60);
    form.ui.downloadProgress_Current->setValue(60);

    const UpdateSimulation run = startUpdateSimulation(&form.window, &form.ui);

    // Start has already run tick 0 once, leaving the counter at 1.
    QCOMPARE(*run.tickCounter, 1);
    QCOMPARE(form.ui.downloadProgress_Total->value(), 0);
    QCOMPARE(form.ui.downloadProgress_Current->value(), 0);
    QCOMPARE(form.ui.lblUpdateMsg1->text(), QStringLiteral("Đang kết nối máy chủ cập nhật…"));
    QCOMPARE(form.ui.lblUpdateMsg2->text(), QStringLiteral("Đang kiểm tra phiên bản client"));

    // Parented to the window, so the timer is destroyed with it.
    QCOMPARE(run.demoTimer->parent(), &form.window);
    QVERIFY(run.demoTimer->isActive());
    QCOMPARE(run.demoTimer->interval(), 90);
    QVERIFY(!run.demoTimer->isSingleShot());
    QCOMPARE(run.demoTimer->property("tessalyDemoProgress"), QVariant(true));
}

void TestUpdateSimulation::counterKeepsTheCycleNearIntMax_data()
{
    QTest::addColumn<int>("start");
    QTest::newRow("INT_MAX - 80") << INT_MAX - 80;
    QTest::newRow("INT_MAX - 3") << INT_MAX - 3;
    QTest::newRow("INT_MAX") << INT_MAX;
}

void TestUpdateSimulation::counterKeepsTheCycleNearIntMax()
{
    QFETCH(int, start);

    Form form;
    Form reference;
    int counter = start;
    // n is qint64 so it can count past INT_MAX without overflow, while the int counter must stay
    // non-negative and in the same phase.
    for (qint64 n = start; n < qint64(start) + 100; ++n) {
        advanceUpdateSimulation(&form.ui, &counter);
        QVERIFY2(counter >= 0, qPrintable(QString::number(n)));

        // Whatever the counter holds, the window shows what the same place in the
        // cycle shows at the start of the run.
        int inCycle = int(n % 330);
        advanceUpdateSimulation(&reference.ui, &inCycle);
        const Shown shown = shownBy(form.ui);
        const Shown expected = shownBy(reference.ui);
        QCOMPARE(shown.total, expected.total);
        QCOMPARE(shown.current, expected.current);
        QCOMPARE(shown.status, expected.status);
        QCOMPARE(shown.detail, expected.detail);
        // Whatever value the counter takes instead of overflowing, it must stay congruent to n + 1
        // modulo 330.
        QCOMPARE(counter % 330, int((n + 1) % 330));
    }
}

void TestUpdateSimulation::oneMarkedTimerRunsTheLauncher()
{
    DemoWindow window;
    Ui_Updater ui;
    assembleLauncher(&window, &ui);

    const QList<QTimer *> marked = markedTimers(&window);
    // Exactly one timer among all the window's descendants carries the marker.
    QCOMPARE(marked.size(), 1);
    QCOMPARE(marked.first()->interval(), 90);
    QVERIFY(marked.first()->isActive());

    // The one marked timer is what drives the run: stopping it freezes the bars.
    marked.first()->stop();
    const int current = ui.downloadProgress_Current->value();
    // 300 ms covers more than three 90 ms intervals, so a second driver would have moved the bar.
    QTest::qWait(300);
    QCOMPARE(ui.downloadProgress_Current->value(), current);
}

void TestUpdateSimulation::destroyingTheWindowFreesTheCounter()
{
    // Valgrind puts its own allocator in place of the test's; it reports a lost counter itself.
    int *probe = new int(0);
    // A probe allocation proves this binary's own delete operator is in use before the flag is
    // trusted.
    watchedAllocation = probe;
    watchedAllocationFreed = false;
    delete probe;
    if (!watchedAllocationFreed)
        QSKIP("the global operator delete is not this test's own");

    auto window = std::make_unique<DemoWindow>();
    Ui_Updater ui;
    ui.setupUi(window.get());
    const UpdateSimulation run = startUpdateSimulation(window.get(), &ui);

    // The counter's address is watched from here on.
    watchedAllocation = run.tickCounter;
    watchedAllocationFreed = false;
    // The timer keeps ticking for 200 ms; the counter must survive those ticks.
    QTest::qWait(200);
    QVERIFY(!watchedAllocationFreed);

    // Destroying the window, the timer's parent, must free the counter.
    window.reset();
    QVERIFY(watchedAllocationFreed);
    // Cleared so that a later allocation reusing the address does not set the flag.
    watchedAllocation = nullptr;
}

QTEST_MAIN(TestUpdateSimulation)
#include "tst_updatesimulation.moc"
