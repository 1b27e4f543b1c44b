#include "window/demowindow.h"

#include "review/reviewmode.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWebView>

namespace {

bool isWebView(QObject *object)
{
    return qobject_cast<QWebView *>(object) != nullptr;
}

} // namespace

DemoWindow::DemoWindow()
    : QMainWindow(nullptr, Qt::WindowFlags())
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    QCoreApplication::instance()->installEventFilter(this);
    setupReviewMode(this);
}

DemoWindow::~DemoWindow()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool DemoWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the application passes here: reject what is not ours before
    // looking at the event at all.
    if (!watched || !watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != this)
        return false;

    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease)
        dragging = false;

    if (type == QEvent::MouseMove && dragging) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() & Qt::LeftButton) {
            move(mouse->globalPos() - dragOffset);
            return true;
        }
        dragging = false;
    }

    if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A view is also recognised by the class name it reports, so that a view whose
        // meta-object is not the one this program was linked against still gets its clicks.
        const bool pressOnControl = qobject_cast<QAbstractButton *>(watched) || isWebView(watched)
                || watched->qt_metacast("QWebView");
        if (!pressOnControl) {
            for (QObject *object = watched; object && object != this; object = object->parent()) {
                if (isWebView(object))
                    return false;
            }
            dragging = true;
            dragOffset = static_cast<QMouseEvent *>(event)->globalPos() - frameGeometry().topLeft();
            return true;
        }
    }

    return QMainWindow::eventFilter(watched, event);
}
