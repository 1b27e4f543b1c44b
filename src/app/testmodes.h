#pragma once

class QString;
class QWidget;

// The picture-based self-tests that main can end in. Both return main's exit code.
int runAnimationCheck(QWidget *window);
int saveSnapshot(QWidget *window);

// The first "KESTRELUNE_demo_ver_N.png" in the current directory that names nothing yet.
QString nextSnapshotName();
