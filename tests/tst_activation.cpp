// Whether the launcher's window takes the keyboard when it appears, asked of the X server
// itself: an ordinary run is activated as it is shown, the unattended review is not, and
// is see-through on screen.
#include "launcherprocess.h"

#include <QtTest>

#include <csignal>

namespace {

struct Answer
{
    int exitCode;
    QString output;
    QString errors;
};

Answer ask(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, QString(), QString()};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed(),
            QString::fromLocal8Bit(process.readAllStandardError()).trimmed()};
}

// The launcher's window once the X server shows it; empty while it does not.
QString launcherWindow()
{
    const Answer answer = ask(QStringLiteral("xdotool"),
                              {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                               QStringLiteral("^AutoUpdate - Interactive Design Demo$")});
    return answer.exitCode == 0 ? answer.output : QString();
}

// The window that has the keyboard focus, as a decimal X id. With no window manager the
// focus may also be PointerRoot (1) or None (0), which xdotool reports only as an error.
QString focusedWindow()
{
    const Answer answer = ask(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    if (answer.exitCode == 0)
        return answer.output;
    static const QRegularExpression special(QStringLiteral("returned the focused window of (\\d+)"));
    const QRegularExpressionMatch match = special.match(answer.errors);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("unknown: ") + answer.errors;
}

// The window's _NET_WM_WINDOW_OPACITY, or a null string when the window does not carry it.
QString opacityOf(const QString &window)
{
    const Answer answer = ask(QStringLiteral("xprop"),
                              {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_WINDOW_OPACITY")});
    if (answer.exitCode != 0 || answer.output.endsWith(QLatin1String("not found.")))
        return QString();
    return answer.output.section(QStringLiteral(" = "), 1);
}

} // namespace

class TestActivation : public QObject
{
    Q_OBJECT

private slots:
    void ordinaryRunTakesTheFocus();
    void reviewLeavesTheFocusAlone();
};

void TestActivation::ordinaryRunTakesTheFocus()
{
    QTemporaryDir home;
    LauncherProcess launcher;
    launcher.setWorkingDirectory(home.path());
    launcher.start();

    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(!(window = launcherWindow()).isEmpty(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), window, 30000);
    QCOMPARE(opacityOf(window), QString());
    QCOMPARE(launcher.state(), QProcess::Running);
}

void TestActivation::reviewLeavesTheFocusAlone()
{
    QTemporaryDir home;
    LauncherProcess launcher;
    QProcessEnvironment environment = launcher.processEnvironment();
    environment.insert(QStringLiteral("TESSALY_REVIEW_OUTPUT"), home.filePath(QStringLiteral("out")));
    launcher.setProcessEnvironment(environment);
    launcher.setWorkingDirectory(home.path());
    launcher.setArguments({QStringLiteral("--tessaly-review")});
    launcher.start();

    // The first frame comes a second after the window was shown and mapped, long after Qt
    // would have activated it. Holding the program there keeps its window on screen while
    // the X server is asked, however slow the machine.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath(QStringLiteral("out/frame-000.png"))), 60000);
    QCOMPARE(::kill(pid_t(launcher.processId()), SIGSTOP), 0);
    const QString window = launcherWindow();
    const QString focus = focusedWindow();
    const QString opacity = opacityOf(window);
    QCOMPARE(::kill(pid_t(launcher.processId()), SIGCONT), 0);

    QVERIFY(!window.isEmpty());
    QVERIFY2(!focus.startsWith(QLatin1String("unknown")), qPrintable(focus));
    QVERIFY(focus != window);
    QCOMPARE(opacity, QStringLiteral("0"));

    QVERIFY(launcher.waitForFinished(60000));
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestActivation)
#include "tst_activation.moc"
