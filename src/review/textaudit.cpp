/*
 * Audits the window's visible texts for the review. Each shown button, label and web view text is
 * checked for wrongly decoded characters and for characters no font draws, and the font families
 * that really draw it are recorded. The controls' area is gathered into the mask that keeps them
 * out of the frame digests. Everything lands in the review's report.
 */
#include "review/mojibake.h"
#include "review/tessalypreviewreview.h"

#include <QAbstractButton>
#include <QGlyphRun>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QRawFont>
#include <QTextLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace {

// A news page shorter than this after trimming never counts as clean.
constexpr int minimumNewsLength = 15;
constexpr int newsSnippetLength = 120;
constexpr int quotedMojibakeLength = 60;
// A width no ordinary text reaches, so lines break only where the text itself breaks.
constexpr qreal auditLineWidth = 10000.0;
// Added on each side of a control's rectangle in the mask: a 100 by 20 button masks 116 by 36.
constexpr int controlMargin = 8;

} // namespace

void TessalyPreviewReview::collectVisibleTexts()
{
    QJsonArray problems;
    QJsonArray texts;
    QSet<QString> families;
    bool newsSeen = false;
    bool newsClean = false;
    QString newsSnippet;

    const auto widgets = window->findChildren<QWidget *>(QString(), Qt::FindChildrenRecursively);
    for (QWidget *widget : widgets) {
        // Checked against the window, so a widget hidden itself or through any ancestor is skipped
        // even before the window is shown.
        if (!widget->isVisibleTo(window))
            continue;

        QString text;
        auto *button = qobject_cast<QAbstractButton *>(widget);
        auto *label = qobject_cast<QLabel *>(widget);
        auto *webView = qobject_cast<QWebView *>(widget);
        if (button)
            text = button->text();
        if (label)
            text = label->text();
        if (webView) {
            newsSeen = true;
            // The page's rendered plain text, not its HTML source.
            text = webView->page()->mainFrame()->toPlainText();
            const QString trimmed = text.trimmed();
            // One clean news view is enough: a later one that fails does not undo it.
            if (trimmed.size() >= minimumNewsLength && !looksLikeMojibake(trimmed))
                newsClean = true;
            // The snippet comes from the last view visited, clean or not.
            newsSnippet = trimmed.left(newsSnippetLength);
        }

        if (!text.isEmpty()) {
            auditVisibleText(text, widget->font(), widget->objectName(), problems, families);
            texts.append(text);
        }

        // A label counts only while it shows text, so a blank or picture-only label stays in the
        // digest.
        const bool isControl = button || webView || qobject_cast<QProgressBar *>(widget)
                || (label && !label->text().isEmpty());
        if (isControl) {
            const QPoint topLeft = widget->mapTo(window, QPoint(0, 0));
            uiRegion += QRect(topLeft.x() - controlMargin, topLeft.y() - controlMargin,
                              widget->width() + 2 * controlMargin, widget->height() + 2 * controlMargin);
        }
    }

    report[QStringLiteral("font_missing")] = problems;
    // The order of the families follows the set and is not fixed.
    report[QStringLiteral("font_families")] = QJsonArray::fromStringList(families.values());
    report[QStringLiteral("visible_texts")] = texts;
    report[QStringLiteral("font_ok")] = problems.isEmpty();
    // False when no web view is visible, even if no font problem was listed.
    report[QStringLiteral("news_ok")] = newsSeen && newsClean;
    report[QStringLiteral("news_snippet")] = newsSnippet;
}

void TessalyPreviewReview::auditVisibleText(const QString &text, const QFont &font, const QString &name,
                                            QJsonArray &problems, QSet<QString> &families)
{
    // Whitespace-only text is not audited, though the caller still lists it among the visible
    // texts.
    if (text.trimmed().isEmpty())
        return;

    // A replacement character also makes looksLikeMojibake true, so such text gets both entries.
    if (text.indexOf(QChar(0xFFFD)) >= 0)
        problems.append(name + QStringLiteral(": replacement character"));
    if (looksLikeMojibake(text))
        problems.append(name + QStringLiteral(": mojibake encoding (") + text.left(quotedMojibakeLength) + QLatin1Char(')'));

    // Lay the text out as the screen would, to learn which fonts really draw it and
    // whether any character was left without a glyph (glyph index 0).
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(auditLineWidth);
    layout.endLayout();

    const auto runs = layout.glyphRuns();
    for (const QGlyphRun &run : runs) {
        // The family of the font that really drew the run, which may be a fallback rather than the
        // widget's own.
        families.insert(run.rawFont().familyName());
        // One entry per run holding a missing glyph, so a single text can add several.
        if (run.glyphIndexes().contains(0))
            problems.append(name + QStringLiteral(": missing glyph"));
    }
}
