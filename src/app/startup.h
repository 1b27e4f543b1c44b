#pragma once

class DemoWindow;
class Ui_Updater;

// Start-up of the launcher, shared by main and the tests so that both build the very
// same window.
void addApplicationFonts();
void assembleLauncher(DemoWindow *window, Ui_Updater *ui);
