#include "window/updatesimulation.h"

#include "ui_updater.h"
#include "window/demotip.h"

#include <QProgressBar>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

constexpr int tickInterval = 90;
constexpr int cycleLength = 330;

// The counter would overflow after about six years of ticks. Before it can, it jumps
// back by a whole number of cycles, so the position in the cycle goes on unchanged.
constexpr int wrapSpan = INT_MAX - INT_MAX % cycleLength;

int nextTick(int n)
{
    return n >= wrapSpan - 1 ? n - (wrapSpan - 1) : n + 1;
}

// QProgressBar repaints at once whenever its value changes. Holding the bar's updates
// while the value changes defers that paint to the next pass, which then paints both bars
// and the status lines of the tick together instead of one after another.
void setBarValue(QProgressBar *bar, int value)
{
    if (bar->value() == value)
        return;
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(true);
}

QString downloadingFile(int t)
{
    static const char *const files[] = {"data/world.pak", "data/skills.pak", "ui/interface.pak", "sound/battle.pak"};
    return QString::fromLatin1(files[(t / 45) % int(std::size(files))]);
}

} // namespace

UpdateSimulation startUpdateSimulation(QWidget *window, Ui_Updater *ui)
{
    auto *demoTimer = new QTimer(window);
    demoTimer->setProperty("tessalyDemoProgress", QVariant(true));
    int *tickCounter = new int(0);

    QObject::connect(demoTimer, &QObject::destroyed, [tickCounter] { delete tickCounter; });
    QObject::connect(demoTimer, &QTimer::timeout, [ui, tickCounter] { advanceUpdateSimulation(ui, tickCounter); });
    demoTimer->start(tickInterval);
    advanceUpdateSimulation(ui, tickCounter);

    return {demoTimer, tickCounter};
}

void advanceUpdateSimulation(Ui_Updater *ui, int *tickCounter)
{
    const int n = *tickCounter;
    const int t = n % cycleLength;
    const int total = std::min(t / 2, 100);
    setBarValue(ui->downloadProgress_Total, total);

    const int current = total == 100 ? 100 : (7 * t) % 101;
    setBarValue(ui->downloadProgress_Current, current);

    // Nothing ever disables the start button; the tick keeps it usable in every phase.
    ui->btnStartGame->setEnabled(true);

    if (t < 20) {
        ui->lblUpdateMsg1->setText(QStringLiteral("Đang kết nối máy chủ cập nhật…"));
        ui->lblUpdateMsg2->setText(QStringLiteral("Đang kiểm tra phiên bản client"));
    } else if (t < 200) {
        const double speed = (t % 32) / 10.0 + 8.4;
        ui->lblUpdateMsg1->setText(QStringLiteral("Đang tải: %1").arg(downloadingFile(t)));
        // arg(double) without %L ignores the locale: the point is always ".".
        ui->lblUpdateMsg2->setText(QStringLiteral("%1%  ·  %2 MB/s  ·  DEMO").arg(total).arg(speed, 0, 'f', 1));
    } else if (t < 225) {
        ui->lblUpdateMsg1->setText(QStringLiteral("Đang kiểm tra dữ liệu…"));
        ui->lblUpdateMsg2->setText(QStringLiteral("Xác minh tập tin hoàn tất"));
    } else {
        ui->lblUpdateMsg1->setText(QStringLiteral("Cập nhật hoàn tất · Sẵn sàng vào game"));
        ui->lblUpdateMsg2->setText(QStringLiteral("Bản trình diễn · Kéo nền để di chuyển"));
    }

    *tickCounter = nextTick(n);
}

void restartUpdateSimulation(Ui_Updater *ui, QTimer *demoTimer, int *tickCounter)
{
    *tickCounter = 0;
    demoTimer->start(tickInterval);
    advanceUpdateSimulation(ui, tickCounter);
}

void startGameDemo(QWidget *window, Ui_Updater *ui, QTimer *demoTimer)
{
    demoTimer->stop();
    ui->lblUpdateMsg1->setText(QStringLiteral("Chào mừng anh hùng bước vào giang hồ!"));
    ui->lblUpdateMsg2->setText(QStringLiteral("DEMO · Không khởi chạy game thật"));
    showDemoTip(window, ui->btnStartGame, QStringLiteral("Trình diễn vào game — nhấn CẬP NHẬT để chạy lại"));
}
