// The launcher's "--animation-check" run as a process with the compiled-in picture: the
// backdrop must move between its two pictures, and only where the effects play.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where the motes and the steam can reach in a 960 by 640 backdrop: the motes' columns
// with their sway and radius, from the lowest birth to the highest fade.
const QRect effectZone(QPoint(455, 50), QPoint(866, 438));

} // namespace

class TestAnimationCheck : public QObject
{
    Q_OBJECT

private slots:
    void backdropMoves();
};

void TestAnimationCheck::backdropMoves()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(KESTRELUNE_BINARY), {QStringLiteral("--animation-check")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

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

QTEST_MAIN(TestAnimationCheck)
#include "tst_animationcheck.moc"
