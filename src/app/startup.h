#pragma once

class DemoWindow;
class QString;
class QWidget;
class Ui_Updater;

// Start-up of the launcher, shared by main and the tests so that both build the very
// same window.
void addApplicationFonts();
void assembleLauncher(DemoWindow *window, Ui_Updater *ui);

// The wiring of a built form that leaves each button the look its form gave it, where
// the form gave it one.
void wireKeepingFormSheets(QWidget *window, Ui_Updater *ui, const QString &accent);
