#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QRegion>
#include <QSet>
#include <QString>
#include <QTimer>

class QFont;
class QJsonArray;
class QWidget;

// The folder that a review writes into: the value of TESSALY_REVIEW_OUTPUT exactly as it
// stands whenever the variable is set (even when empty), otherwise "tessaly-review" in the
// current directory.
QString reviewOutputFolder();

// The unattended review of the launcher window. Once created (owned by the window), it
// waits 900 ms, freezes the simulated update run, audits the visible texts and fonts,
// captures 24 frames 120 ms apart, writes the pictures and "runtime.json" into its
// output folder and ends the event loop with the run's exit code:
// 0 report written, 3 a frame not saved, 4 report not written.
class TessalyPreviewReview : public QObject
{
public:
    explicit TessalyPreviewReview(QWidget *window);
    ~TessalyPreviewReview() override;

    void beginReviewCapture();
    void collectVisibleTexts();
    void auditVisibleText(const QString &text, const QFont &font, const QString &name,
                          QJsonArray &problems, QSet<QString> &families);
    void captureReviewFrame();

private:
    // The tests seed and read the review's state directly.
    friend class tst_TextAudit;
    friend class tst_ReviewCapture;
    friend class bench_ReviewCapture;

    void finishReview();

    QWidget *window;
    QTimer captureTimer;
    QString outputDir;
    QRegion uiRegion; // the controls, in window coordinates: left out of the frame digests
    QSet<QByteArray> frameHashes;
    QJsonObject report;
    int frameCount;
};
