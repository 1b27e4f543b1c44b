#include "backdrop/backdropframe.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include <cmath>

namespace {

// The light effects are laid out for a 960 by 640 backdrop and stretched to the real one.
constexpr double designWidth = 960.0;
constexpr double designHeight = 640.0;
constexpr int margin = 2;
// Where the motes (their columns, sway and largest radius) and the steam strokes (their
// control points and pen) can reach in the design space, with a pixel of antialiasing
// to spare on each side.
const QRectF effectsDesignRect(455.0, 51.0, 411.0, 387.0);

void setFrameHints(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Glowing motes that rise from the lower middle towards the top and fade at both ends
// of their life.
void paintParticles(QPainter &painter, double t)
{
    for (int i = 0; i < 22; ++i) {
        const double phase = (0.09 + 0.012 * (i % 4)) * t + 0.618 * i;
        const double life = phase - std::floor(phase);
        const double x = (475 + (73 * i) % 435) + 9 * std::sin(0.55 * t + i);
        const double y = 427 - 365 * life;
        // 3.14159265 rather than pi: the glow is exactly zero only at the start of a life.
        const double strength = (0.3 + 0.2 * std::sin(1.4 * t + i)) * std::sin(3.14159265 * life);
        const double radius = 4.0 * (1.4 + 0.55 * (i % 3));

        QRadialGradient glow(QPointF(x, y), radius);
        glow.setColorAt(0.0, QColor(255, 245, 179, int(strength * 210)));
        glow.setColorAt(0.3, QColor(255, 211, 86, int(strength * 130)));
        glow.setColorAt(1.0, QColor(255, 207, 75, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(QRectF(x - radius, y - radius, 2 * radius, 2 * radius));
    }
}

// Three thin wavering strokes of steam above the vessel in the picture.
void paintSteam(QPainter &painter, double t)
{
    const double u = 0.7 * t;
    for (int k = 0; k < 3; ++k) {
        QPainterPath stroke;
        stroke.moveTo(608 + 3 * k, 157);
        stroke.cubicTo(587 + 8 * std::sin(k + t), 137, 628 + 9 * std::sin(k + u), 118, 607 + 4 * k, 96);
        const int alpha = 24 + int(14 * (1 + std::sin(k + t)));
        painter.setPen(QPen(QBrush(QColor(255, 242, 184, alpha)), 1.2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(stroke);
    }
}

void paintEffects(QPainter &painter, const QSize &size, double seconds)
{
    // Blend onto what the picture painted and keep its alpha: the effects show only where
    // the picture lies, never on the margin or outside its outline.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.scale(size.width() / designWidth, size.height() / designHeight);
    paintParticles(painter, seconds);
    paintSteam(painter, seconds);
}

QRectF pictureRect(const QSize &size)
{
    return QRectF(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin);
}

} // namespace

void paintBackdropFrame(QPainter &painter, const QSize &size, const QPixmap &picture, double seconds)
{
    paintBackdropFrame(painter, size, backdropLayer(picture, size, painter.device()->devicePixelRatioF()), seconds);
}

QImage backdropLayer(const QPixmap &picture, const QSize &size, qreal devicePixelRatio)
{
    if (picture.isNull())
        return QImage();
    QImage layer(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatio);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    setFrameHints(painter);
    painter.drawPixmap(pictureRect(size), picture, QRectF());
    return layer;
}

void paintBackdropFrame(QPainter &painter, const QSize &size, const QImage &layer, double seconds)
{
    paintBackdropFrame(painter, size, layer, seconds, QRect(QPoint(0, 0), size));
}

void paintBackdropFrame(QPainter &painter, const QSize &size, const QImage &layer, double seconds,
                        const QRect &exposed, bool overClearGround)
{
    if (layer.isNull())
        return;
    setFrameHints(painter);
    // The picture is nowhere fully opaque, so blending it costs a full blend per pixel;
    // over a transparent ground a copy gives the very same pixels.
    if (overClearGround)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), layer);
    if (exposed.intersects(backdropEffectsRect(size)))
        paintEffects(painter, size, seconds);
}

QRect backdropEffectsRect(const QSize &size)
{
    const double sx = size.width() / designWidth;
    const double sy = size.height() / designHeight;
    const QRectF scaled(effectsDesignRect.x() * sx, effectsDesignRect.y() * sy,
                        effectsDesignRect.width() * sx, effectsDesignRect.height() * sy);
    return scaled.toAlignedRect().adjusted(-1, -1, 1, 1);
}
