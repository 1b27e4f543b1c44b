#include "backdrop/vessaranimatedframe.h"

#include "backdrop/backdropframe.h"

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

    auto *repaintTimer = new QTimer(this);
    connect(repaintTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            update();
    });
    repaintTimer->start(40);
}

VessarAnimatedFrame::~VessarAnimatedFrame() = default;

void VessarAnimatedFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (layer.size() != size() * ratio || layer.devicePixelRatio() != ratio)
        layer = backdropLayer(background, size(), ratio);
    paintBackdropFrame(painter, size(), layer, clock.elapsed() / 1000.0);
}

void installAnimatedBackground(QWidget *centralWidget)
{
    centralWidget->resize(centralWidget->parentWidget()->size());
    auto *backdrop = new VessarAnimatedFrame(centralWidget);
    backdrop->setObjectName(QStringLiteral("vessarAnimatedFrame"));
    backdrop->lower();
}
