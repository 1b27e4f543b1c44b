// The animated backdrop: its frames rendered at chosen moments through the frame function,
// and the widget itself in a shown window. This test links no resources, so the widget
// finds no background picture; the frames with a picture use a fixture built here.
#include "backdrop/backdropframe.h"
#include "backdrop/vessaranimatedframe.h"
#include "ui_updater.h"

#include <QMainWindow>
#include <QPainter>
#include <QTimer>
#include <QtTest>

#include <cmath>

namespace {

const QSize windowSize(960, 640);

// A small picture with what the real one has: a fully transparent outside, a fully
// transparent hole right where the motes rise, a semi-transparent patch, and colours that
// change across it, so that scaling has something to blend.
QPixmap fixturePicture()
{
    QImage picture(300, 200, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            int alpha = 245;
            if (x < 6 || y < 6 || x >= 294 || y >= 194)
                alpha = 0;
            else if (QRect(170, 40, 60, 60).contains(x, y))
                alpha = 0;
            else if (QRect(240, 100, 40, 60).contains(x, y))
                alpha = 100;
            picture.setPixel(x, y, qRgba(20 + x / 2, 60 + y / 2, 90, alpha));
        }
    }
    return QPixmap::fromImage(picture);
}

const QColor plainColour(30, 50, 60);

// An opaque picture of one colour: whatever differs from it afterwards is an effect.
QPixmap plainPicture()
{
    QPixmap picture(300, 200);
    picture.fill(plainColour);
    return picture;
}

QImage blankImage(const QSize &size, const QColor &colour = Qt::transparent)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

QImage frame(const QPixmap &picture, double seconds, const QSize &size = windowSize)
{
    QImage image = blankImage(size);
    QPainter painter(&image);
    paintBackdropFrame(painter, size, picture, seconds);
    return image;
}

// The picture alone, drawn straight into the inset rectangle, with nothing kept in between.
QImage pictureOnly(const QPixmap &picture, const QSize &size = windowSize, const QColor &ground = Qt::transparent)
{
    QImage image = blankImage(size, ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(2, 2, size.width() - 4, size.height() - 4), picture, QRectF());
    return image;
}

// The pixels that the effects changed, as their bounding rectangle.
QRect effectBounds(const QImage &withEffects, const QImage &without)
{
    QRect bounds;
    for (int y = 0; y < without.height(); ++y) {
        for (int x = 0; x < without.width(); ++x) {
            if (withEffects.pixel(x, y) != without.pixel(x, y))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

bool changedNear(const QImage &withEffects, const QImage &without, const QPointF &centre, double radius)
{
    for (int y = int(centre.y() - radius); y <= int(centre.y() + radius); ++y) {
        for (int x = int(centre.x() - radius); x <= int(centre.x() + radius); ++x) {
            if (QLineF(centre, QPointF(x + 0.5, y + 0.5)).length() <= radius
                    && withEffects.pixel(x, y) != without.pixel(x, y))
                return true;
        }
    }
    return false;
}

// One mote at one moment, worked out from the design's formulas (in window pixels, which
// are design units at the window's size).
struct Mote
{
    int index;
    QPointF centre;
    double strength;
    double radius;
};

constexpr int moteCount = 22;

Mote moteAt(int index, double seconds)
{
    const double phase = (0.09 + 0.012 * (index % 4)) * seconds + 0.618 * index;
    const double life = phase - std::floor(phase);
    const double x = 475 + (73 * index) % 435 + 9 * std::sin(0.55 * seconds + index);
    // The frame's own constant for pi, so that the stops' alphas truncate alike.
    const double strength = (0.3 + 0.2 * std::sin(1.4 * seconds + index)) * std::sin(3.14159265 * life);
    return {index, QPointF(x, 427 - 365 * life), strength, 4.0 * (1.4 + 0.55 * (index % 3))};
}

// Where the steam strokes can reach, pen and caps included, with a pixel to spare.
const QRectF steamReach(QPointF(577, 94), QPointF(639, 159));

// A glow is checked out to this share of its radius: clear of the antialiased rim.
constexpr double checkedShare = 0.8;

// Whether the checked part of a mote's glow is clear of every other mote and of the steam,
// so that its pixels are its own gradient over the plain picture and nothing else.
bool glowsAlone(const Mote &mote, double seconds)
{
    const double reach = checkedShare * mote.radius + 1;
    for (int other = 0; other < moteCount; ++other) {
        const Mote neighbour = moteAt(other, seconds);
        if (other != mote.index && QLineF(mote.centre, neighbour.centre).length() < reach + neighbour.radius)
            return false;
    }
    return !steamReach.intersects(QRectF(mote.centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
}

// A colour with premultiplied channels kept unrounded, to mix gradient stops the way Qt
// mixes them.
struct Premultiplied
{
    double red, green, blue, alpha;
};

Premultiplied premultiplied(int red, int green, int blue, int alpha)
{
    return {red * alpha / 255.0, green * alpha / 255.0, blue * alpha / 255.0, double(alpha)};
}

Premultiplied mixed(const Premultiplied &from, const Premultiplied &to, double share)
{
    const auto mix = [share](double a, double b) { return a + (b - a) * share; };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue), mix(from.alpha, to.alpha)};
}

// The colour a mote of the given strength gives the plain picture at the given distance
// from its centre, in radii: its three gradient stops mixed premultiplied, laid over the
// opaque picture so that the picture keeps its alpha.
QColor glowOverPlain(double strength, double position)
{
    const Premultiplied centre = premultiplied(255, 245, 179, int(strength * 210));
    const Premultiplied middle = premultiplied(255, 211, 86, int(strength * 130));
    const Premultiplied rim = premultiplied(255, 207, 75, 0);
    const Premultiplied glow = position < 0.3 ? mixed(centre, middle, position / 0.3)
                                              : mixed(middle, rim, (position - 0.3) / 0.7);
    const double kept = 1 - glow.alpha / 255;
    return QColor(qRound(glow.red + plainColour.red() * kept), qRound(glow.green + plainColour.green() * kept),
                  qRound(glow.blue + plainColour.blue() * kept));
}

bool closeTo(QRgb actual, const QColor &expected, int tolerance)
{
    return qAbs(qRed(actual) - expected.red()) <= tolerance && qAbs(qGreen(actual) - expected.green()) <= tolerance
            && qAbs(qBlue(actual) - expected.blue()) <= tolerance;
}

// The first pixel of a mote's checked disc that is not its gradient over the plain
// picture, described; empty when every one matches.
QString glowMismatch(const QImage &painted, const Mote &mote)
{
    // Rounding and the painting engine's own paths may each move a channel a little.
    const int tolerance = 3;
    const double reach = checkedShare * mote.radius;
    for (int y = int(mote.centre.y() - reach); y <= int(mote.centre.y() + reach); ++y) {
        for (int x = int(mote.centre.x() - reach); x <= int(mote.centre.x() + reach); ++x) {
            const double distance = QLineF(mote.centre, QPointF(x + 0.5, y + 0.5)).length();
            if (distance > reach)
                continue;
            const QColor expected = glowOverPlain(mote.strength, distance / mote.radius);
            const QRgb actual = painted.pixel(x, y);
            if (!closeTo(actual, expected, tolerance))
                return QStringLiteral("mote %1 at %2, %3: %4,%5,%6 where its glow gives %7,%8,%9")
                        .arg(mote.index).arg(x).arg(y)
                        .arg(qRed(actual)).arg(qGreen(actual)).arg(qBlue(actual))
                        .arg(expected.red()).arg(expected.green()).arg(expected.blue());
        }
    }
    return QString();
}

// Moments at which the effects' look is checked on the plain picture, each chosen so that
// no mote comes near the steam and the last two motes glow strongly, each on its own.
void addLookMoments()
{
    QTest::addColumn<double>("seconds");
    QTest::newRow("12.6 s") << 12.6;
    QTest::newRow("35 s") << 35.0;
    QTest::newRow("103.5 s, many motes apart") << 103.5;
}

// The runs of pixels in one row, between two columns, that differ from the plain
// picture, written as "first-last" separated by spaces.
QString changedRuns(const QImage &painted, int y, int fromX, int toX)
{
    QStringList runs;
    int runStart = -1;
    for (int x = fromX; x <= toX + 1; ++x) {
        const bool changed = x <= toX && painted.pixel(x, y) != plainColour.rgb();
        if (changed && runStart < 0)
            runStart = x;
        if (!changed && runStart >= 0) {
            runs << QStringLiteral("%1-%2").arg(runStart).arg(x - 1);
            runStart = -1;
        }
    }
    return runs.join(QLatin1Char(' '));
}

bool fullyTransparent(const QImage &image)
{
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < premultiplied.height(); ++y) {
        for (int x = 0; x < premultiplied.width(); ++x) {
            if (premultiplied.pixel(x, y) != 0)
                return false;
        }
    }
    return true;
}

// Counts the paints of one widget and keeps the region each one asked for.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *target) : QObject(target) { target->installEventFilter(this); }
    int paints = 0;
    QList<QRect> exposed;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            exposed << static_cast<QPaintEvent *>(event)->rect();
        }
        return false;
    }
};

// Notes which widget each mouse press was delivered to first.
class PressRecorder : public QObject
{
public:
    PressRecorder() { qApp->installEventFilter(this); }
    ~PressRecorder() override { qApp->removeEventFilter(this); }
    QList<QObject *> receivers;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            receivers << watched;
        return false;
    }
};

// The launcher's form on a plain main window: the real layering without the drag filter.
struct FormWindow
{
    QMainWindow window;
    Ui_Updater ui;
    QWidget *backdrop = nullptr;

    FormWindow()
    {
        ui.setupUi(&window);
        installAnimatedBackground(ui.centralWidget);
        backdrop = window.findChild<QWidget *>(QStringLiteral("vessarAnimatedFrame"));
    }
};

} // namespace

class TestBackdrop : public QObject
{
    Q_OBJECT

private slots:
    void sameMomentSameFrame_data();
    void sameMomentSameFrame();
    void differentMomentsDiffer_data();
    void differentMomentsDiffer();
    void nullPicturePaintsNothing();
    void effectsStayOnThePicture_data();
    void effectsStayOnThePicture();
    void layoutFollowsTheSize_data();
    void layoutFollowsTheSize();
    void firstMoteStartsInvisible();
    void motesGlowWithTheirGradient_data();
    void motesGlowWithTheirGradient();
    void steamRisesInThreeWarmStrokes_data();
    void steamRisesInThreeWarmStrokes();
    void effectsStayInTheirRect_data();
    void effectsStayInTheirRect();
    void exposedPaintMatchesFullPaint_data();
    void exposedPaintMatchesFullPaint();
    void copyOverClearGroundMatchesBlend_data();
    void copyOverClearGroundMatchesBlend();
    void laidOutPictureIsExactlyTheScaledPicture_data();
    void laidOutPictureIsExactlyTheScaledPicture();
    void installedBeneathTheForm();
    void keepsItsSize();
    void repaintsOnlyWhileVisible();
    void timerRepaintsOnlyTheEffects();
    void widgetWithoutPictureStaysBlank();
    void mousePassesThrough();
};

void TestBackdrop::sameMomentSameFrame_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QSize>("size");
    QTest::newRow("start") << 0.0 << windowSize;
    QTest::newRow("a while in") << 3.7 << windowSize;
    QTest::newRow("long run, half size") << 1234.5 << QSize(480, 320);
}

void TestBackdrop::sameMomentSameFrame()
{
    QFETCH(double, seconds);
    QFETCH(QSize, size);
    const QImage first = frame(fixturePicture(), seconds, size);
    QCOMPARE(frame(fixturePicture(), seconds, size), first);
    QCOMPARE(first.size(), size);
}

void TestBackdrop::differentMomentsDiffer_data()
{
    QTest::addColumn<double>("earlier");
    QTest::addColumn<double>("later");
    QTest::newRow("one repaint apart") << 2.0 << 2.04;
    QTest::newRow("the animation check's interval") << 0.1 << 1.3;
    QTest::newRow("a minute apart") << 10.0 << 70.0;
}

void TestBackdrop::differentMomentsDiffer()
{
    QFETCH(double, earlier);
    QFETCH(double, later);
    QVERIFY(frame(fixturePicture(), earlier) != frame(fixturePicture(), later));
}

void TestBackdrop::nullPicturePaintsNothing()
{
    // Over a transparent ground and over a coloured one alike: not a pixel changes.
    for (const QColor &ground : {QColor(Qt::transparent), QColor(12, 34, 56)}) {
        QImage image = blankImage(windowSize, ground);
        {
            QPainter painter(&image);
            paintBackdropFrame(painter, windowSize, QPixmap(), 5.0);
        }
        QCOMPARE(image, blankImage(windowSize, ground));
    }
    QCOMPARE(frame(QPixmap(), 0.0), frame(QPixmap(), 1.2));
    QVERIFY(backdropLayer(QPixmap(), windowSize).isNull());
}

void TestBackdrop::effectsStayOnThePicture_data()
{
    QTest::addColumn<double>("seconds");
    QTest::newRow("start") << 0.0;
    QTest::newRow("1.3 s") << 1.3;
    QTest::newRow("9.6 s") << 9.6;
    QTest::newRow("47 s") << 47.0;
}

void TestBackdrop::effectsStayOnThePicture()
{
    QFETCH(double, seconds);
    const QImage picture = pictureOnly(fixturePicture());
    const QImage painted = frame(fixturePicture(), seconds);

    int changed = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb before = picture.pixel(x, y);
            const QRgb after = painted.pixel(x, y);
            // The effects keep the picture's alpha everywhere, so where it is fully
            // transparent (the margin, the outside, the hole) nothing shows at all.
            if (qAlpha(after) != qAlpha(before))
                QFAIL(qPrintable(QStringLiteral("alpha changed at %1, %2").arg(x).arg(y)));
            if (qAlpha(before) == 0 && after != 0)
                QFAIL(qPrintable(QStringLiteral("effect on a transparent pixel at %1, %2").arg(x).arg(y)));
            if (after != before)
                ++changed;
        }
    }
    QVERIFY(changed > 0);

    // The hole lies in the motes' path: on a picture without it the effects do reach it.
    const QRect hole(QPoint(548, 134), QPoint(728, 314)); // inside the scaled hole, off its soft edge
    const QImage plain = pictureOnly(plainPicture());
    QVERIFY(!effectBounds(frame(plainPicture(), seconds), plain).intersected(hole).isEmpty());
    for (int y = hole.top(); y <= hole.bottom(); ++y) {
        for (int x = hole.left(); x <= hole.right(); ++x)
            QCOMPARE(qAlpha(picture.pixel(x, y)), 0);
    }
}

void TestBackdrop::layoutFollowsTheSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("pictureRect");
    QTest::newRow("window size") << windowSize << QRect(2, 2, 956, 636);
    QTest::newRow("half size") << QSize(480, 320) << QRect(2, 2, 476, 316);
    QTest::newRow("squeezed in height") << QSize(960, 320) << QRect(2, 2, 956, 316);
}

void TestBackdrop::layoutFollowsTheSize()
{
    QFETCH(QSize, size);
    QFETCH(QRect, pictureRect);
    const double seconds = 6.25;

    // An opaque picture covers exactly the inset rectangle and nothing else.
    const QImage painted = frame(plainPicture(), seconds, size);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            QCOMPARE(qAlpha(painted.pixel(x, y)), pictureRect.contains(x, y) ? 255 : 0);
    }

    // The effects are the window-size effects, scaled in x and y by the size's ratios.
    const QRect full = effectBounds(frame(plainPicture(), seconds), pictureOnly(plainPicture()));
    const QRect scaled = effectBounds(painted, pictureOnly(plainPicture(), size));
    QVERIFY(!full.isEmpty());
    const double sx = size.width() / 960.0;
    const double sy = size.height() / 640.0;
    QVERIFY2(qAbs(scaled.left() - full.left() * sx) <= 2 && qAbs(scaled.right() - full.right() * sx) <= 2
                     && qAbs(scaled.top() - full.top() * sy) <= 2 && qAbs(scaled.bottom() - full.bottom() * sy) <= 2,
             qPrintable(QStringLiteral("effects at %1,%2 %3x%4 for %5,%6 %7x%8 at full size")
                                .arg(scaled.x()).arg(scaled.y()).arg(scaled.width()).arg(scaled.height())
                                .arg(full.x()).arg(full.y()).arg(full.width()).arg(full.height())));
}

void TestBackdrop::firstMoteStartsInvisible()
{
    const QImage plain = pictureOnly(plainPicture());
    const QImage start = frame(plainPicture(), 0.0);
    // Mote 0 is born at (475, 427) with no strength; mote 1 is then 0.618 of its life
    // up, near (555.6, 201.4), and glowing.
    QVERIFY(!changedNear(start, plain, QPointF(475, 427), 12));
    QVERIFY(changedNear(start, plain, QPointF(555.6, 201.4), 3));
    // Half a life later (0.5 / 0.09 s) mote 0 glows at its full strength, near (475.8, 244.5).
    QVERIFY(changedNear(frame(plainPicture(), 0.5 / 0.09), plain, QPointF(475.8, 244.5), 3));
}

void TestBackdrop::motesGlowWithTheirGradient_data()
{
    addLookMoments();
}

void TestBackdrop::motesGlowWithTheirGradient()
{
    QFETCH(double, seconds);
    const QImage painted = frame(plainPicture(), seconds);

    // A faint mote would hide a wrong stop within the rounding, so only strong ones count.
    QList<int> checked;
    for (int index = 0; index < moteCount; ++index) {
        const Mote mote = moteAt(index, seconds);
        if (mote.strength < 0.2 || !glowsAlone(mote, seconds))
            continue;
        const QString mismatch = glowMismatch(painted, mote);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        checked << index;
    }
    // The last two motes are the first a shorter round would leave out.
    for (int index : {20, 21})
        QVERIFY2(checked.contains(index), qPrintable(QStringLiteral("mote %1 is faint or crowded here").arg(index)));
}

void TestBackdrop::steamRisesInThreeWarmStrokes_data()
{
    addLookMoments();
}

void TestBackdrop::steamRisesInThreeWarmStrokes()
{
    QFETCH(double, seconds);
    for (int index = 0; index < moteCount; ++index) {
        const Mote mote = moteAt(index, seconds);
        const QPointF corner(mote.radius + 1, mote.radius + 1);
        QVERIFY2(!steamReach.intersects(QRectF(mote.centre - corner, mote.centre + corner)),
                 qPrintable(QStringLiteral("mote %1 crosses the steam").arg(index)));
    }
    const QImage painted = frame(plainPicture(), seconds);

    // Every pixel the steam touches moves from the picture towards the pen's warm white
    // (255, 242, 184), by no more than three strokes of the pen's strongest alpha, 52,
    // crossing there would give.
    const QRect area = steamReach.toAlignedRect();
    const double pen[] = {255.0 - plainColour.red(), 242.0 - plainColour.green(), 184.0 - plainColour.blue()};
    const double strongest = 1 - std::pow(1 - 52 / 255.0, 3) + 3 / 255.0;
    bool touched = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = painted.pixel(x, y);
            if (pixel == plainColour.rgb())
                continue;
            touched = true;
            const double share = (qRed(pixel) - plainColour.red()) / pen[0];
            const bool warm = share > 0 && share <= strongest
                    && qAbs(qGreen(pixel) - plainColour.green() - share * pen[1]) <= 3
                    && qAbs(qBlue(pixel) - plainColour.blue() - share * pen[2]) <= 3;
            QVERIFY2(warm, qPrintable(QStringLiteral("steam at %1, %2 is %3,%4,%5")
                                              .arg(x).arg(y).arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel))));
        }
    }
    QVERIFY(touched);

    // The strokes start at x 608, 611 and 614 on y 157 and end at x 607, 611 and 615 on
    // y 96; just past each end only the square caps reach, one short run on either side
    // of each point, apart from the others.
    QCOMPARE(changedRuns(painted, 157, 595, 630), QStringLiteral("607-608 610-611 613-614"));
    QCOMPARE(changedRuns(painted, 95, 595, 630), QStringLiteral("606-607 610-611 614-615"));
}

void TestBackdrop::laidOutPictureIsExactlyTheScaledPicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("ground");
    QTest::newRow("window, transparent ground") << windowSize << QColor(Qt::transparent);
    QTest::newRow("window, opaque ground") << windowSize << QColor(200, 30, 90);
    QTest::newRow("half size") << QSize(480, 320) << QColor(Qt::transparent);
    QTest::newRow("odd size, translucent ground") << QSize(957, 641) << QColor(10, 200, 40, 128);
    QTest::newRow("enlarged") << QSize(1300, 900) << QColor(Qt::transparent);
}

void TestBackdrop::laidOutPictureIsExactlyTheScaledPicture()
{
    QFETCH(QSize, size);
    QFETCH(QColor, ground);
    // What the backdrop keeps between frames must change no pixel against scaling the
    // picture anew at every paint.
    QImage fromLayer = blankImage(size, ground);
    {
        QPainter painter(&fromLayer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QPointF(0, 0), backdropLayer(fixturePicture(), size));
    }
    QCOMPARE(fromLayer, pictureOnly(fixturePicture(), size, ground));
}

void TestBackdrop::installedBeneathTheForm()
{
    FormWindow form;
    QVERIFY(form.backdrop);
    QCOMPARE(form.backdrop->metaObject()->className(), "QWidget"); // no meta-object of its own
    QVERIFY(dynamic_cast<VessarAnimatedFrame *>(form.backdrop));
    QCOMPARE(form.backdrop->parentWidget(), form.ui.centralWidget);
    QCOMPARE(form.ui.centralWidget->children().first(), form.backdrop);
    QCOMPARE(form.ui.centralWidget->size(), windowSize);
    QCOMPARE(form.backdrop->geometry(), QRect(QPoint(0, 0), windowSize));
    QVERIFY(form.backdrop->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(form.backdrop->testAttribute(Qt::WA_NoSystemBackground));

    // The repaint timer is the backdrop's own and carries no mark of the update run, so
    // freezing the run leaves the backdrop moving.
    const QList<QTimer *> timers = form.backdrop->findChildren<QTimer *>();
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first()->interval(), 40);
    QVERIFY(timers.first()->isActive());
    QVERIFY(!timers.first()->isSingleShot());
    QVERIFY(!timers.first()->property("tessalyDemoProgress").isValid());
}

void TestBackdrop::keepsItsSize()
{
    FormWindow form;
    form.window.resize(1200, 800);
    form.ui.centralWidget->resize(1200, 800);
    QCOMPARE(form.backdrop->geometry(), QRect(QPoint(0, 0), windowSize));
}

void TestBackdrop::effectsStayInTheirRect_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("window size") << windowSize;
    QTest::newRow("half size") << QSize(480, 320);
    QTest::newRow("squeezed in height") << QSize(960, 320);
}

void TestBackdrop::effectsStayInTheirRect()
{
    QFETCH(QSize, size);
    const QRect allowed = backdropEffectsRect(size);
    const QImage plain = pictureOnly(plainPicture(), size);

    // Moments spread over several lives of every mote and periods of the sway and steam.
    QRect reached;
    for (int step = 0; step < 40; ++step) {
        const double seconds = step * 2.37;
        reached |= effectBounds(frame(plainPicture(), seconds, size), plain);
    }
    QVERIFY(!reached.isEmpty());
    QVERIFY2(allowed.contains(reached),
             qPrintable(QStringLiteral("effects reached %1,%2 %3x%4 outside %5,%6 %7x%8")
                                .arg(reached.x()).arg(reached.y()).arg(reached.width()).arg(reached.height())
                                .arg(allowed.x()).arg(allowed.y()).arg(allowed.width()).arg(allowed.height())));
    // And the rectangle is no mere screen-filler: the effects come near each of its sides.
    const int slack = 12 * size.width() / 960 + 2;
    QVERIFY(reached.left() - allowed.left() <= slack && allowed.right() - reached.right() <= slack);
    QVERIFY(reached.bottom() - reached.top() >= allowed.height() * 3 / 4);
}

void TestBackdrop::exposedPaintMatchesFullPaint_data()
{
    QTest::addColumn<QRect>("exposed");
    QTest::newRow("a progress bar, clear of the effects") << QRect(168, 465, 430, 7);
    QTest::newRow("the status lines") << QRect(164, 445, 430, 46);
    QTest::newRow("across the motes and steam") << QRect(400, 90, 300, 200);
    QTest::newRow("the effects' own rectangle") << backdropEffectsRect(windowSize);
}

void TestBackdrop::exposedPaintMatchesFullPaint()
{
    QFETCH(QRect, exposed);
    const double seconds = 3.7;
    const QImage layer = backdropLayer(fixturePicture(), windowSize);
    const QImage full = frame(fixturePicture(), seconds);

    // Qt clips a widget's painter to the exposed region; the frame must fill it exactly
    // as a paint of the whole widget would.
    QImage partial = blankImage(windowSize);
    {
        QPainter painter(&partial);
        painter.setClipRect(exposed);
        paintBackdropFrame(painter, windowSize, layer, seconds, exposed);
    }
    for (int y = exposed.top(); y <= exposed.bottom(); ++y) {
        for (int x = exposed.left(); x <= exposed.right(); ++x) {
            if (partial.pixel(x, y) != full.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("differs at %1, %2").arg(x).arg(y)));
        }
    }
}

void TestBackdrop::copyOverClearGroundMatchesBlend_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QRect>("exposed");
    QTest::newRow("whole window") << windowSize << 3.7 << QRect(QPoint(0, 0), windowSize);
    QTest::newRow("the effects' rectangle") << windowSize << 0.0 << backdropEffectsRect(windowSize);
    QTest::newRow("a progress bar") << windowSize << 12.5 << QRect(168, 465, 430, 7);
    QTest::newRow("odd size") << QSize(957, 641) << 21.3 << QRect(0, 0, 957, 641);
}

void TestBackdrop::copyOverClearGroundMatchesBlend()
{
    QFETCH(QSize, size);
    QFETCH(double, seconds);
    QFETCH(QRect, exposed);
    const QImage layer = backdropLayer(fixturePicture(), size);

    const auto paint = [&](const QColor &ground, bool overClearGround) {
        QImage image = blankImage(size, ground);
        QPainter painter(&image);
        painter.setClipRect(exposed);
        paintBackdropFrame(painter, size, layer, seconds, exposed, overClearGround);
        return image;
    };
    // On a transparent ground, copying the picture in is blending it, pixel for pixel.
    const QImage blended = paint(Qt::transparent, false);
    QCOMPARE(paint(Qt::transparent, true), blended);

    // Anywhere else the picture is blended: the ground shows through it, for no pixel of
    // the picture is fully opaque.
    const QImage overGround = paint(QColor(200, 30, 90), false);
    QVERIFY(overGround.pixel(exposed.center()) != blended.pixel(exposed.center()));
}

void TestBackdrop::timerRepaintsOnlyTheEffects()
{
    FormWindow form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    auto *counter = new PaintCounter(form.backdrop);
    QTRY_VERIFY(counter->paints >= 3);

    // Left alone, the window changes only where the motes and steam move.
    counter->exposed.clear();
    QTRY_VERIFY(counter->exposed.size() >= 5);
    for (const QRect &rect : qAsConst(counter->exposed))
        QCOMPARE(rect, backdropEffectsRect(form.backdrop->size()));
}

void TestBackdrop::repaintsOnlyWhileVisible()
{
    FormWindow form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    auto *counter = new PaintCounter(form.backdrop);

    // Visible: the timer asks for a frame every 40 ms.
    QTRY_VERIFY(counter->paints >= 5);

    // Hidden: the timer goes on ticking, and not one of its ticks brings a paint.
    form.backdrop->hide();
    QCoreApplication::processEvents();
    counter->paints = 0;
    QSignalSpy ticks(form.backdrop->findChild<QTimer *>(), &QTimer::timeout);
    QTRY_VERIFY(ticks.count() >= 10);
    QCoreApplication::processEvents();
    QCOMPARE(counter->paints, 0);

    form.backdrop->show();
    QTRY_VERIFY(counter->paints >= 5);
}

void TestBackdrop::widgetWithoutPictureStaysBlank()
{
    QVERIFY(!QFile::exists(QStringLiteral(":/kestrelune/background-v1.png")));
    FormWindow form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    const QImage first = form.backdrop->grab().toImage();
    QTest::qWait(300);
    const QImage second = form.backdrop->grab().toImage();
    QCOMPARE(first.size(), windowSize);
    QVERIFY(fullyTransparent(first));
    QCOMPARE(second, first);
}

void TestBackdrop::mousePassesThrough()
{
    FormWindow form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    PressRecorder recorder;

    // Bare background: the press goes to the central widget beneath the backdrop.
    QTest::mousePress(form.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 300));
    QTest::mouseRelease(form.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 300));
    QVERIFY(!recorder.receivers.isEmpty());
    QCOMPARE(recorder.receivers.first(), form.ui.centralWidget);

    // A form widget above the backdrop gets its own presses.
    recorder.receivers.clear();
    QTest::mousePress(form.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(285, 161));
    QTest::mouseRelease(form.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(285, 161));
    QVERIFY(!recorder.receivers.isEmpty());
    QCOMPARE(recorder.receivers.first(), form.ui.voxNewsHeading);
    QVERIFY(!recorder.receivers.contains(form.backdrop));
}

QTEST_MAIN(TestBackdrop)
#include "tst_backdrop.moc"
