#include "review/tessalypreviewreview.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

constexpr int framesPerRun = 24;
constexpr int captureInterval = 120;
constexpr int settleTime = 900;
// PNG is lossless, so this only trades file size for time: zlib's fastest level writes the
// same pixels in about a quarter of the default's time, which keeps a capture well inside
// the 120 ms between frames.
constexpr int framePngQuality = 85;

QByteArray pixelDigest(const QImage &image)
{
    const QByteArray pixels = QByteArray::fromRawData(reinterpret_cast<const char *>(image.constBits()),
                                                      int(image.sizeInBytes()));
    return QCryptographicHash::hash(pixels, QCryptographicHash::Sha256);
}

} // namespace

QString reviewOutputFolder()
{
    // The value is taken as it stands: an empty value is a choice too, not a missing one.
    if (qEnvironmentVariableIsSet("TESSALY_REVIEW_OUTPUT"))
        return QString::fromLocal8Bit(qgetenv("TESSALY_REVIEW_OUTPUT"));
    return QDir::currentPath() + QStringLiteral("/tessaly-review");
}

TessalyPreviewReview::TessalyPreviewReview(QWidget *window)
    : QObject(window)
    , window(window)
    , outputDir(reviewOutputFolder())
    , frameCount(0)
{
    // A folder that cannot be made shows itself at the first frame, which then fails.
    QDir().mkpath(outputDir);

    connect(&captureTimer, &QTimer::timeout, this, [this] { captureReviewFrame(); });
    QTimer::singleShot(settleTime, this, [this] { beginReviewCapture(); });
}

TessalyPreviewReview::~TessalyPreviewReview() = default;

void TessalyPreviewReview::beginReviewCapture()
{
    // Freeze the update run so that only the backdrop can change between frames.
    const auto timers = window->findChildren<QTimer *>();
    for (QTimer *timer : timers) {
        if (timer->property("tessalyDemoProgress").toBool())
            timer->stop();
    }

    collectVisibleTexts();
    captureTimer.start(captureInterval);
}

void TessalyPreviewReview::captureReviewFrame()
{
    const QImage frame = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QString framePath = outputDir + QStringLiteral("/frame-%1.png").arg(frameCount, 3, 10, QLatin1Char('0'));
    if (!frame.save(framePath, nullptr, framePngQuality)) {
        QCoreApplication::exit(3);
        return;
    }

    // The controls are cleared so that the digest sees the backdrop alone.
    QImage masked = frame;
    {
        QPainter painter(&masked);
        painter.setClipRegion(uiRegion, Qt::ReplaceClip);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(masked.rect(), Qt::transparent);
    }
    frameHashes.insert(pixelDigest(masked));

    if (frameCount == 0)
        frame.save(outputDir + QStringLiteral("/snapshot.png"), nullptr, framePngQuality);

    ++frameCount;
    if (frameCount < framesPerRun)
        return;
    finishReview();
}

void TessalyPreviewReview::finishReview()
{
    captureTimer.stop();

    report[QStringLiteral("frames")] = frameCount;
    const int uniqueFrames = frameHashes.size();
    report[QStringLiteral("background_unique_frames")] = uniqueFrames;
    report[QStringLiteral("background_animated")] = uniqueFrames >= 2;
    report[QStringLiteral("window_icon")] = !window->windowIcon().isNull();

    if (!window->windowIcon().isNull()) {
        window->windowIcon().pixmap(64, 64, QIcon::Normal, QIcon::Off)
                .save(outputDir + QStringLiteral("/window-icon.png"));
    }

    QFile file(outputDir + QStringLiteral("/runtime.json"));
    if (!file.open(QIODevice::WriteOnly)) {
        QCoreApplication::exit(4);
        return;
    }
    // A report cut short on a full disk is no report: every byte must reach the file.
    const QByteArray json = QJsonDocument(report).toJson(QJsonDocument::Indented);
    const bool written = file.write(json) == json.size() && file.flush();
    file.close();
    QCoreApplication::exit(written && file.error() == QFileDevice::NoError ? 0 : 4);
}
