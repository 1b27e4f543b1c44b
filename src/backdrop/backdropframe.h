#pragma once

#include <QImage>

#include <QRect>

class QPainter;
class QPixmap;
class QSize;

// One frame of the animated backdrop is a function of the moment (seconds since the
// backdrop came to be), the backdrop's size and the background picture, and of nothing else.

// Paints the frame for that moment onto a backdrop of the given size. A null picture
// paints nothing at all.
void paintBackdropFrame(QPainter &painter, const QSize &size, const QPixmap &picture, double seconds);

// The picture laid out for one backdrop size: transparent, with the picture smoothly
// scaled into the rectangle inset by 2 pixels. Null for a null picture. Drawing it at the
// origin gives exactly the pixels of scaling the picture there directly, so a backdrop
// can keep it as long as its size (and pixel ratio) stays.
QImage backdropLayer(const QPixmap &picture, const QSize &size, qreal devicePixelRatio = 1.0);

// The same frame, with the picture already laid out by backdropLayer for this size.
void paintBackdropFrame(QPainter &painter, const QSize &size, const QImage &layer, double seconds);

// The same frame where only the exposed rectangle has to come out right: the effects are
// left out when it holds none of them, which changes no pixel inside it. Over a clear
// ground (nothing painted beneath the backdrop yet) the picture is copied in rather than
// blended over it: the same pixels at less cost.
void paintBackdropFrame(QPainter &painter, const QSize &size, const QImage &layer, double seconds,
                        const QRect &exposed, bool overClearGround = false);

// The part of a backdrop of the given size that the light effects can reach at any moment:
// everything outside it stays as the picture painted it.
QRect backdropEffectsRect(const QSize &size);
