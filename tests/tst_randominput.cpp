// A minute of random but reproducible input from the X server's real pointer and keyboard on
// the running launcher: it neither crashes nor hangs, and its "×" button still ends it with 0.
// The seed is printed; KESTRELUNE_RANDOM_SEED=<seed> replays a run.
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const int batches = 12;
const int actionsPerBatch = 20;

// Window-relative areas that the random pointer aims at. The close and minimise buttons are
// not among them: pressing those ends or hides the window, so they are kept for the end.
struct Area
{
    const char *name;
    QRect rect;
};

const Area areas[] = {
    {"start game", {385, 525, 195, 60}},
    {"restart", {750, 533, 115, 45}},
    {"auto train", {235, 533, 115, 45}},
    {"settings", {610, 533, 115, 45}},
    {"auto PK", {85, 533, 125, 45}},
    {"large window", {646, 450, 205, 24}},
    {"small window", {646, 477, 205, 24}},
    {"news", {100, 200, 325, 213}},
    {"total bar", {168, 493, 430, 7}},
    {"current bar", {168, 465, 430, 7}},
    {"status line 1", {164, 445, 430, 17}},
    {"status line 2", {164, 474, 430, 17}},
    {"news heading", {205, 150, 160, 23}},
    {"background", {0, 0, 960, 640}},
};

const QRect closeButton(894, 22, 28, 28);
const QRect minimiseButton(860, 22, 28, 28);
// Open background, far from every control and from where tooltips and menus appear.
const QPoint probePoint(700, 300);
const QString settingsTitle = QStringLiteral("Tùy chọn · Demo");

// Space and Select would press whichever button has the focus, "×" included; every other key
// of a keyboard is fair game.
const char *const keys[] = {
    "a", "q", "z", "1", "9", "Return", "KP_Enter", "Escape", "Tab", "shift+Tab", "Up", "Down",
    "Left", "Right", "Home", "End", "Prior", "Next", "BackSpace", "Delete", "Insert", "F1",
    "F5", "F10", "ctrl+a", "ctrl+c", "ctrl+r", "alt+Left", "alt+Right", "shift+F10", "Menu",
    "Alt_L", "Control_R", "super", "shift+Return",
};

bool inForbidden(const QPoint &local)
{
    return closeButton.adjusted(-3, -3, 3, 3).contains(local)
        || minimiseButton.adjusted(-3, -3, 3, 3).contains(local);
}

QString xdotool(const QStringList &arguments, bool *answered = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    const bool finished = process.waitForFinished(15000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    if (answered)
        *answered = finished && process.exitStatus() == QProcess::NormalExit;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QStringList words(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The window's rectangle on the screen, or an empty one when the window is gone.
QRect windowGeometry(const QString &id)
{
    const QString shell = xdotool({"getwindowgeometry", "--shell", id});
    QHash<QString, int> values;
    for (const QString &line : shell.split(QLatin1Char('\n')))
        values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
    if (!values.contains(QStringLiteral("WIDTH")))
        return QRect();
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

QStringList visibleWindows(qint64 pid)
{
    return words(xdotool({"search", "--onlyvisible", "--pid",
                          QString::number(pid)}));
}

QStringList coordinates(const QPoint &point)
{
    return {QString::number(point.x()), QString::number(point.y())};
}

QString seconds(int milliseconds)
{
    return QString::number(milliseconds / 1000.0, 'f', 3);
}

} // namespace

class TestRandomInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomInputNeitherCrashesNorHangs();
    void closeButtonStillEndsWithZero();

private:
    QPoint randomPoint(const QRect &window, QString *where);
    QString randomAction(const QRect &window, QStringList *commands);
    QString settingsDialog();
    bool closeSettingsDialog(const QString &dialog);
    bool followsDrag(const QPoint &home);
    QString failure(const QString &what) const;
    bool stillRunning();
    QString endedText() const;

    QTemporaryDir workDir;
    QProcess launcher;
    QString windowId;
    QRandomGenerator random;
    quint32 seed = 0;
    QSize screen;
    QStringList recentActions;
    int dialogsClosed = 0;
};

void TestRandomInput::initTestCase()
{
    bool fromEnvironment = false;
    seed = qgetenv("KESTRELUNE_RANDOM_SEED").toUInt(&fromEnvironment);
    if (!fromEnvironment)
        seed = QRandomGenerator::global()->generate();
    random.seed(seed);
    qInfo("random seed %u (replay with KESTRELUNE_RANDOM_SEED=%u)", seed, seed);

    const QStringList size = words(xdotool({"getdisplaygeometry"}));
    QCOMPARE(size.size(), 2);
    screen = QSize(size.at(0).toInt(), size.at(1).toInt());
    QVERIFY(screen.width() >= 960 && screen.height() >= 640);

    launcher.setWorkingDirectory(workDir.path());
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(QStringLiteral(KESTRELUNE_BINARY), QStringList());
    QVERIFY(launcher.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!(windowId = visibleWindows(launcher.processId()).value(0)).isEmpty(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(windowId).size(), QSize(960, 640), 10000);
}

void TestRandomInput::cleanupTestCase()
{
    if (launcher.state() != QProcess::NotRunning) {
        launcher.kill();
        launcher.waitForFinished(10000);
    }
}

QPoint TestRandomInput::randomPoint(const QRect &window, QString *where)
{
    for (;;) {
        const Area &area = areas[random.bounded(int(std::size(areas)))];
        const QPoint local(area.rect.x() + random.bounded(area.rect.width()),
                           area.rect.y() + random.bounded(area.rect.height()));
        if (inForbidden(local))
            continue;
        *where = QString::fromLatin1(area.name);
        return window.topLeft() + local;
    }
}

// One action of a user, as xdotool commands; returns what it does, for the failure report.
QString TestRandomInput::randomAction(const QRect &window, QStringList *commands)
{
    QString where;
    const QPoint point = randomPoint(window, &where);
    const int roll = random.bounded(100);
    const QString button = QString::number(random.bounded(10) < 7 ? 1 : 2 + random.bounded(2));
    QString description;

    *commands << "mousemove" << coordinates(point);
    if (roll < 15) {
        description = QStringLiteral("move to ") + where;
    } else if (roll < 40) {
        *commands << "click" << button;
        description = QStringLiteral("click button %1 on ").arg(button) + where;
    } else if (roll < 50) {
        *commands << "click" << "--repeat" << "2" << "--delay" << QString::number(40 + random.bounded(120)) << button;
        description = QStringLiteral("double click button %1 on ").arg(button) + where;
    } else if (roll < 65) {
        // A drag ends where the window would stay whole on the screen if it moved with the
        // pointer, so a drag on the background never loses the window.
        const QPoint local = point - window.topLeft();
        QPoint target;
        do {
            target = QPoint(random.bounded(screen.width() - 960 + 1), random.bounded(screen.height() - 640 + 1));
        } while (inForbidden(local + target - window.topLeft()));
        const QPoint end = target + local;
        const QPoint middle = (point + end) / 2 + QPoint(random.bounded(-40, 41), random.bounded(-40, 41));
        *commands << "mousedown" << button << "sleep" << "0.05" << "mousemove" << coordinates(middle) << "sleep"
                  << "0.05" << "mousemove" << coordinates(end) << "sleep" << "0.05" << "mouseup" << button;
        description = QStringLiteral("drag button %1 from %2 to %3")
                          .arg(button, where, coordinates(end).join(QLatin1Char(',')));
    } else if (roll < 80) {
        // 4 and 5 turn the wheel up and down, 6 and 7 tilt it left and right.
        const QString direction = QString::number(4 + random.bounded(4));
        const QString turns = QString::number(1 + random.bounded(5));
        *commands << "click" << "--repeat" << turns << "--delay" << "30" << direction;
        description = QStringLiteral("wheel %1 × %2 on ").arg(direction, turns) + where;
    } else {
        QStringList pressed;
        for (int count = 1 + random.bounded(3); count > 0; --count)
            pressed << QString::fromLatin1(keys[random.bounded(int(std::size(keys)))]);
        *commands << "key" << "--delay" << "40" << pressed;
        description = QStringLiteral("keys %1 with the pointer on ").arg(pressed.join(QLatin1Char(' '))) + where;
    }
    *commands << "sleep" << seconds(40 + random.bounded(200));
    return description;
}

// The id of the open settings dialog, or an empty text.
QString TestRandomInput::settingsDialog()
{
    const QStringList windows = visibleWindows(launcher.processId());
    for (const QString &id : windows) {
        if (id != windowId && xdotool({"getwindowname", id}) == settingsTitle)
            return id;
    }
    return QString();
}

// Plays with the dialog's options above its note a little, then closes it as a user would:
// with Escape, Enter or its "Đồng ý" button at the bottom.
bool TestRandomInput::closeSettingsDialog(const QString &dialog)
{
    const QRect rect = windowGeometry(dialog);
    if (rect.isEmpty())
        return true;
    for (int clicks = random.bounded(4); clicks > 0; --clicks) {
        const QPoint point(rect.x() + random.bounded(rect.width()),
                           rect.y() + random.bounded(rect.height() * 55 / 100));
        xdotool(QStringList{"mousemove"} << coordinates(point) << "click" << "1" << "sleep" << "0.1");
    }
    switch (random.bounded(3)) {
    case 0:
        recentActions << QStringLiteral("close the settings dialog with Escape");
        xdotool({"windowfocus", "--sync", dialog, "key", "Escape"});
        break;
    case 1:
        recentActions << QStringLiteral("close the settings dialog with Return");
        xdotool({"windowfocus", "--sync", dialog, "key", "Return"});
        break;
    default:
        recentActions << QStringLiteral("close the settings dialog with its OK button");
        const QPoint okButton(rect.center().x(), rect.bottom() - 25);
        xdotool(QStringList{"mousemove"} << coordinates(okButton) << "click" << "1");
        break;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        if (settingsDialog().isEmpty())
            return true;
        QTest::qWait(100);
    }
    return false;
}

// Drags the window by its open background to home; true when it got there.
bool TestRandomInput::followsDrag(const QPoint &home)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A context menu or a tooltip left open by the random input takes the first press.
        if (visibleWindows(launcher.processId()).size() > 1)
            xdotool({"key", "Escape", "sleep", "0.3"});
        const QRect window = windowGeometry(windowId);
        if (window.isEmpty())
            return false;
        if (window.topLeft() == home)
            return true;
        const QPoint from = window.topLeft() + probePoint;
        const QPoint to = home + probePoint;
        xdotool(QStringList{"mousemove"} << coordinates(from) << "mousedown" << "1" << "sleep" << "0.1"
                                         << "mousemove" << coordinates((from + to) / 2) << "sleep" << "0.1"
                                         << "mousemove" << coordinates(to) << "sleep" << "0.1" << "mouseup" << "1");
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            if (windowGeometry(windowId).topLeft() == home)
                return true;
            QTest::qWait(100);
        }
    }
    return false;
}

QString TestRandomInput::failure(const QString &what) const
{
    return QStringLiteral("%1 (seed %2; last actions: %3)")
        .arg(what)
        .arg(seed)
        .arg(recentActions.mid(qMax(0, recentActions.size() - 8)).join(QStringLiteral("; ")));
}

bool TestRandomInput::stillRunning()
{
    return launcher.state() == QProcess::Running && !launcher.waitForFinished(1);
}

QString TestRandomInput::endedText() const
{
    if (launcher.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("the launcher crashed");
    return QStringLiteral("the launcher exited with code %1").arg(launcher.exitCode());
}

void TestRandomInput::randomInputNeitherCrashesNorHangs()
{
    for (int batch = 0; batch < batches; ++batch) {
        for (int action = 0; action < actionsPerBatch; ++action) {
            QVERIFY2(stillRunning(), qPrintable(failure(endedText())));
            const QRect window = windowGeometry(windowId);
            QVERIFY2(!window.isEmpty(), qPrintable(failure(QStringLiteral("the launcher's window is gone"))));

            QStringList commands;
            recentActions << randomAction(window, &commands);
            bool answered = false;
            xdotool(commands, &answered);
            QVERIFY2(answered, qPrintable(failure(QStringLiteral("xdotool got no answer from the X server"))));

            const QString dialog = settingsDialog();
            if (!dialog.isEmpty()) {
                QVERIFY2(closeSettingsDialog(dialog),
                         qPrintable(failure(QStringLiteral("the settings dialog stays open"))));
                ++dialogsClosed;
            }
        }

        QVERIFY2(stillRunning(), qPrintable(failure(endedText())));
        // Bringing the window back to one of two places proves that the launcher still takes
        // input, and keeps the next batch's drags on the screen.
        const QPoint home = batch % 2 ? QPoint(120, 140) : QPoint(60, 80);
        QVERIFY2(followsDrag(home), qPrintable(failure(QStringLiteral("the launcher no longer follows a drag"))));
    }
    qInfo("%d random actions; the settings dialog was opened and closed %d times", batches * actionsPerBatch,
          dialogsClosed);
}

void TestRandomInput::closeButtonStillEndsWithZero()
{
    QVERIFY2(stillRunning(), qPrintable(endedText()));
    const QString dialog = settingsDialog();
    if (!dialog.isEmpty())
        QVERIFY(closeSettingsDialog(dialog));

    const QPoint close = windowGeometry(windowId).topLeft() + closeButton.center();
    xdotool(QStringList{"mousemove"} << coordinates(close) << "sleep" << "0.3" << "click" << "1");
    QVERIFY2(launcher.waitForFinished(30000), "the launcher did not end after a click on its close button");
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestRandomInput)
#include "tst_randominput.moc"
