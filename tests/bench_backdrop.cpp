// What one frame of the backdrop costs with the real picture, and what a repaint of the
// whole launcher window costs with the backdrop beneath the form.
#include "app/startup.h"
#include "backdrop/backdropframe.h"
#include "ui_updater.h"
#include "window/demowindow.h"

#include <QPainter>
#include <QtTest>

namespace {

const QString picturePath = QStringLiteral(":/kestrelune/background-v1.png");

} // namespace

class bench_Backdrop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void backdropPaint();
    void frameScaledAnew();
    void windowRepaint();

private:
    DemoWindow window;
    Ui_Updater ui;
};

void bench_Backdrop::initTestCase()
{
    QVERIFY(!QPixmap(picturePath).isNull());
    addApplicationFonts();
    assembleLauncher(&window, &ui);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// The backdrop's own paint, as its repaint timer asks for it: the picture as laid out
// for this size, then the effects.
void bench_Backdrop::backdropPaint()
{
    QWidget *backdrop = window.findChild<QWidget *>(QStringLiteral("vessarAnimatedFrame"));
    QVERIFY(backdrop);
    QCOMPARE(backdrop->size(), QSize(960, 640));
    QImage target(backdrop->size(), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    backdrop->render(&target);
    QBENCHMARK {
        target.fill(Qt::transparent);
        backdrop->render(&target);
    }
}

// The same frame with the full picture scaled again into the window, as a paint without
// the kept layout would do it.
void bench_Backdrop::frameScaledAnew()
{
    const QPixmap picture(picturePath);
    QImage target(QSize(960, 640), QImage::Format_ARGB32_Premultiplied);
    double seconds = 0.0;
    QBENCHMARK {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        paintBackdropFrame(painter, target.size(), picture, seconds);
        seconds += 0.04;
    }
}

void bench_Backdrop::windowRepaint()
{
    QPixmap picture;
    QBENCHMARK {
        picture = window.grab();
    }
    QCOMPARE(picture.size(), QSize(960, 640));
}

QTEST_MAIN(bench_Backdrop)
#include "bench_backdrop.moc"
