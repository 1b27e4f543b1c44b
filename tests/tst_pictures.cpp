// The painted art: the compiled-in pictures and the committed files they come from, their
// sizes and alpha, the backdrop's carved outline and the furniture under the controls,
// and the Windows icon group.
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <QtTest>

#include <cmath>

namespace {

// Committed files under the source tree; KESTRELUNE_SOURCE_DIR is a string-literal macro joined to
// the suffix at compile time.
const QString sourceDir = QStringLiteral(KESTRELUNE_SOURCE_DIR "/resources/");
const QString backdropPath = QStringLiteral(":/kestrelune/background-v1.png");

// Gives an empty array when the file cannot be opened, which callers test for before reading the
// bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fixed 32-bit layout lets scanlines be read as QRgb and qAlpha work the same whatever format
// the file was stored in.
QImage loadArgb(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Buckets by alpha; 240 is the nearly opaque line that the outline and edge tests also use.
struct AlphaCounts
{
    qint64 clear = 0;    // alpha 0
    qint64 edge = 0;     // alpha 1..239
    qint64 inner = 0;    // alpha 240..254
    qint64 opaque = 0;   // alpha 255
    qint64 total = 0;
};

// Sorts each pixel into one bucket, e.g. alpha 239 counts as edge, 240 as inner and 255 as opaque;
// total is width times height in 64 bits.
AlphaCounts countAlpha(const QImage &image)
{
    AlphaCounts counts;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a scanline as QRgb needs a 32-bit format, hence loadArgb.
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(line[x]);
            if (a == 0)
                ++counts.clear;
            else if (a < 240)
                ++counts.edge;
            else if (a < 255)
                ++counts.inner;
            else
                ++counts.opaque;
        }
    }
    counts.total = qint64(image.width()) * image.height();
    return counts;
}

// The backdrop paints the picture into (2, 2, 956, 636) of the 960 by 640 window.
QRect pictureRect(const QRect &window)
{
    // A window coordinate loses the 2-pixel inset and scales 956 window pixels to 1536 picture
    // pixels (636 to 1024 vertically); the far edges are mapped as exclusive edges, then one is
    // taken off. Example: start plaque (385, 525, 195, 60) gives left floor(383*1536/956)=615,
    // right floor(578*1536/956)-1=927, top 842 and bottom 937.
    const auto px = [](int x) { return int(std::floor((x - 2) * 1536.0 / 956.0)); };
    const auto py = [](int y) { return int(std::floor((y - 2) * 1024.0 / 636.0)); };
    return QRect(QPoint(px(window.left()), py(window.top())),
                 QPoint(px(window.right() + 1) - 1, py(window.bottom() + 1) - 1));
}

// sRGB value to linear light, as used in the WCAG relative luminance.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Weights sum to 1, so white gives 1 and black 0.
double luminance(QRgb colour)
{
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour))
        + 0.0722 * channel(qBlue(colour));
}

// Ratio of the lighter to the darker plus 0.05, so the order of a and b does not matter; white on
// black gives 1.05/0.05=21 and a colour on itself gives 1.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// Area bounds are inclusive; alpha plays no part, only the colour channels.
double meanLuminance(const QImage &image, const QRect &area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += luminance(image.pixel(x, y));
    return sum / (qint64(area.width()) * area.height());
}

// The colour of the picture in an area, averaged in light (not in sRGB numbers).
QRgb meanColour(const QImage &image, const QRect &area)
{
    double r = 0, g = 0, b = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += channel(qRed(p));
            g += channel(qGreen(p));
            b += channel(qBlue(p));
        }
    }
    const double count = double(area.width()) * area.height();
    // Inverse of channel: linear light back to an sRGB number, rounded and clamped to 0..255.
    // Example: black and white average to 0.5 in light, which comes back as 188, not 128.
    const auto back = [](double c) {
        const double s = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
        return qBound(0, int(std::lround(s * 255)), 255);
    };
    return qRgb(back(r / count), back(g / count), back(b / count));
}

// One 16-byte ICO directory entry, with a stored width or height of 0 already turned into 256.
struct IconEntry
{
    int width;
    int height;
    int planes;
    int bitCount;
    quint32 bytes;
    quint32 offset;
};

} // namespace

class PicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void pictureFormat_data();
    void pictureFormat();
    void backdropAlphaStatistics();
    void backdropBorderIsClear();
    void backdropEdgeIsNarrow();
    void furnitureLiesInsideOutline_data();
    void furnitureLiesInsideOutline();
    void textsReadOnTheirGrounds_data();
    void textsReadOnTheirGrounds();
    void startPlaqueIsBrightestOfLowerHalf();
    void emblemTransparency();
    void smallIconIsOpaqueEmblem();
    void windowsIconGroup();
};

void PicturesTest::pictureFormat_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QSize>("size");

    // Each row names a compiled-in resource, the committed file it must match and its pixel size.
    QTest::newRow("backdrop") << backdropPath << sourceDir + "kestrelune/background-v1.png"
                              << QSize(1536, 1024);
    QTest::newRow("emblem") << QStringLiteral(":/theme/icon.png") << sourceDir + "theme/icon.png"
                            << QSize(1254, 1254);
    QTest::newRow("small icon") << QStringLiteral(":/data/Res/Icon.png")
                                << sourceDir + "data/Res/Icon.png" << QSize(48, 48);
}

// Each picture is compiled in from the committed file, as an 8-bit RGBA PNG of its size.
void PicturesTest::pictureFormat()
{
    QFETCH(QString, resource);
    QFETCH(QString, committed);
    QFETCH(QSize, size);

    const QByteArray compiled = fileBytes(resource);
    QVERIFY2(!compiled.isEmpty(), qPrintable(resource));
    // Byte for byte, so the resource build copies the committed file unchanged.
    QCOMPARE(compiled, fileBytes(committed));

    // PNG signature, then the IHDR chunk type at 12, big-endian width and height at 16 and 20, bit
    // depth at 24 and colour type at 25.
    QVERIFY(compiled.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(compiled.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(int(qFromBigEndian<quint32>(compiled.constData() + 16)), size.width());
    QCOMPARE(int(qFromBigEndian<quint32>(compiled.constData() + 20)), size.height());
    QCOMPARE(int(quint8(compiled.at(24))), 8); // bit depth
    QCOMPARE(int(quint8(compiled.at(25))), 6); // colour type: truecolour with alpha

    const QImage image(resource);
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
}

void PicturesTest::backdropAlphaStatistics()
{
    const AlphaCounts counts = countAlpha(loadArgb(backdropPath));
    const double clear = double(counts.clear) / counts.total;
    const double inner = double(counts.inner) / counts.total;
    const double edge = double(counts.edge) / counts.total;
    // The figures are printed on every run, so the actual values show even when they sit near a
    // limit.
    qInfo("backdrop: %.4f clear, %.4f at 240..254, %.4f soft edge, %lld at 255", clear, inner,
          edge, counts.opaque);

    // No pixel of the backdrop is fully opaque; its inside lies at 240..254.
    QCOMPARE(counts.opaque, qint64(0));
    QVERIFY2(clear >= 0.08 && clear <= 0.12, qPrintable(QString::number(clear)));
    QVERIFY2(inner >= 0.83 && inner <= 0.89, qPrintable(QString::number(inner)));
    QVERIFY2(edge > 0.01 && edge <= 0.06, qPrintable(QString::number(edge)));
}

void PicturesTest::backdropBorderIsClear()
{
    const QImage image = loadArgb(backdropPath);
    // The whole one-pixel frame round the picture must be clear.
    for (int x = 0; x < image.width(); ++x) {
        QCOMPARE(qAlpha(image.pixel(x, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(x, image.height() - 1)), 0);
    }
    for (int y = 0; y < image.height(); ++y) {
        QCOMPARE(qAlpha(image.pixel(0, y)), 0);
        QCOMPARE(qAlpha(image.pixel(image.width() - 1, y)), 0);
    }
    // The outline is carved, not a square: inward from each corner along the diagonal the
    // picture stays clear for a while before the frame begins.
    const QPoint corners[] = {{0, 0}, {1535, 0}, {0, 1023}, {1535, 1023}};
    for (const QPoint &corner : corners) {
        // dx and dy point inward, e.g. corner (1535, 0) checks (1535, 0), (1534, 1) up to (1524,
        // 11).
        const int dx = corner.x() == 0 ? 1 : -1;
        const int dy = corner.y() == 0 ? 1 : -1;
        for (int step = 0; step < 12; ++step)
            QCOMPARE(qAlpha(image.pixel(corner.x() + dx * step, corner.y() + dy * step)), 0);
    }
}

// Between clear and nearly opaque lies a soft edge of a few pixels, nothing wider: every
// partly transparent pixel has a clear pixel close by.
void PicturesTest::backdropEdgeIsNarrow()
{
    const QImage image = loadArgb(backdropPath);
    // A clear pixel must lie within 10 picture pixels in each direction, a 21 by 21 window clamped
    // at the borders.
    const int reach = 10;
    int far = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            if (a == 0 || a >= 240)
                continue;
            bool nearClear = false;
            // The inner break leaves the row scan and the && !nearClear test stops the next row,
            // so the search ends at the first clear pixel.
            for (int v = qMax(0, y - reach); v <= qMin(image.height() - 1, y + reach) && !nearClear; ++v)
                for (int u = qMax(0, x - reach); u <= qMin(image.width() - 1, x + reach); ++u)
                    if (qAlpha(image.pixel(u, v)) == 0) {
                        nearClear = true;
                        break;
                    }
            if (!nearClear)
                ++far;
        }
    }
    QCOMPARE(far, 0);
}

void PicturesTest::furnitureLiesInsideOutline_data()
{
    QTest::addColumn<QRect>("window");

    // Rects in launcher-window coordinates of each control or effect painted over the backdrop.
    QTest::newRow("news view") << QRect(100, 200, 325, 213);
    QTest::newRow("news heading") << QRect(205, 150, 160, 23);
    QTest::newRow("start") << QRect(385, 525, 195, 60);
    QTest::newRow("auto pk") << QRect(85, 533, 125, 45);
    QTest::newRow("auto train") << QRect(235, 533, 115, 45);
    QTest::newRow("settings") << QRect(610, 533, 115, 45);
    QTest::newRow("restart") << QRect(750, 533, 115, 45);
    QTest::newRow("status 1") << QRect(164, 445, 430, 17);
    QTest::newRow("current bar") << QRect(168, 465, 430, 7);
    QTest::newRow("status 2") << QRect(164, 474, 430, 17);
    QTest::newRow("total bar") << QRect(168, 493, 430, 7);
    QTest::newRow("radio buttons") << QRect(646, 450, 205, 51);
    QTest::newRow("minimise") << QRect(860, 22, 28, 28);
    QTest::newRow("close") << QRect(894, 22, 28, 28);
    QTest::newRow("light motes") << QRect(475, 62, 372, 366);
    QTest::newRow("steam") << QRect(579, 96, 59, 62);
}

// The controls and the light effects sit where the picture is (nearly) opaque, so none of
// them hangs over the desktop beyond the carved outline.
void PicturesTest::furnitureLiesInsideOutline()
{
    QFETCH(QRect, window);
    const QImage image = loadArgb(backdropPath);
    const QRect area = pictureRect(window);
    // Containment is checked first, so pixel() is never asked for a point outside the picture.
    QVERIFY(image.rect().contains(area));
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            QVERIFY2(qAlpha(image.pixel(x, y)) >= 240,
                     qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
}

void PicturesTest::textsReadOnTheirGrounds_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QColor>("text");

    // Each row is the control's rect and the colour its text is drawn in.
    const QColor cream(0xff, 0xf1, 0xc0);
    QTest::newRow("news heading") << QRect(205, 150, 160, 23) << QColor(0xff, 0xe8, 0xac);
    QTest::newRow("start") << QRect(385, 525, 195, 60) << QColor(0x62, 0x36, 0x07);
    QTest::newRow("auto pk") << QRect(85, 533, 125, 45) << cream;
    QTest::newRow("auto train") << QRect(235, 533, 115, 45) << cream;
    QTest::newRow("settings") << QRect(610, 533, 115, 45) << cream;
    QTest::newRow("restart") << QRect(750, 533, 115, 45) << cream;
    QTest::newRow("status 1") << QRect(164, 445, 430, 17) << QColor(0xff, 0xf1, 0xce);
    QTest::newRow("status 2") << QRect(164, 474, 430, 17) << QColor(0xff, 0xf1, 0xce);
    QTest::newRow("radio buttons") << QRect(646, 450, 205, 51) << QColor(0xff, 0xf1, 0xbd);
}

// The texts of the transparent controls are drawn straight onto the picture: its ground
// under each must leave them readable, on average and nearly everywhere.
void PicturesTest::textsReadOnTheirGrounds()
{
    QFETCH(QRect, window);
    QFETCH(QColor, text);
    const QImage image = loadArgb(backdropPath);
    QRect area = pictureRect(window);
    // The outer pixels belong to the plates' rims; the text keeps clear of them.
    area.adjust(area.width() / 10, area.height() / 6, -area.width() / 10, -area.height() / 6);

    // WCAG's 4.5 ratio against the area's mean colour.
    const double average = contrast(text.rgb(), meanColour(image, area));
    QVERIFY2(average >= 4.5, qPrintable(QString::number(average)));

    qint64 poor = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (contrast(text.rgb(), image.pixel(x, y)) < 3.0)
                ++poor;
    // At most one pixel in fifty may fall below ratio 3; for 251 by 64 that is 321 of 16064.
    QVERIFY2(poor <= qint64(area.width()) * area.height() / 50, qPrintable(QString::number(poor)));
}

void PicturesTest::startPlaqueIsBrightestOfLowerHalf()
{
    const QImage image = loadArgb(backdropPath);
    // The plaque's mean luminance must exceed twice that of each other control and of the whole
    // lower half, window rows 320 to 637, which includes the plaque itself.
    const double start = meanLuminance(image, pictureRect(QRect(385, 525, 195, 60)));
    const QRect others[] = {QRect(85, 533, 125, 45), QRect(235, 533, 115, 45),
                            QRect(610, 533, 115, 45), QRect(750, 533, 115, 45),
                            QRect(164, 445, 430, 55), QRect(646, 450, 205, 51),
                            QRect(2, 320, 956, 318)};
    for (const QRect &other : others)
        QVERIFY2(start > 2 * meanLuminance(image, pictureRect(other)),
                 qPrintable(QStringLiteral("%1,%2").arg(other.x()).arg(other.y())));
}

void PicturesTest::emblemTransparency()
{
    const QImage image = loadArgb(QStringLiteral(":/theme/icon.png"));
    const AlphaCounts counts = countAlpha(image);
    const double clear = double(counts.clear) / counts.total;
    qInfo("emblem: %.4f clear, %.4f opaque", clear, double(counts.opaque) / counts.total);
    // Between 28% and 38% of the emblem is fully clear.
    QVERIFY2(clear >= 0.28 && clear <= 0.38, qPrintable(QString::number(clear)));

    // The emblem is square, so one last index serves both axes.
    const int last = image.width() - 1;
    for (const QPoint &corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
}

void PicturesTest::smallIconIsOpaqueEmblem()
{
    const QImage image = loadArgb(QStringLiteral(":/data/Res/Icon.png"));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Every pixel of the small icon is fully opaque.
            QCOMPARE(qAlpha(image.pixel(x, y)), 255);
            colours.insert(image.pixel(x, y));
        }
    // A picture, not a flat square: the gold emblem stands out from its dark ground.
    QVERIFY(colours.size() > 200);
    // A 12 by 12 patch near the centre must be over three times as bright as the 4 by 4 top-left
    // corner.
    const double middle = meanLuminance(image, QRect(18, 12, 12, 12));
    const double corner = meanLuminance(image, QRect(0, 0, 4, 4));
    QVERIFY2(middle > 3 * corner, qPrintable(QStringLiteral("%1 %2").arg(middle).arg(corner)));
}

// The program file's icon: one ICO directory of seven 32-bit entries, each a PNG of its
// own size, laid end to end after the directory.
void PicturesTest::windowsIconGroup()
{
    const QByteArray ico = fileBytes(sourceDir + "windows/kestrelune.ico");
    // The six-byte header must exist before it is read; it holds reserved 0, type 1 (icon) and the
    // image count 7.
    QVERIFY(ico.size() > 6);
    const auto u16 = [&](int at) { return int(qFromLittleEndian<quint16>(ico.constData() + at)); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(ico.constData() + at); };
    QCOMPARE(u16(0), 0);
    QCOMPARE(u16(2), 1);
    QCOMPARE(u16(4), 7);
    // The whole directory of seven 16-byte entries must fit before any entry is read.
    QVERIFY(ico.size() >= 6 + 7 * 16);

    QVector<IconEntry> entries;
    for (int i = 0; i < 7; ++i) {
        const int at = 6 + 16 * i;
        // A stored size byte of 0 stands for 256 in the ICO format.
        const int w = quint8(ico.at(at)), h = quint8(ico.at(at + 1));
        entries.append({w == 0 ? 256 : w, h == 0 ? 256 : h, u16(at + 4), u16(at + 6), u32(at + 8),
                        u32(at + 12)});
        QCOMPARE(int(quint8(ico.at(at + 2))), 0); // no palette
        // The reserved byte of each entry must be 0.
        QCOMPARE(int(quint8(ico.at(at + 3))), 0);
    }

    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    // The first image starts right after the directory, at 6 + 7*16 = 118, and each next one where
    // the previous ends, e.g. a 16-pixel image of N bytes puts the 24-pixel image at 118 + N.
    quint32 expectedOffset = 6 + 7 * 16;
    for (int i = 0; i < 7; ++i) {
        const IconEntry &entry = entries.at(i);
        QCOMPARE(entry.width, sizes[i]);
        QCOMPARE(entry.height, sizes[i]);
        QCOMPARE(entry.planes, 1);
        QCOMPARE(entry.bitCount, 32);
        QCOMPARE(entry.offset, expectedOffset);
        // The bounds are checked before mid() cuts the payload.
        QVERIFY(entry.offset + entry.bytes <= quint32(ico.size()));
        expectedOffset += entry.bytes;

        const QByteArray payload = ico.mid(int(entry.offset), int(entry.bytes));
        QVERIFY(payload.startsWith("\x89PNG\r\n\x1a\n"));
        // Byte 25 of each embedded PNG is its colour type, 6 meaning truecolour with alpha.
        QCOMPARE(int(quint8(payload.at(25))), 6);
        const QImage image = QImage::fromData(payload, "PNG").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(sizes[i], sizes[i]));
        // In every size the corner is clear and the centre opaque.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(sizes[i] / 2, sizes[i] / 2)), 255);
    }
    // The last image ends exactly at the end of the file, leaving no bytes after it.
    QCOMPARE(expectedOffset, quint32(ico.size()));
}

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
