#pragma once

// The built launcher as a process, started the way a user's shell starts it. Each one gets
// a private runtime folder of its own, so that whatever reaches its standard error comes
// from the program, and not from Qt missing that folder.
#include <QProcess>
#include <QTemporaryDir>

class LauncherProcess : public QProcess
{
public:
    LauncherProcess()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        setProcessEnvironment(environment);
        setProgram(QStringLiteral(KESTRELUNE_BINARY));
    }

    ~LauncherProcess() override
    {
        if (state() != NotRunning) {
            kill();
            waitForFinished();
        }
    }

private:
    QTemporaryDir runtime;
};
