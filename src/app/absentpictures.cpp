#include "app/absentpictures.h"

#include <QDir>
#include <QString>
#include <QtGlobal>

namespace {

// The form's style sheets name these, and the labels that name them are meant to stay blank.
const char *const absentPictures[] = {
    ":/data/Res/UI_MARROWGATE_NET/tia1.png",
    ":/data/Res/UI_MARROWGATE_NET/tia2.png",
    ":/data/Res/UI_MARROWGATE_NET/banquyen.png",
    ":/data/Res/UI_MARROWGATE_NET/since.png",
};

QtMessageHandler passOn = nullptr;

// Qt's style sheets say this, in these words, for a background image that does not load.
bool isAboutAnAbsentPicture(QtMsgType type, const QString &message)
{
    static const QString prefix = QStringLiteral("Could not create pixmap from ");
    if (type != QtWarningMsg || !message.startsWith(prefix))
        return false;
    const QStringRef path = message.midRef(prefix.size());
    for (const char *picture : absentPictures) {
        if (path == QDir::toNativeSeparators(QString::fromLatin1(picture)))
            return true;
    }
    return false;
}

void filterMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!isAboutAnAbsentPicture(type, message))
        passOn(type, context, message);
}

} // namespace

void quietAbsentPictureWarnings()
{
    const QtMessageHandler previous = qInstallMessageHandler(filterMessage);
    if (previous != filterMessage)
        passOn = previous;
}
