#pragma once

class QWidget;

// A modal look at what a settings page would offer. Nothing in it is read or kept:
// every opening starts from the same choices.
void showDemoSettingsDialog(QWidget *window);
