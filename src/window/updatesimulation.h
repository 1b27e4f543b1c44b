#pragma once

class QTimer;
class QWidget;
class Ui_Updater;

// The looping pretend update: two bars and two status lines driven by a tick counter.
struct UpdateSimulation
{
    QTimer *demoTimer;
    int *tickCounter;
};

// Creates the run's timer under the window (marked so that the review can freeze it),
// starts it and shows the first tick at once. The counter lives as long as the timer.
UpdateSimulation startUpdateSimulation(QWidget *window, Ui_Updater *ui);

// One tick: shows the state at the counter's position in the cycle, then counts on.
void advanceUpdateSimulation(Ui_Updater *ui, int *tickCounter);

// "Chạy Lại": the run starts over from its first tick, with a fresh 90 ms period.
void restartUpdateSimulation(Ui_Updater *ui, QTimer *demoTimer, int *tickCounter);

// "Bắt Đầu": no game is started; the run stops and says so.
void startGameDemo(QWidget *window, Ui_Updater *ui, QTimer *demoTimer);
