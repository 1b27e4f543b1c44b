// The cost of one review capture of the real launcher window: grab, PNG, mask, digest.
#include "app/startup.h"
#include "review/tessalypreviewreview.h"
#include "ui_updater.h"
#include "window/demowindow.h"

#include <QtTest>

class bench_ReviewCapture : public QObject
{
    Q_OBJECT

private slots:
    void oneCapture();
};

void bench_ReviewCapture::oneCapture()
{
    QTemporaryDir output;
    QVERIFY(output.isValid());
    qputenv("TESSALY_REVIEW_OUTPUT", QFile::encodeName(output.path()));

    addApplicationFonts();
    DemoWindow window;
    Ui_Updater ui;
    assembleLauncher(&window, &ui);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(960, 640));

    auto *review = new TessalyPreviewReview(&window);
    review->collectVisibleTexts();
    QVERIFY(!review->uiRegion.isEmpty());

    QBENCHMARK {
        // A middle frame of the run: no snapshot, and the run never reaches its end.
        review->frameCount = 1;
        review->captureReviewFrame();
    }
    QVERIFY(QFileInfo::exists(output.filePath(QStringLiteral("frame-001.png"))));
}

QTEST_MAIN(bench_ReviewCapture)
#include "bench_reviewcapture.moc"
