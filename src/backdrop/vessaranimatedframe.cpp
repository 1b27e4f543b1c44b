#include "backdrop/vessaranimatedframe.h"

#include "backdrop/backdropframe.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

VessarAnimatedFrame::VessarAnimatedFrame(QWidget *parent)
    : QWidget(parent)
    , background(QStringLiteral(":/kestrelune/background-v1.png"))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(0, 0, parent->width(), parent->height());
    // Animation time starts here, not at the first show.
    clock.start();

    // Only the light effects move. Repainting just where they can land keeps the form's
    // widgets above the rest of the backdrop from being painted again 25 times a second.
    auto *repaintTimer = new QTimer(this);
    connect(repaintTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            update(backdropEffectsRect(size()));
    });
    repaintTimer->start(40);
}

VessarAnimatedFrame::~VessarAnimatedFrame() = default;

void VessarAnimatedFrame::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (layer.size() != size() * ratio || layer.devicePixelRatio() != ratio)
        layer = backdropLayer(background, size(), ratio);
    // A translucent window's exposed area is cleared to transparent before anything paints,
    // and nothing paints beneath the backdrop (the central widget's sheet is transparent).
    const bool overClearGround = window()->testAttribute(Qt::WA_TranslucentBackground);
    paintBackdropFrame(painter, size(), layer, clock.elapsed() / 1000.0, event->rect(), overClearGround);
}

void installAnimatedBackground(QWidget *centralWidget)
{
    centralWidget->resize(centralWidget->parentWidget()->size());
    auto *backdrop = new VessarAnimatedFrame(centralWidget);
    backdrop->setObjectName(QStringLiteral("vessarAnimatedFrame"));
    backdrop->lower();
}
