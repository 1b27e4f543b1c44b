#pragma once

class QString;
class QWidget;
class Ui_Updater;

// Turns the built form into the interactive demo: title, button looks, cursors and
// tooltips, the news page, the update run and what each button does.
void wireDemoWindow(QWidget *window, Ui_Updater *ui, const QString &accent);
