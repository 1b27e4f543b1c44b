#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QWidget>

// The painted backdrop of the launcher: the background picture with rising motes of light
// and wavering steam over it. It lies beneath every widget of the form, lets the mouse
// through to the widget below, and repaints itself every 40 ms while it is visible.
class VessarAnimatedFrame : public QWidget
{
public:
    explicit VessarAnimatedFrame(QWidget *parent);
    ~VessarAnimatedFrame() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap background;
    QElapsedTimer clock;
    // The background laid out for the current size: scaling the full picture is most of
    // the cost of a frame, and the layout only changes with the size.
    QImage layer;
};

// Puts the backdrop under the form's central widget, filling the window.
void installAnimatedBackground(QWidget *centralWidget);
