#include "review/reviewmode.h"

#include "review/tessalypreviewreview.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

void setupReviewMode(QWidget *window)
{
    if (!QCoreApplication::arguments().contains(QStringLiteral("--tessaly-review"), Qt::CaseSensitive))
        return;

    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowOpacity(0.0);

    // The form, the backdrop and the demo timer do not exist yet: the review is created at
    // the first event processing, after start-up has built and shown the whole window.
    // The window owns it.
    QTimer::singleShot(0, window, [window] { new TessalyPreviewReview(window); });
}
