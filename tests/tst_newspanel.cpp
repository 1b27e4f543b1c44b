// Mouse events go in through the window system's entry, as a real pointer's would.
#define QTEST_QPA_MOUSE_HANDLING

#include "launcherfixture.h"
#include "window/newspanel.h"

#include <QtTest>
#include <QtWebKitWidgets>
#include <QtWidgets>

#include <memory>

namespace {

using namespace LauncherFixture;

// The one tip every news item must show when clicked; compared with QToolTip::text().
const QString newsTip = QStringLiteral("Tin tức minh họa — không mở trình duyệt bên ngoài");
// Text of the page's first paragraph, used both to find the footer and as a title to look for.
const QString footer = QStringLiteral("DEMO GIAO DIỆN · Không kết nối máy chủ");

// All page queries go through the main frame of the launcher's web view.
QWebFrame *frameOf(const Launcher &launcher)
{
    return launcher.ui.webView->page()->mainFrame();
}

} // namespace

// Each test gets a fresh Launcher from init and loses it in cleanup, so tips and page state never
// carry over between rows.
class TestNewsPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageIsTheBuiltInOne();
    void pageShowsTheItemsAndTheFooter();
    void viewShowsNoScrollBars();
    void clickOnAnItemShowsOneTip_data();
    void clickOnAnItemShowsOneTip();
    void clickOutsideTheItemsShowsNoTip_data();
    void clickOutsideTheItemsShowsNoTip();

private:
    std::unique_ptr<Launcher> launcher;
    // Measured once in initTestCase and subtracted from the shown tip's position to recover the
    // point the tip was anchored at.
    QPoint tipOffset;
};

void TestNewsPanel::initTestCase()
{
    addApplicationFonts();
    tipOffset = tipPlacementOffset();
    // A non-zero offset and no tip on screen are required up front, so a later shownTip() can only
    // come from the test's own click.
    QVERIFY(!tipOffset.isNull());
    QTRY_VERIFY(!shownTip());
}

void TestNewsPanel::init()
{
    launcher = std::make_unique<Launcher>();
    launcher->window.show();
    // Clicks go in through the window system, so the window must be exposed and active before any
    // test sends one.
    QVERIFY(QTest::qWaitForWindowExposed(&launcher->window));
    launcher->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&launcher->window));
    // The page arrives asynchronously; waiting for its four links, up to 20 seconds, makes every
    // test start on a fully built page.
    QTRY_COMPARE_WITH_TIMEOUT(frameOf(*launcher)->findAllElements(QStringLiteral("a")).count(), 4, 20000);
}

void TestNewsPanel::cleanup()
{
    // The tip is hidden before the launcher goes, so the next row's QTRY_VERIFY(shownTip()) cannot
    // pass on a stale tip.
    QToolTip::hideText();
    launcher.reset();
}

void TestNewsPanel::pageIsTheBuiltInOne()
{
    const QString html = newsPageHtml();
    // The exact length and NFC form pin the built-in page, so any edit to its text must also
    // update 776 here.
    QCOMPARE(html.size(), 776);
    QCOMPARE(html, html.normalized(QString::NormalizationForm_C));
    QVERIFY(html.startsWith(QStringLiteral("<html><head><meta charset='utf-8'><style>body{margin:0;")));
    QVERIFY(html.endsWith(QStringLiteral("<p>DEMO GIAO DIỆN · Không kết nối máy chủ</p></body></html>")));
    QVERIFY(html.contains(
            QStringLiteral("<a href='demo:news1'><small>08/11</small><b>◆</b>Khai mở tính năng Liên Đấu</a>"
                           "<a href='demo:news2'>")));
    QVERIFY(!html.contains(QLatin1Char('\n')));
    QVERIFY(!html.contains(QStringLiteral("> <")));
    QVERIFY(!html.contains(QStringLiteral("http")));
    QVERIFY(!html.contains(QStringLiteral("<script")));
    QVERIFY(!html.contains(QStringLiteral("<img")));

    // Nothing was fetched: the page came in with no address at all.
    QWebFrame *frame = frameOf(*launcher);
    QVERIFY(frame->url().isEmpty());
    QVERIFY(frame->baseUrl().isEmpty());
    // With every link delegated, a click emits linkClicked instead of navigating, which
    // clickOnAnItemShowsOneTip relies on.
    QCOMPARE(launcher->ui.webView->page()->linkDelegationPolicy(), QWebPage::DelegateAllLinks);
}

void TestNewsPanel::pageShowsTheItemsAndTheFooter()
{
    const QString text = frameOf(*launcher)->toPlainText();
    for (const QString &title : {QStringLiteral("Khai mở tính năng Liên Đấu"),
                                 QStringLiteral("Lịch Công Thành Chiến tuần này"),
                                 QStringLiteral("Quà tặng tân thủ · Giftcode"),
                                 QStringLiteral("Hướng dẫn tải và cài đặt"), footer})
        QVERIFY2(text.contains(title), qPrintable(title));

    const QWebElementCollection links = frameOf(*launcher)->findAllElements(QStringLiteral("a"));
    QCOMPARE(links.at(0).attribute(QStringLiteral("href")), QStringLiteral("demo:news1"));
    QCOMPARE(links.at(3).attribute(QStringLiteral("href")), QStringLiteral("demo:news4"));
    QCOMPARE(links.at(2).findFirst(QStringLiteral("small")).toPlainText(), QStringLiteral("07/11"));
}

void TestNewsPanel::viewShowsNoScrollBars()
{
    QWebFrame *frame = frameOf(*launcher);
    QCOMPARE(frame->scrollBarPolicy(Qt::Vertical), Qt::ScrollBarAlwaysOff);
    QCOMPARE(frame->scrollBarPolicy(Qt::Horizontal), Qt::ScrollBarAlwaysOff);
    // Besides the policy, an empty geometry shows no bar actually takes room in the view.
    QVERIFY(frame->scrollBarGeometry(Qt::Vertical).isEmpty());
    QVERIFY(frame->scrollBarGeometry(Qt::Horizontal).isEmpty());
    // The whole page fits: nothing is hidden below the view.
    QVERIFY(frame->contentsSize().height() <= launcher->ui.webView->height());
}

void TestNewsPanel::clickOnAnItemShowsOneTip_data()
{
    QTest::addColumn<int>("item");
    // One row per link, matching the four that init waited for.
    QTest::newRow("first") << 0;
    QTest::newRow("second") << 1;
    QTest::newRow("third") << 2;
    QTest::newRow("fourth") << 3;
}

void TestNewsPanel::clickOnAnItemShowsOneTip()
{
    QFETCH(int, item);
    QWebView *view = launcher->ui.webView;
    QWebFrame *frame = frameOf(*launcher);
    // Snapshot taken before the click, to prove afterwards that the click changed nothing on the
    // page.
    const QString pageBefore = frame->toHtml();

    QSignalSpy links(view, &QWebView::linkClicked);
    const QWebElement link = frame->findAllElements(QStringLiteral("a")).at(item);
    // The link's geometry is used directly as a view position, which matches while the frame is
    // not scrolled.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, link.geometry().center());

    QTRY_VERIFY(shownTip());
    QCOMPARE(links.count(), 1);
    QCOMPARE(links.first().first().toUrl(), QUrl(QStringLiteral("demo:news%1").arg(item + 1)));
    QCOMPARE(QToolTip::text(), newsTip);
    const QPoint anchor = view->mapFromGlobal(shownTip()->pos() - tipOffset);
    // Every item anchors the tip at the same point, 12 pixels above the view's top edge, whichever
    // link was clicked.
    QCOMPARE(anchor, QPoint(162, -12));

    // The checks repeat after 300 ms, so a late second signal, navigation or page rewrite would
    // still be caught.
    QTest::qWait(300);
    QCOMPARE(links.count(), 1);
    QVERIFY(frame->url().isEmpty());
    QCOMPARE(frame->toHtml(), pageBefore);
    QCOMPARE(frame->findAllElements(QStringLiteral("a")).count(), 4);
}

void TestNewsPanel::clickOutsideTheItemsShowsNoTip_data()
{
    QTest::addColumn<bool>("onFooter");
    QTest::newRow("footer") << true;
    QTest::newRow("empty space") << false;
}

void TestNewsPanel::clickOutsideTheItemsShowsNoTip()
{
    QFETCH(bool, onFooter);
    QWebView *view = launcher->ui.webView;
    const QWebElement paragraph = frameOf(*launcher)->findFirstElement(QStringLiteral("p"));
    QCOMPARE(paragraph.toPlainText(), footer);
    const QRect footerRect = paragraph.geometry();
    // The empty-space point lies 5 pixels above the view's bottom, centred; the check below makes
    // sure it really falls under the footer, else both rows would test the same thing.
    const QPoint at = onFooter ? footerRect.center() : QPoint(view->width() / 2, view->height() - 5);
    QVERIFY(onFooter || at.y() > footerRect.bottom());

    QSignalSpy links(view, &QWebView::linkClicked);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    // The absence of a tip can only be shown after a wait, as a tip may appear late.
    QTest::qWait(300);
    QCOMPARE(links.count(), 0);
    QVERIFY(!shownTip());
}

QTEST_MAIN(TestNewsPanel)
#include "tst_newspanel.moc"
