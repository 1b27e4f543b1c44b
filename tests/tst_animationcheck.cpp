// The launcher's "--animation-check": run as a process with the compiled-in picture, the
// backdrop must move between its two pictures, and only where the effects play; run on a
// window without a moving backdrop, the check must say so through its exit code.
#include "app/testmodes.h"
#include "launcherprocess.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where the motes and the steam can reach in a 960 by 640 backdrop: the motes' columns
// with their sway and radius, from the lowest birth to the highest fade.
const QRect effectZone(QPoint(455, 50), QPoint(866, 438));

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs the check in a folder of its own, which is the current directory meanwhile.
class InFolder
{
public:
    InFolder() : previous(QDir::currentPath()) { QDir::setCurrent(folder.path()); }
    ~InFolder() { QDir::setCurrent(previous); }
    QString path() const { return folder.path(); }

private:
    QTemporaryDir folder;
    QString previous;
};

} // namespace

class TestAnimationCheck : public QObject
{
    Q_OBJECT

private slots:
    void backdropMoves();
    void verdictWithoutMovingBackdrop_data();
    void verdictWithoutMovingBackdrop();
};

void TestAnimationCheck::backdropMoves()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    LauncherProcess process;
    process.setWorkingDirectory(dir.path());
    process.setArguments({QStringLiteral("--animation-check")});
    process.start();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("animation_0.png"), QStringLiteral("animation_1.png")}));

    const QImage first(dir.filePath(QStringLiteral("animation_0.png")));
    const QImage second(dir.filePath(QStringLiteral("animation_1.png")));
    QCOMPARE(first.size(), QSize(960, 640));
    QCOMPARE(second.size(), QSize(960, 640));
    QVERIFY(first.hasAlphaChannel());
    QVERIFY(first != second);

    int changed = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QRgb before = first.pixel(x, y);
            const QRgb after = second.pixel(x, y);
            const bool margin = x < 2 || y < 2 || x >= 958 || y >= 638;
            if (margin && (qAlpha(before) != 0 || qAlpha(after) != 0))
                QFAIL(qPrintable(QStringLiteral("the margin is painted at %1, %2").arg(x).arg(y)));
            // The effects keep the picture's outline and never leave their zone.
            if (qAlpha(before) != qAlpha(after))
                QFAIL(qPrintable(QStringLiteral("alpha differs at %1, %2").arg(x).arg(y)));
            if (before != after) {
                if (!effectZone.contains(x, y))
                    QFAIL(qPrintable(QStringLiteral("change outside the effects at %1, %2").arg(x).arg(y)));
                ++changed;
            }
        }
    }
    QVERIFY(changed > 0);
}

void TestAnimationCheck::verdictWithoutMovingBackdrop_data()
{
    QTest::addColumn<QString>("childName");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("written");

    QTest::newRow("no backdrop") << "VessarAnimatedFrame" << 2 << QStringList();
    QTest::newRow("a backdrop that stands still")
            << "vessarAnimatedFrame" << 3 << QStringList{"animation_0.png", "animation_1.png"};
}

void TestAnimationCheck::verdictWithoutMovingBackdrop()
{
    QFETCH(QString, childName);
    QFETCH(int, exitCode);
    QFETCH(QStringList, written);

    QWidget window;
    window.resize(240, 160);
    auto *child = new QWidget(&window);
    child->setObjectName(childName);
    child->setGeometry(10, 10, 200, 120);
    child->setAutoFillBackground(true);
    child->setPalette(QPalette(QColor(90, 60, 30)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Without a backdrop the check must end before it ever runs the event loop.
    QObject scope;
    bool eventLoopRan = false;
    QTimer::singleShot(0, &scope, [&eventLoopRan] { eventLoopRan = true; });

    InFolder folder;
    QCOMPARE(runAnimationCheck(&window), exitCode);
    QCOMPARE(eventLoopRan, exitCode != 2);
    QCOMPARE(entries(folder.path()), written);
    if (!written.isEmpty()) {
        const QImage first(folder.path() + QStringLiteral("/animation_0.png"));
        QCOMPARE(first.size(), child->size());
        QCOMPARE(QImage(folder.path() + QStringLiteral("/animation_1.png")), first);
    }
}

QTEST_MAIN(TestAnimationCheck)
#include "tst_animationcheck.moc"
