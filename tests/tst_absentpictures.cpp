// Qt's warnings about the pictures that the form names but the program does not carry are
// kept quiet; every other message reaches the handler that was there before, unchanged.
#include "app/absentpictures.h"

#include <QLabel>
#include <QtTest>

namespace {

// One captured message, with its type and text exactly as the handler received them.
struct Message
{
    QtMsgType type;
    QString text;
};

// Kept at file scope so that the plain function record can append to it. It is cleared in init
// before each test.
QList<Message> received;

// Stands in for the default output. The context is ignored because the tests compare only type and
// text.
void record(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    received.append({type, text});
}

// A label whose sheet asks for the picture as its background, shown as the form's labels are.
void showLabelWithBackground(const QString &picture)
{
    QLabel label;
    label.setStyleSheet(QStringLiteral("QLabel { background: url(%1); }").arg(picture));
    label.resize(1, 1);
    label.show();
    // grab() paints the label now, so its sheet's background is loaded and any warning is emitted
    // before the label goes out of scope.
    label.grab();
}

} // namespace

class TestAbsentPictures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sheetPictures_data();
    void sheetPictures();
    void otherMessagesPassUnchanged_data();
    void otherMessagesPassUnchanged();
    void quietingTwiceStillPassesEachMessageOnce();

private:
    QtMessageHandler testHandler = nullptr;
};

void TestAbsentPictures::init()
{
    received.clear();
    // The order matters: record is installed first and then the quieting goes on top of it, so
    // every message it lets through lands in received. The handler returned here is the one from
    // before the test, kept for cleanup.
    testHandler = qInstallMessageHandler(record);
    quietAbsentPictureWarnings();
}

void TestAbsentPictures::cleanup()
{
    // Putting back the handler from before init removes both record and the quieting in one step.
    qInstallMessageHandler(testHandler);
}

void TestAbsentPictures::sheetPictures_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("quiet");

    // The four quiet rows are exact names in that resource folder. The rows below show that a
    // different file name, letter case, folder or a path on disk is not quieted.
    QTest::newRow("tia1") << ":/data/Res/UI_MARROWGATE_NET/tia1.png" << true;
    QTest::newRow("tia2") << ":/data/Res/UI_MARROWGATE_NET/tia2.png" << true;
    QTest::newRow("banquyen") << ":/data/Res/UI_MARROWGATE_NET/banquyen.png" << true;
    QTest::newRow("since") << ":/data/Res/UI_MARROWGATE_NET/since.png" << true;
    QTest::newRow("another picture of the folder") << ":/data/Res/UI_MARROWGATE_NET/tia3.png" << false;
    QTest::newRow("the name in other letter case") << ":/data/Res/UI_MARROWGATE_NET/TIA1.png" << false;
    QTest::newRow("the same name elsewhere") << ":/data/Res/tia1.png" << false;
    QTest::newRow("a file on disk") << "/nonexistent/UI_MARROWGATE_NET/tia1.png" << false;
}

void TestAbsentPictures::sheetPictures()
{
    QFETCH(QString, picture);
    QFETCH(bool, quiet);

    showLabelWithBackground(picture);

    if (quiet) {
        QCOMPARE(received.size(), 0);
        return;
    }
    // A picture that is not quieted must still produce its notice, and every message must be
    // exactly that warning.
    QVERIFY(!received.isEmpty());
    for (const Message &message : qAsConst(received)) {
        QCOMPARE(message.type, QtWarningMsg);
        QCOMPARE(message.text, QStringLiteral("Could not create pixmap from ") + picture);
    }
}

void TestAbsentPictures::otherMessagesPassUnchanged_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    // The exact text that is quieted as a warning. The rows below vary only its type or its
    // ending, to show that both must match.
    const QString absentNotice = QStringLiteral("Could not create pixmap from :/data/Res/UI_MARROWGATE_NET/tia1.png");
    QTest::newRow("an unrelated warning") << int(QtWarningMsg) << "QPainter::begin: Paint device returned engine == 0";
    QTest::newRow("the notice as a debug line") << int(QtDebugMsg) << absentNotice;
    QTest::newRow("the notice as a critical") << int(QtCriticalMsg) << absentNotice;
    QTest::newRow("the notice with more after it") << int(QtWarningMsg) << absentNotice + QStringLiteral(" (2)");
    QTest::newRow("Vietnamese text") << int(QtInfoMsg) << "Đang kết nối máy chủ cập nhật…";
}

void TestAbsentPictures::otherMessagesPassUnchanged()
{
    QFETCH(int, type);
    QFETCH(QString, text);

    // The text is passed as the argument of "%s", so a "%" in it is never read as a format
    // directive.
    const QByteArray utf8 = text.toUtf8();
    switch (type) {
    case QtDebugMsg:
        qDebug("%s", utf8.constData());
        break;
    case QtInfoMsg:
        qInfo("%s", utf8.constData());
        break;
    case QtWarningMsg:
        qWarning("%s", utf8.constData());
        break;
    case QtCriticalMsg:
        qCritical("%s", utf8.constData());
        break;
    }

    // Exactly one message of the same type and text means nothing was dropped, duplicated or
    // altered. For example, the Vietnamese row checks that the UTF-8 text arrives intact.
    QCOMPARE(received.size(), 1);
    QCOMPARE(int(received.first().type), type);
    QCOMPARE(received.first().text, text);
}

void TestAbsentPictures::quietingTwiceStillPassesEachMessageOnce()
{
    // A second call layers the quieting on itself. The own warning must still arrive once, and the
    // tia2 notice must still be dropped.
    quietAbsentPictureWarnings();
    qWarning("a warning of its own");
    showLabelWithBackground(QStringLiteral(":/data/Res/UI_MARROWGATE_NET/tia2.png"));

    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().text, QStringLiteral("a warning of its own"));
}

QTEST_MAIN(TestAbsentPictures)
#include "tst_absentpictures.moc"
