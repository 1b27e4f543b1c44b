/*
 * Provides two picture self-tests on the shown window. One compares two grabs of the backdrop 1.2
 * seconds apart to tell whether it moves. The other saves one grab of the whole window under the
 * first free numbered name.
 */
#include "app/testmodes.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

int runAnimationCheck(QWidget *window)
{
    QWidget *backdrop = window->findChild<QWidget *>(QStringLiteral("vessarAnimatedFrame"));
    if (!backdrop)
        return 2;

    const QImage first = backdrop->grab().toImage();
    QTimer::singleShot(1200, qApp, [backdrop, first] {
        const QImage second = backdrop->grab().toImage();
        // A picture that cannot be saved does not change the verdict: the comparison does.
        first.save(QStringLiteral("animation_0.png"));
        second.save(QStringLiteral("animation_1.png"));
        // Identical grabs mean the backdrop did not move, giving exit code 3; any difference gives
        // 0.
        QCoreApplication::exit(first == second ? 3 : 0);
    });
    return QApplication::exec();
}

QString nextSnapshotName()
{
    // Counts up from 1 with no upper limit: with _1 and _2 taken, _3 is returned. Names are
    // relative to the current directory.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("KESTRELUNE_demo_ver_%1.png").arg(n);
        if (!QFileInfo::exists(name))
            return name;
    }
}

int saveSnapshot(QWidget *window)
{
    const QString name = nextSnapshotName();
    const QPixmap picture = window->grab();
    return picture.save(name) ? 0 : 1;
}
