/*
 * Builds a self-contained HTML news page from a fixed list of items and loads it into a QWebView.
 * Link delegation is switched on, so a click only emits linkClicked and never navigates. The
 * window answers that signal with showNewsTip, which shows a tip anchored at the view instead of
 * opening anything.
 */
#include "window/newspanel.h"

#include "window/demotip.h"

#include <QString>
#include <QUrl>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace {

QString newsItem(const QString &target, const QString &date, const QString &title)
{
    // A single arg() call with three strings substitutes all of them in one pass, so a "%" inside
    // a date or title is never read as a placeholder.
    return QStringLiteral("<a href='%1'><small>%2</small><b>◆</b>%3</a>").arg(target, date, title);
}

} // namespace

QString newsPageHtml()
{
    return QStringLiteral("<html><head><meta charset='utf-8'><style>"
                          "body{margin:0;background:#101a1b;color:#ead9b8;font:12px Tahoma;}"
                          "a{display:block;padding:9px 8px;color:#e4d5b5;text-decoration:none;border-bottom:1px solid #38433c;}"
                          "a:hover{background:#36483e;color:#fff0c0;}"
                          "small{float:right;color:#9ca99d;font-size:10px;}"
                          "b{color:#d5b879;margin-right:6px;}"
                          "p{margin:7px 8px;color:#8c9c91;font-size:10px;}"
                          "</style></head><body>")
            + newsItem(QStringLiteral("demo:news1"), QStringLiteral("08/11"), QStringLiteral("Khai mở tính năng Liên Đấu"))
            + newsItem(QStringLiteral("demo:news2"), QStringLiteral("08/11"), QStringLiteral("Lịch Công Thành Chiến tuần này"))
            + newsItem(QStringLiteral("demo:news3"), QStringLiteral("07/11"), QStringLiteral("Quà tặng tân thủ · Giftcode"))
            + newsItem(QStringLiteral("demo:news4"), QStringLiteral("06/11"), QStringLiteral("Hướng dẫn tải và cài đặt"))
            + QStringLiteral("<p>DEMO GIAO DIỆN · Không kết nối máy chủ</p></body></html>");
}

void setUpNewsPanel(QWebView *view)
{
    view->setHtml(newsPageHtml(), QUrl());
    // Without DelegateAllLinks the view would try to follow the item's "demo:" href itself. With
    // it, every click only raises linkClicked for the program to handle.
    view->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    QWebFrame *frame = view->page()->mainFrame();
    // Both bars are off, so any content taller or wider than the view cannot be reached with a
    // scroll bar.
    frame->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    frame->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
}

void showNewsTip(QWidget *window, QWebView *view)
{
    showDemoTip(window, view, QStringLiteral("Tin tức minh họa — không mở trình duyệt bên ngoài"));
}
