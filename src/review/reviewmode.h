#pragma once

class QWidget;

// Switches the window into the unattended review when the command line holds
// "--tessaly-review": the window is shown invisible and without taking the focus, and the
// review begins once start-up has built and shown it. Call it last in the window's
// constructor; without the option it does nothing.
void setupReviewMode(QWidget *window);
