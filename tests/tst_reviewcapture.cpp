/*
 * Tests TessalyPreviewReview against a small window whose pixels the test sets itself. The review
 * takes its output folder from TESSALY_REVIEW_OUTPUT. Once the window has settled it stops the
 * timers marked "tessalyDemoProgress" and starts a repeating 120 ms capture timer. Each capture
 * saves a numbered frame, and the first one also saves a snapshot. Each capture records the digest
 * of the frame with uiRegion blanked. After 24 captures the review writes runtime.json and ends
 * the event loop with 0, or with 3 or 4 when a frame or the report cannot be written. init and
 * cleanup give every test a fresh temporary folder, a fresh 200×100 window and the variable
 * pointing at that folder.
 */
#include "review/tessalypreviewreview.h"

#include <QtTest>
#include <QtWidgets>

namespace {

// A plain, fully opaque widget of one colour: a fixture whose pixels the test controls.
QWidget *addPatch(QWidget *parent, const QRect &geometry, const QColor &colour)
{
    // Without auto-fill the widget paints nothing, so the parent would show through and the test
    // would not control these pixels.
    auto *patch = new QWidget(parent);
    patch->setGeometry(geometry);
    patch->setAutoFillBackground(true);
    QPalette palette = patch->palette();
    palette.setColor(QPalette::Window, colour);
    patch->setPalette(palette);
    return patch;
}

// Changing only the palette is enough for the next capture to see the new colour;
// changesInsideRegionKeepDigest and fullRunWritesReport rely on that.
void setColour(QWidget *patch, const QColor &colour)
{
    QPalette palette = patch->palette();
    palette.setColor(QPalette::Window, colour);
    patch->setPalette(palette);
}

// Hashes the raw bytes of the pixel buffer. A digest therefore matches the review's only when
// size, format and line layout are the same, which is why digestIsOfTheMaskedFrame converts the
// frame before hashing it.
QByteArray sha256(const QImage &image)
{
    return QCryptographicHash::hash(QByteArray(reinterpret_cast<const char *>(image.constBits()),
                                               int(image.sizeInBytes())),
                                    QCryptographicHash::Sha256);
}

// The frame as the review should see it, masked pixel by pixel rather than by painting.
QImage maskedByHand(const QImage &frame, const QRegion &region)
{
    QImage masked = frame.copy();
    for (int y = 0; y < masked.height(); ++y) {
        for (int x = 0; x < masked.width(); ++x) {
            // Only pixels inside the image are visited, so a region reaching past the edge masks
            // just its part inside the frame. Setting a pixel to 0 makes it transparent black in
            // ARGB32.
            if (region.contains(QPoint(x, y)))
                masked.setPixel(x, y, 0);
        }
    }
    return masked;
}

// Runs the given steps inside the application's event loop and returns the code that the
// review ends it with, or -1 when the review does not end it.
int exitCodeOf(const std::function<void()> &steps)
{
    // Both timers belong to guard and die with it on return, so the 5 s fallback cannot fire into
    // a later test's event loop.
    QObject guard;
    QTimer::singleShot(0, &guard, steps);
    QTimer::singleShot(5000, &guard, [] { QCoreApplication::exit(-1); });
    // Returns the code passed to QCoreApplication::exit: the review's own code, or the -1 from the
    // fallback.
    return QCoreApplication::exec();
}

} // namespace

class tst_ReviewCapture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void outputFolder_data();
    void outputFolder();
    void constructorMakesTheFolder();

    void beginFreezesMarkedTimersOnly();
    void reviewBeginsAfterSettling();
    void reviewDestroyedEarlyNeverBegins();

    void changesInsideRegionKeepDigest_data();
    void changesInsideRegionKeepDigest();
    void digestIsOfTheMaskedFrame_data();
    void digestIsOfTheMaskedFrame();
    void firstCaptureWritesSnapshot();
    void framesAreNumbered();
    void fullRunWritesReport_data();
    void fullRunWritesReport();
    void unsavableFrameEndsWithThree();
    void unwritableReportEndsWithFour_data();
    void unwritableReportEndsWithFour();

private:
    // The variable must be set before construction because the constructor reads the folder from
    // it, as constructorMakesTheFolder checks through outputDir.
    TessalyPreviewReview *makeReview(QWidget *window, const QString &folder);
    // Returns false when the capture timer has not started within 10 s, so the caller's QVERIFY
    // fails instead of racing the review.
    static bool letReviewBeginThenPause(TessalyPreviewReview *review);

    QScopedPointer<QTemporaryDir> temp;
    QScopedPointer<QWidget> window;
};

// One patch covers the whole window in (20, 60, 70); firstCaptureWritesSnapshot reads that colour
// back from the saved frame.
void tst_ReviewCapture::init()
{
    temp.reset(new QTemporaryDir);
    QVERIFY(temp->isValid());
    qputenv("TESSALY_REVIEW_OUTPUT", QFile::encodeName(temp->path()));
    window.reset(new QWidget);
    window->resize(200, 100);
    addPatch(window.data(), window->rect(), QColor(20, 60, 70));
}

void tst_ReviewCapture::cleanup()
{
    window.reset();
    temp.reset();
    // Unset here so no later test inherits a folder that no longer exists.
    qunsetenv("TESSALY_REVIEW_OUTPUT");
}

TessalyPreviewReview *tst_ReviewCapture::makeReview(QWidget *reviewed, const QString &folder)
{
    qputenv("TESSALY_REVIEW_OUTPUT", QFile::encodeName(folder));
    return new TessalyPreviewReview(reviewed);
}

// A test that drives the captures by hand inside an event loop must not race the review's
// own 900 ms step, which would start the capture timer under it on a slow machine: let that
// step happen first, then pause the timer.
bool tst_ReviewCapture::letReviewBeginThenPause(TessalyPreviewReview *review)
{
    if (!QTest::qWaitFor([review] { return review->captureTimer.isActive(); }, 10000))
        return false;
    review->captureTimer.stop();
    return true;
}

void tst_ReviewCapture::outputFolder_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");

    // When unset, the folder is "tessaly-review" under the current directory. Any set value is
    // used verbatim, even an empty one, with no trimming or cleaning.
    QTest::newRow("unset") << false << QByteArray() << QDir::currentPath() + "/tessaly-review";
    QTest::newRow("empty counts as set") << true << QByteArray("") << QString("");
    QTest::newRow("relative stays relative") << true << QByteArray("out/review") << QString("out/review");
    QTest::newRow("trailing separator kept") << true << QByteArray("/tmp/review/") << QString("/tmp/review/");
    QTest::newRow("spaces kept") << true << QByteArray("  review ") << QString("  review ");
    QTest::newRow("dots kept") << true << QByteArray("./a/../b") << QString("./a/../b");
}

void tst_ReviewCapture::outputFolder()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);

    if (set)
        qputenv("TESSALY_REVIEW_OUTPUT", value);
    else
        qunsetenv("TESSALY_REVIEW_OUTPUT");
    QCOMPARE(reviewOutputFolder(), expected);
}

void tst_ReviewCapture::constructorMakesTheFolder()
{
    // The folder is three levels deep and ends in a separator. outputDir must keep it verbatim,
    // and the constructor must create every level.
    const QString folder = temp->filePath("a/b/c/");
    auto *review = makeReview(window.data(), folder);
    QCOMPARE(review->outputDir, folder);
    QVERIFY(QFileInfo(folder).isDir());
}

void tst_ReviewCapture::beginFreezesMarkedTimersOnly()
{
    auto *panel = new QWidget(window.data());
    struct Marked { const char *name; QVariant value; QObject *parent; bool stops; };
    // true, 1 and "true" stop a timer; false, 0 and a missing property do not. The nested case
    // shows that timers inside child widgets are reached too.
    const QList<Marked> cases = {
        {"bool true", QVariant(true), window.data(), true},
        {"integer 1", QVariant(1), window.data(), true},
        {"text true", QVariant(QStringLiteral("true")), window.data(), true},
        {"nested, bool true", QVariant(true), panel, true},
        {"bool false", QVariant(false), window.data(), false},
        {"integer 0", QVariant(0), window.data(), false},
        {"no property", QVariant(), window.data(), false},
    };
    QList<QTimer *> timers;
    for (const Marked &marked : cases) {
        auto *timer = new QTimer(marked.parent);
        if (marked.value.isValid())
            timer->setProperty("tessalyDemoProgress", marked.value);
        // A 60 s interval never fires during the test, so isActive shows only whether
        // beginReviewCapture stopped the timer.
        timer->start(60000);
        timers << timer;
    }

    auto *review = makeReview(window.data(), temp->path());
    review->beginReviewCapture();

    for (int i = 0; i < cases.size(); ++i)
        QVERIFY2(timers.at(i)->isActive() != cases.at(i).stops, cases.at(i).name);
    // The report has 6 keys once capture begins; fullRunWritesReport expects 10 after the run.
    QCOMPARE(review->report.size(), 6);
    QVERIFY(review->captureTimer.isActive());
    QCOMPARE(review->captureTimer.interval(), 120);
    QVERIFY(!review->captureTimer.isSingleShot());
}

void tst_ReviewCapture::reviewBeginsAfterSettling()
{
    auto *demoTimer = new QTimer(window.data());
    demoTimer->setProperty("tessalyDemoProgress", true);
    demoTimer->start(90);
    // Construction alone must not begin the review; it begins only after the demo timer has run
    // for a while.
    auto *review = makeReview(window.data(), temp->path());
    QVERIFY(!review->captureTimer.isActive());
    QVERIFY(demoTimer->isActive());

    // Capture starts in the same step that stops the marked timer, and its first tick writes
    // snapshot.png.
    QTRY_VERIFY_WITH_TIMEOUT(!demoTimer->isActive(), 5000);
    QVERIFY(review->captureTimer.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(temp->filePath("snapshot.png")), 5000);
}

void tst_ReviewCapture::reviewDestroyedEarlyNeverBegins()
{
    auto *demoTimer = new QTimer(window.data());
    demoTimer->setProperty("tessalyDemoProgress", true);
    demoTimer->start(90);
    // Deleting the review before its 900 ms step means the marked timer is never stopped and no
    // file is written; the 1200 ms wait is longer than that step.
    delete makeReview(window.data(), temp->path());

    QTest::qWait(1200);
    QVERIFY(demoTimer->isActive());
    QCOMPARE(QDir(temp->path()).entryList(QDir::Files), QStringList());
}

void tst_ReviewCapture::changesInsideRegionKeepDigest_data()
{
    QTest::addColumn<QRect>("changed");
    QTest::addColumn<bool>("digestKept");

    // The control is at (50, 30, 40×20); the region adds 8 px around it: (42, 22, 56×36).
    QTest::newRow("the control") << QRect(50, 30, 40, 20) << true;
    QTest::newRow("its margin, top left") << QRect(42, 22, 1, 1) << true;
    QTest::newRow("its margin, bottom right") << QRect(97, 57, 1, 1) << true;
    // The region spans x 42..97 and y 22..57. So 41, 21, 98 and 58 are the first pixels outside
    // it, and changing any of them must add a second digest.
    QTest::newRow("one pixel left of it") << QRect(41, 22, 1, 1) << false;
    QTest::newRow("one pixel above it") << QRect(42, 21, 1, 1) << false;
    QTest::newRow("one pixel right of it") << QRect(98, 57, 1, 1) << false;
    QTest::newRow("one pixel below it") << QRect(97, 58, 1, 1) << false;
}

void tst_ReviewCapture::changesInsideRegionKeepDigest()
{
    QFETCH(QRect, changed);
    QFETCH(bool, digestKept);

    QWidget *patch = addPatch(window.data(), changed, QColor(200, 180, 90));
    auto *review = makeReview(window.data(), temp->path());
    review->uiRegion = QRegion(42, 22, 56, 36);

    // frameHashes holds distinct digests while frameCount counts every capture. A change that is
    // masked leaves one digest after two captures.
    review->captureReviewFrame();
    QCOMPARE(review->frameHashes.size(), 1);
    // One unit of red is enough to change the digest when the pixel lies outside the region.
    setColour(patch, QColor(201, 180, 90));
    review->captureReviewFrame();
    QCOMPARE(review->frameHashes.size(), digestKept ? 1 : 2);
    QCOMPARE(review->frameCount, 2);
}

void tst_ReviewCapture::digestIsOfTheMaskedFrame_data()
{
    QTest::addColumn<QRegion>("region");

    QTest::newRow("empty region: the whole frame") << QRegion();
    QTest::newRow("one control") << QRegion(42, 22, 56, 36);
    QTest::newRow("two controls, one past the edge") << QRegion(10, 10, 30, 30) + QRegion(180, 80, 40, 40);
}

void tst_ReviewCapture::digestIsOfTheMaskedFrame()
{
    QFETCH(QRegion, region);

    // A half-transparent patch blended over the background gives the frame more than one colour
    // for the masking to cover.
    addPatch(window.data(), QRect(30, 20, 100, 50), QColor(120, 40, 10, 128));
    auto *review = makeReview(window.data(), temp->path());
    review->uiRegion = region;
    review->captureReviewFrame();

    const QImage frame(temp->filePath("frame-000.png"));
    QCOMPARE(frame.size(), QSize(200, 100));
    // The test passes only if the review hashes exactly these bytes: the saved frame in ARGB32
    // with every pixel of the region set to 0.
    const QImage expected = maskedByHand(frame.convertToFormat(QImage::Format_ARGB32), region);
    QCOMPARE(review->frameHashes, QSet<QByteArray>{sha256(expected)});
}

void tst_ReviewCapture::firstCaptureWritesSnapshot()
{
    auto *review = makeReview(window.data(), temp->path());
    // The region covers the whole window, yet the saved frame must keep its colours.
    review->uiRegion = QRegion(0, 0, 200, 100);
    review->captureReviewFrame();

    QCOMPARE(QDir(temp->path()).entryList(QDir::Files), QStringList({"frame-000.png", "snapshot.png"}));
    const QImage frame(temp->filePath("frame-000.png"));
    QCOMPARE(QImage(temp->filePath("snapshot.png")), frame);
    // The picture on disk is the frame, not the masked copy.
    QCOMPARE(frame.pixelColor(100, 50), QColor(20, 60, 70));
}

void tst_ReviewCapture::framesAreNumbered()
{
    auto *review = makeReview(window.data(), temp->path());
    for (int i = 0; i < 10; ++i)
        review->captureReviewFrame();

    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected << QStringLiteral("frame-00%1.png").arg(i);
    expected << "snapshot.png";
    QCOMPARE(QDir(temp->path()).entryList(QDir::Files, QDir::Name), expected);
    QCOMPARE(review->frameCount, 10);
    // Ten captures are fewer than the 24 that produce the report.
    QVERIFY(!QFileInfo::exists(temp->filePath("runtime.json")));
}

void tst_ReviewCapture::fullRunWritesReport_data()
{
    QTest::addColumn<bool>("backdropMoves");
    QTest::addColumn<bool>("withIcon");

    QTest::newRow("still backdrop, no icon") << false << false;
    QTest::newRow("moving backdrop, icon") << true << true;
}

void tst_ReviewCapture::fullRunWritesReport()
{
    QFETCH(bool, backdropMoves);
    QFETCH(bool, withIcon);

    if (withIcon) {
        // A 300×300 icon is saved scaled to 64×64.
        QPixmap emblem(300, 300);
        emblem.fill(Qt::darkYellow);
        window->setWindowIcon(QIcon(emblem));
    }
    // A still backdrop yields one unique background frame. Recolouring it with red 10 × i before
    // each capture makes all 24 differ, so the report counts 24 and marks the background as
    // animated.
    QWidget *backdrop = addPatch(window.data(), QRect(150, 60, 20, 20), QColor(0, 0, 0));
    new QLabel(QStringLiteral("Chạy Lại"), window.data());
    auto *review = makeReview(window.data(), temp->path());
    QVERIFY(letReviewBeginThenPause(review));
    // Gathers the label's text into the report's visible_texts.
    review->collectVisibleTexts();

    bool timerStoppedAtEnd = false;
    const int code = exitCodeOf([&] {
        // The timer is restarted inside the loop so the test can see the review stop it when the
        // 24th capture ends the run.
        review->captureTimer.start(120);
        for (int i = 0; i < 24; ++i) {
            if (backdropMoves)
                setColour(backdrop, QColor(10 * i, 0, 0));
            review->captureReviewFrame();
        }
        // Read inside the steps because exec returns only after the review has ended the loop.
        timerStoppedAtEnd = !review->captureTimer.isActive();
    });

    QCOMPARE(code, 0);
    QCOMPARE(review->frameCount, 24);
    QVERIFY(timerStoppedAtEnd);
    QCOMPARE(QFileInfo::exists(temp->filePath("window-icon.png")), withIcon);
    if (withIcon)
        QCOMPARE(QImage(temp->filePath("window-icon.png")).size(), QSize(64, 64));
    QVERIFY(QFileInfo::exists(temp->filePath("frame-023.png")));
    QVERIFY(!QFileInfo::exists(temp->filePath("frame-024.png")));

    QFile file(temp->filePath("runtime.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray json = file.readAll();
    // The file must be the report member written as indented JSON, byte for byte.
    QCOMPARE(json, QJsonDocument(review->report).toJson(QJsonDocument::Indented));
    const QJsonObject report = QJsonDocument::fromJson(json).object();
    QCOMPARE(report.size(), 10);
    QCOMPARE(report.value("frames"), QJsonValue(24));
    QCOMPARE(report.value("background_unique_frames"), QJsonValue(backdropMoves ? 24 : 1));
    QCOMPARE(report.value("background_animated"), QJsonValue(backdropMoves));
    QCOMPARE(report.value("window_icon"), QJsonValue(withIcon));
    QCOMPARE(report.value("visible_texts").toArray(), QJsonArray({QStringLiteral("Chạy Lại")}));
}

void tst_ReviewCapture::unsavableFrameEndsWithThree()
{
    // A plain file named "file" makes "file/review" impossible to create. The capture then cannot
    // save, ends with 3, counts nothing and leaves no other entry.
    QFile blocker(temp->filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto *review = makeReview(window.data(), temp->filePath("file/review"));
    QVERIFY(letReviewBeginThenPause(review));

    const int code = exitCodeOf([review] { review->captureReviewFrame(); });

    QCOMPARE(code, 3);
    QCOMPARE(review->frameCount, 0);
    QVERIFY(review->frameHashes.isEmpty());
    QCOMPARE(QDir(temp->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"file"}));
}

void tst_ReviewCapture::unwritableReportEndsWithFour_data()
{
    QTest::addColumn<QString>("obstacle");

    QTest::newRow("a folder named runtime.json") << "folder";
    QTest::newRow("runtime.json leads to a full disk") << "full";
}

void tst_ReviewCapture::unwritableReportEndsWithFour()
{
    QFETCH(QString, obstacle);

    // runtime.json is made unwritable either as a folder or as a link to /dev/full, where every
    // write fails for lack of space.
    if (obstacle == "folder")
        QVERIFY(QDir(temp->path()).mkdir("runtime.json"));
    else
        QVERIFY(QFile::link("/dev/full", temp->filePath("runtime.json")));
    // With an icon set, window-icon.png must still appear even though the report itself cannot be
    // written.
    window->setWindowIcon(QIcon(QPixmap(16, 16)));
    auto *review = makeReview(window.data(), temp->path());
    QVERIFY(letReviewBeginThenPause(review));

    const int code = exitCodeOf([review] {
        for (int i = 0; i < 24; ++i)
            review->captureReviewFrame();
    });

    QCOMPARE(code, 4);
    QVERIFY(QFileInfo::exists(temp->filePath("window-icon.png")));
}

QTEST_MAIN(tst_ReviewCapture)
#include "tst_reviewcapture.moc"
