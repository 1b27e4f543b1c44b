// Drags the running launcher with the X server's real pointer, as a user's mouse would.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs xdotool synchronously and returns its trimmed standard output. If the process does not
// finish within 10 s, including when it cannot start at all, the result is an empty string.
QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The top-left corner of the launcher's window on the screen, or (-1, -1).
QPoint windowPosition(const QString &windowId)
{
    // The --shell form prints assignments such as X=… and Y=… on separate lines. Hence the
    // multiline anchors; the optional minus sign allows windows partly off the left or top edge.
    const QString shell = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
    const auto x = QRegularExpression(QStringLiteral("^X=(-?\\d+)$"), QRegularExpression::MultilineOption).match(shell);
    const auto y = QRegularExpression(QStringLiteral("^Y=(-?\\d+)$"), QRegularExpression::MultilineOption).match(shell);
    // If either coordinate is missing, for example when xdotool gave no output, the result is (-1,
    // -1).
    if (!x.hasMatch() || !y.hasMatch())
        return QPoint(-1, -1);
    return QPoint(x.captured(1).toInt(), y.captured(1).toInt());
}

void dragWithPointer(const QPoint &from, const QPoint &to)
{
    // Passing through the midpoint sends the drag as more than one motion. The pauses give the
    // launcher time to handle each step before the next.
    const QPoint middle = (from + to) / 2;
    xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
             QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousedown"), QStringLiteral("1"),
             QStringLiteral("sleep"), QStringLiteral("0.2"),
             QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
             QStringLiteral("sleep"), QStringLiteral("0.2"),
             QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y()),
             QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mouseup"), QStringLiteral("1"),
             QStringLiteral("sleep"), QStringLiteral("0.3")});
}

} // namespace

class TestDragPointer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void drag_data();
    void drag();

private:
    // The launcher runs inside a temporary directory that QTemporaryDir removes when the test
    // object is destroyed.
    QTemporaryDir workDir;
    QProcess launcher;
    QString windowId;
};

void TestDragPointer::initTestCase()
{
    launcher.setWorkingDirectory(workDir.path());
    launcher.start(QStringLiteral(KESTRELUNE_BINARY), QStringList());
    QVERIFY(launcher.waitForStarted());
    // Qt publishes the process id on its windows; wait for the launcher's to be mapped.
    QTRY_VERIFY_WITH_TIMEOUT(!(windowId = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                   QStringLiteral("--pid"), QString::number(launcher.processId())})
                                           .section(QLatin1Char('\n'), 0, 0))
                                  .isEmpty(),
                             20000);
    // The window is found; its geometry must also be readable before any drag row runs.
    QVERIFY(windowPosition(windowId) != QPoint(-1, -1));
}

void TestDragPointer::cleanupTestCase()
{
    // Terminates the launcher and waits up to 10 s, so it does not outlive the test run.
    launcher.terminate();
    launcher.waitForFinished(10000);
}

void TestDragPointer::drag_data()
{
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<bool>("moves");

    // Grab points are offsets from the window's top-left, not screen positions.
    QTest::newRow("open background") << QPoint(700, 300) << true;
    QTest::newRow("status line") << QPoint(300, 452) << true;
    QTest::newRow("restart button") << QPoint(807, 555) << false;
    QTest::newRow("radio button") << QPoint(700, 488) << false;
}

void TestDragPointer::drag()
{
    QFETCH(QPoint, grab);
    QFETCH(bool, moves);

    const QPoint before = windowPosition(windowId);
    const QPoint delta(60, 40);
    dragWithPointer(before + grab, before + grab + delta);

    // A moving row polls for up to 20 s, since the window's new position shows up asynchronously.
    // A still row is checked once, after the drag's final pause.
    if (moves)
        QTRY_COMPARE_WITH_TIMEOUT(windowPosition(windowId), before + delta, 20000);
    else
        QCOMPARE(windowPosition(windowId), before);
}

QTEST_GUILESS_MAIN(TestDragPointer)
#include "tst_dragpointer.moc"
