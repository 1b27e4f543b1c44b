// The launcher's picture with nothing but what Qt and Qt WebKit need for it: one frameless
// translucent window, the background and icon pictures decoded from files, a web view with
// a short page; shown, grabbed, saved. What the launcher takes beyond this is its own cost.
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QWebView>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        qWarning("usage: bareprogram BACKGROUND.png ICON.png OUTPUT.png");
        return 2;
    }

    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.resize(960, 640);
    window.setWindowIcon(QIcon(QPixmap(arguments.at(2))));

    QLabel background(&window);
    background.setGeometry(2, 2, 956, 636);
    background.setScaledContents(true);
    background.setPixmap(QPixmap(arguments.at(1)));

    QWebView news(&window);
    news.setGeometry(100, 200, 325, 213);
    news.setHtml(QStringLiteral("<html><body style=\"background:#121718;color:#ecdbb2\">"
                                "<p>Kestrelune</p><p>Tin tức</p></body></html>"));

    window.show();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return window.grab().save(arguments.at(3)) ? 0 : 1;
}
