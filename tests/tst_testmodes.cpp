// The launcher run as a user's shell would run it, in each of its picture modes.
#include "launcherprocess.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    // -1 with empty output means the run timed out or did not end normally.
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

Run runLauncher(const QString &workingDirectory, const QStringList &arguments)
{
    LauncherProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.setArguments(arguments);
    process.start();
    // After 60 s the process is killed and an empty Run is returned, so the caller's exit code
    // check fails.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestTestModes : public QObject
{
    Q_OBJECT

private slots:
    void snapshotPicksFirstFreeName_data();
    void snapshotPicksFirstFreeName();
    void snapshotIsTheTranslucentWindow();
    void snapshotInUnwritableFolderFails();
    void animationCheckGoesBeforeSnapshot();
    void lookalikeOptionsSelectNothing_data();
    void lookalikeOptionsSelectNothing();
};

void TestTestModes::snapshotPicksFirstFreeName_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("written");

    // Pre-made files and folders, and the name the snapshot must take: the first "_ver_N" name
    // with no entry of that name, where a folder also counts as taken and a zero-padded name does
    // not.
    QTest::newRow("empty folder") << QStringList() << QStringList() << "KESTRELUNE_demo_ver_1.png";
    QTest::newRow("1 and 2 taken") << QStringList{"KESTRELUNE_demo_ver_1.png", "KESTRELUNE_demo_ver_2.png"}
                                   << QStringList() << "KESTRELUNE_demo_ver_3.png";
    QTest::newRow("only 2 taken") << QStringList{"KESTRELUNE_demo_ver_2.png"} << QStringList()
                                  << "KESTRELUNE_demo_ver_1.png";
    QTest::newRow("a folder takes 1") << QStringList() << QStringList{"KESTRELUNE_demo_ver_1.png"}
                                      << "KESTRELUNE_demo_ver_2.png";
    QTest::newRow("leading zeros are other names") << QStringList{"KESTRELUNE_demo_ver_01.png"}
                                                   << QStringList() << "KESTRELUNE_demo_ver_1.png";
}

void TestTestModes::snapshotPicksFirstFreeName()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QString, written);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &file : files)
        touch(dir.filePath(file));
    for (const QString &folder : folders)
        QVERIFY(QDir(dir.path()).mkdir(folder));
    // The expected listing is the existing entries plus the one new file, sorted, so nothing may
    // be removed or added besides it.
    QStringList expected = entries(dir.path()) << written;
    expected.sort();

    const Run run = runLauncher(dir.path(), {QStringLiteral("--snapshot")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(entries(dir.path()), expected);
    QVERIFY(QFileInfo(dir.filePath(written)).isFile());
    QVERIFY(!QImage(dir.filePath(written)).isNull());
}

void TestTestModes::snapshotIsTheTranslucentWindow()
{
    QTemporaryDir dir;
    // Unrelated arguments around --snapshot are ignored.
    const Run run = runLauncher(dir.path(), {QStringLiteral("unrelated"), QStringLiteral("--snapshot"),
                                             QStringLiteral("-x")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, QByteArray());
    QCOMPARE(run.errors, QByteArray());

    const QImage picture(dir.filePath(QStringLiteral("KESTRELUNE_demo_ver_1.png")));
    QCOMPARE(picture.size(), QSize(960, 640));
    QVERIFY(picture.hasAlphaChannel());
    // The window is see-through where nothing paints: the corners outside the painted frame.
    for (const QPoint &corner : {QPoint(0, 0), QPoint(959, 0), QPoint(0, 639), QPoint(959, 639)})
        QCOMPARE(qAlpha(picture.pixel(corner)), 0);
}

void TestTestModes::snapshotInUnwritableFolderFails()
{
    // Root ignores permission bits, so the current directory is one that no longer exists.
    QTemporaryDir parent;
    const QString doomed = parent.filePath(QStringLiteral("gone"));
    QVERIFY(QDir().mkdir(doomed));

    LauncherProcess process;
    // The shell enters the folder, removes it and then replaces itself with the launcher; "sh"
    // fills $0, so the folder is $1 and the binary is $2.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("cd \"$1\" && rmdir \"$1\" && exec \"$2\" --snapshot"),
                   QStringLiteral("sh"), doomed, QStringLiteral(KESTRELUNE_BINARY)});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(process.readAllStandardError(), QByteArray());
    // Exit code 1 with no output, and the parent stays empty, so nothing was written anywhere.
    QCOMPARE(entries(parent.path()), QStringList());
}

void TestTestModes::animationCheckGoesBeforeSnapshot()
{
    QTemporaryDir dir;
    // --snapshot is given first, yet the animation check is the mode that runs.
    const Run run = runLauncher(dir.path(), {QStringLiteral("--snapshot"), QStringLiteral("--animation-check")});
    // The backdrop moves, so the check passes; and no snapshot is taken beside its pictures.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("animation_0.png"), QStringLiteral("animation_1.png")}));
    QCOMPARE(run.errors, QByteArray());
}

void TestTestModes::lookalikeOptionsSelectNothing_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("upper case snapshot") << "--SNAPSHOT";
    QTest::newRow("snapshot with value") << "--snapshot=1";
    QTest::newRow("mixed case check") << "--Animation-Check";
    QTest::newRow("check with value") << "--animation-check=yes";
    QTest::newRow("single dash") << "-snapshot";
}

void TestTestModes::lookalikeOptionsSelectNothing()
{
    QFETCH(QString, option);
    QTemporaryDir dir;

    // No test mode means the ordinary run: the window stays up until somebody closes it.
    LauncherProcess process;
    process.setWorkingDirectory(dir.path());
    process.setArguments({option});
    process.start();
    QVERIFY(process.waitForStarted());
    // Still running after 2.5 s shows that no test mode was chosen; the process is then terminated
    // and must have written no files.
    QVERIFY(!process.waitForFinished(2500));
    QCOMPARE(process.state(), QProcess::Running);
    process.terminate();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(entries(dir.path()), QStringList());
}

QTEST_GUILESS_MAIN(TestTestModes)
#include "tst_testmodes.moc"
