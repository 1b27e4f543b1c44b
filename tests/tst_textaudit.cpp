/*
 * Runs a TessalyPreviewReview over small fixture windows and checks the JSON report it builds. The
 * report lists visible texts, names font problems, records which font families the layout used,
 * and judges whether a web view's page passes as news. Each test puts a fresh window into `window`
 * and calls audit(), which constructs the review on that window, runs collectVisibleTexts once,
 * and copies out report and uiRegion; cleanup() clears all three so no test sees another's
 * widgets. initTestCase runs first, so each review's output folder lands in the temporary
 * directory. Problem entries are compared as whole strings built by the helpers below, which pins
 * their exact format.
 */
#include "review/tessalypreviewreview.h"

#include <QtTest>
#include <QtWebKitWidgets>
#include <QtWidgets>

namespace {

// Each problem entry is the widget's object name followed by such a suffix, so a widget without a
// name gives an entry that starts with ": ".
const QString replacementEntry = QStringLiteral(": replacement character");
const QString missingGlyphEntry = QStringLiteral(": missing glyph");

// Builds the expected mojibake entry; quoted is the part of the text the review quotes, which the
// tests below expect to be the untrimmed text cut to 60 characters.
QString mojibakeEntry(const QString &name, const QString &quoted)
{
    return name + QStringLiteral(": mojibake encoding (") + quoted + QLatin1Char(')');
}

// UTF-8 bytes read one byte per character, as a wrongly decoded text reaches the screen.
QString readAsLatin1(const QString &text)
{
    // ASCII characters pass through unchanged, while each non-ASCII character becomes two or three
    // Latin-1 characters, one for each of its UTF-8 bytes.
    return QString::fromLatin1(text.toUtf8());
}

// A web view whose page is the given text, taken as it stands (white space included).
QWebView *addPlainTextView(QWidget *parent, const QString &name, const QString &text)
{
    auto *view = new QWebView(parent);
    view->setObjectName(name);
    // As text/plain, the frame's plain text equals the given string; newsCheck verifies this
    // before each audit.
    view->setContent(text.toUtf8(), QStringLiteral("text/plain; charset=utf-8"));
    return view;
}

// A value that is not an array gives an empty list, and an element that is not a string becomes an
// empty string.
QStringList strings(const QJsonValue &value)
{
    QStringList list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array)
        list << element.toString();
    return list;
}

} // namespace

class tst_TextAudit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void emptyWindow();
    void hiddenWidgetsAddNothing();
    void controls_data();
    void controls();
    void walkFollowsStackingOrder();
    void replacementCharacterGivesTwoEntries();
    void namelessWidget();
    void mojibakeEntryQuotesUntrimmedStart_data();
    void mojibakeEntryQuotesUntrimmedStart();
    void missingGlyphs_data();
    void missingGlyphs();
    void familiesOfTheLayout();
    void newsCheck_data();
    void newsCheck();
    void twoWebViews_data();
    void twoWebViews();

private:
    // Runs the audit over the fixture window and keeps what it produced.
    void audit();
    QStringList problems() const { return strings(report.value(QStringLiteral("font_missing"))); }
    QStringList texts() const { return strings(report.value(QStringLiteral("visible_texts"))); }

    // Lives as long as the test object, so the path handed to the review stays valid across all
    // tests.
    QTemporaryDir outputDir;
    // Owns the fixture; reset() deletes the previous window together with its children, the review
    // among them.
    QScopedPointer<QWidget> window;
    QJsonObject report;
    QRegion region;
};

void tst_TextAudit::initTestCase()
{
    // The review makes its output folder when it is constructed.
    QVERIFY(outputDir.isValid());
    // Must be set before any review is constructed, since the review reads its output folder then;
    // encodeName gives the path in the local 8-bit encoding.
    qputenv("TESSALY_REVIEW_OUTPUT", QFile::encodeName(outputDir.path()));
}

void tst_TextAudit::cleanup()
{
    // Deleting the window also deletes the review parented to it in audit().
    window.reset();
    report = QJsonObject();
    region = QRegion();
}

void tst_TextAudit::audit()
{
    // The window owns the review; the fixture's short life keeps its 900 ms step from coming.
    auto *review = new TessalyPreviewReview(window.data());
    // This is the only audit step the test drives; report and uiRegion are read straight after it.
    review->collectVisibleTexts();
    report = review->report;
    region = review->uiRegion;
}

void tst_TextAudit::emptyWindow()
{
    window.reset(new QWidget);
    audit();

    // QJsonObject keeps keys sorted, so this list is alphabetical, not the order the review wrote
    // them.
    QCOMPARE(report.keys(), QStringList({"font_families", "font_missing", "font_ok", "news_ok",
                                         "news_snippet", "visible_texts"}));
    QCOMPARE(report.value("font_missing").toArray(), QJsonArray());
    QCOMPARE(report.value("font_families").toArray(), QJsonArray());
    QCOMPARE(report.value("visible_texts").toArray(), QJsonArray());
    // With no problems font_ok is true, and with no web view news_ok is false and the snippet
    // empty.
    QCOMPARE(report.value("font_ok"), QJsonValue(true));
    QCOMPARE(report.value("news_ok"), QJsonValue(false));
    QCOMPARE(report.value("news_snippet"), QJsonValue(QString()));
    QVERIFY(region.isEmpty());
}

void tst_TextAudit::hiddenWidgetsAddNothing()
{
    window.reset(new QWidget);
    // The window itself is never shown, yet other tests get texts listed, so what keeps these out
    // is an explicit hide() on the widget or on an ancestor.
    auto *hiddenButton = new QPushButton(QStringLiteral("Bắt Đầu"), window.data());
    hiddenButton->hide();
    auto *hiddenPanel = new QWidget(window.data());
    hiddenPanel->hide();
    // Children of the hidden panel are never hidden themselves; this mojibake text would add a
    // problem entry if the walk reached it.
    new QPushButton(readAsLatin1(QStringLiteral("Chạy Lại")), hiddenPanel);
    new QLabel(QStringLiteral("TIN TỨC"), hiddenPanel);
    new QProgressBar(hiddenPanel);
    addPlainTextView(hiddenPanel, QStringLiteral("webView"), QStringLiteral("Khai mở tính năng Liên Đấu"));
    audit();

    QCOMPARE(texts(), QStringList());
    QCOMPARE(problems(), QStringList());
    QCOMPARE(report.value("font_families").toArray(), QJsonArray());
    QCOMPARE(report.value("news_ok"), QJsonValue(false));
    QCOMPARE(report.value("news_snippet"), QJsonValue(QString()));
    QVERIFY(region.isEmpty());
}

void tst_TextAudit::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expectedTexts");
    QTest::addColumn<bool>("addsArea");

    const QString vietnamese = QStringLiteral("Cấu Hình");
    QTest::newRow("button") << "button" << vietnamese << QStringList{vietnamese} << true;
    // An empty button still adds its area, while an empty label below adds nothing.
    QTest::newRow("button with empty text") << "button" << QString() << QStringList() << true;
    QTest::newRow("button with one space") << "button" << " " << QStringList{" "} << true;
    QTest::newRow("radio button") << "radio" << QStringLiteral("CỬA SỔ GAME NHỎ")
                                  << QStringList{QStringLiteral("CỬA SỔ GAME NHỎ")} << true;
    QTest::newRow("label") << "label" << vietnamese << QStringList{vietnamese} << true;
    QTest::newRow("label with empty text") << "label" << QString() << QStringList() << false;
    QTest::newRow("label with one space") << "label" << " " << QStringList{" "} << true;
    QTest::newRow("label with rich text keeps its markup") << "label" << QStringLiteral("<b>Bắt Đầu</b>")
                                                          << QStringList{QStringLiteral("<b>Bắt Đầu</b>")} << true;
    // A progress bar adds area without adding any text.
    QTest::newRow("progress bar") << "progress" << QString() << QStringList() << true;
    QTest::newRow("plain widget") << "widget" << QString() << QStringList() << false;
    // A web view with an empty page adds area and lists no text.
    QTest::newRow("web view without text") << "web" << QString() << QStringList() << true;
    // The panel at (40, 50) plus the button's (60, 150) puts the button at (100, 200) in the
    // window, matching the other rows, so the region must be in window coordinates.
    QTest::newRow("control inside a panel") << "nested" << vietnamese << QStringList{vietnamese} << true;
}

void tst_TextAudit::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, expectedTexts);
    QFETCH(bool, addsArea);

    window.reset(new QWidget);
    // Large enough that the control's rectangle lies fully inside the window.
    window->resize(960, 640);
    QWidget *widget = nullptr;
    if (kind == "button") {
        widget = new QPushButton(text, window.data());
    } else if (kind == "radio") {
        widget = new QRadioButton(text, window.data());
    } else if (kind == "label") {
        widget = new QLabel(text, window.data());
    } else if (kind == "progress") {
        auto *bar = new QProgressBar(window.data());
        bar->setValue(42);
        widget = bar;
    } else if (kind == "widget") {
        widget = new QWidget(window.data());
    } else if (kind == "web") {
        widget = addPlainTextView(window.data(), QStringLiteral("webView"), text);
    } else if (kind == "nested") {
        auto *panel = new QWidget(window.data());
        panel->setGeometry(40, 50, 600, 500);
        widget = new QPushButton(text, panel);
        widget->setGeometry(60, 150, 325, 213);
    }
    QVERIFY(widget);
    // The nested button keeps the geometry set inside its panel.
    if (kind != "nested")
        widget->setGeometry(100, 200, 325, 213);
    widget->setObjectName(QStringLiteral("control"));
    audit();

    QCOMPARE(texts(), expectedTexts);
    QCOMPARE(problems(), QStringList());
    // The expected area is the control's rectangle grown by 8 on every side: 100 − 8 = 92, 200 − 8
    // = 192, 325 + 16 = 341, 213 + 16 = 229.
    QCOMPARE(region, addsArea ? QRegion(92, 192, 341, 229) : QRegion());
}

void tst_TextAudit::walkFollowsStackingOrder()
{
    window.reset(new QWidget);
    auto *first = new QLabel(QStringLiteral("một"), window.data());
    new QLabel(QStringLiteral("hai"), window.data());
    auto *panel = new QWidget(window.data());
    new QPushButton(QStringLiteral("ba"), panel);
    new QLabel(QStringLiteral("bốn"), window.data());
    // raise() moves the first label to the end of the children list, so the walk, which follows
    // stacking order, reaches it last; the panel's button is listed at the panel's place.
    first->raise();
    audit();

    QCOMPARE(texts(), QStringList({QStringLiteral("hai"), QStringLiteral("ba"), QStringLiteral("bốn"),
                                   QStringLiteral("một")}));
}

void tst_TextAudit::replacementCharacterGivesTwoEntries()
{
    window.reset(new QWidget);
    // A U+FFFD inside otherwise correct text.
    const QString text = QStringLiteral("Đang t") + QChar(0xFFFD) + QStringLiteral("i");
    new QLabel(QStringLiteral("Cấu Hình"), window.data());
    auto *label = new QLabel(text, window.data());
    label->setObjectName(QStringLiteral("lblUpdateMsg1"));
    audit();

    // One text gives two entries, replacement first, then mojibake quoting the whole text; the
    // order is part of the check.
    QCOMPARE(problems(), QStringList({QStringLiteral("lblUpdateMsg1") + replacementEntry,
                                      mojibakeEntry(QStringLiteral("lblUpdateMsg1"), text)}));
    // Any problem entry turns font_ok false.
    QCOMPARE(report.value("font_ok"), QJsonValue(false));
    QCOMPARE(texts(), QStringList({QStringLiteral("Cấu Hình"), text}));
}

void tst_TextAudit::namelessWidget()
{
    window.reset(new QWidget);
    const QString text = readAsLatin1(QStringLiteral("Cấu Hình"));
    new QPushButton(text, window.data());
    audit();

    QCOMPARE(problems(), QStringList({mojibakeEntry(QString(), text)}));
    // Pins the leading ": " of an entry for a widget without an object name.
    QVERIFY(problems().constFirst().startsWith(QStringLiteral(": ")));
}

void tst_TextAudit::mojibakeEntryQuotesUntrimmedStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");

    // Texts whose wrong reading holds no C1 control, which would add missing glyphs.
    const QString longText = QStringLiteral("   ") + readAsLatin1(QStringLiteral("Quà tặng tân thủ · Giftcode · Cấu Hình · Quà tặng tân thủ"));
    // Guards that the row really exercises the 60-character cut.
    QVERIFY(longText.size() > 60);
    // The leading spaces count toward the 60 quoted characters, since the quote is taken before
    // any trimming.
    QTest::newRow("long, with leading spaces") << longText << longText.left(60);
    const QString shortText = QStringLiteral(" ") + readAsLatin1(QStringLiteral("Cấu Hình")) + QStringLiteral(" ");
    // A text under 60 characters is quoted whole, with its leading and trailing space.
    QTest::newRow("short, quoted whole") << shortText << shortText;
}

void tst_TextAudit::mojibakeEntryQuotesUntrimmedStart()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);

    window.reset(new QWidget);
    new QLabel(text, window.data());
    audit();

    QCOMPARE(problems(), QStringList({mojibakeEntry(QString(), quoted)}));
    QCOMPARE(texts(), QStringList({text}));
}

void tst_TextAudit::missingGlyphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entries");

    // U+10FFFD is a private-use code point that no font draws. An unassigned Hebrew code
    // point after it runs right to left, so the layout puts it into a second glyph run.
    const QString noGlyph = QString::fromUcs4(U"\U0010FFFD");
    QTest::newRow("one character") << noGlyph << 1;
    // Two undrawn characters in the same glyph run still give a single entry, so entries count
    // runs, not characters.
    QTest::newRow("several characters, one run") << noGlyph + QStringLiteral(" và ") + noGlyph << 1;
    QTest::newRow("two runs") << noGlyph + QChar(0x05FF) << 2;
    // Every character here, the ellipsis included, is expected to be drawn, so no entry is added.
    QTest::newRow("every character drawn") << QStringLiteral("Đang kiểm tra dữ liệu…") << 0;
}

void tst_TextAudit::missingGlyphs()
{
    QFETCH(QString, text);
    QFETCH(int, entries);

    window.reset(new QWidget);
    auto *label = new QLabel(text, window.data());
    label->setObjectName(QStringLiteral("voxNewsHeading"));
    audit();

    QStringList expected;
    for (int i = 0; i < entries; ++i)
        expected << QStringLiteral("voxNewsHeading") + missingGlyphEntry;
    QCOMPARE(problems(), expected);
    QCOMPARE(report.value("font_ok"), QJsonValue(entries == 0));
    // Families are recorded even when glyphs are missing.
    QVERIFY(!report.value("font_families").toArray().isEmpty());
}

void tst_TextAudit::familiesOfTheLayout()
{
    window.reset(new QWidget);
    auto *label = new QLabel(QStringLiteral("Bắt Đầu"), window.data());
    // The expected family is taken through QFontInfo, so a machine that substitutes another family
    // for this one still matches.
    label->setFont(QFont(QStringLiteral("DejaVu Serif"), 12));
    auto *blank = new QLabel(QStringLiteral("   "), window.data());
    blank->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
    audit();

    // The blank text is listed but never laid out, so its font is not among the families.
    QCOMPARE(strings(report.value("font_families")), QStringList({QFontInfo(label->font()).family()}));
    QCOMPARE(texts(), QStringList({QStringLiteral("Bắt Đầu"), QStringLiteral("   ")}));
}

void tst_TextAudit::newsCheck_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("newsOk");
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<QStringList>("expectedProblems");

    const QString fourteen = QStringLiteral("Tin tức đủ dài");
    // Guards the boundary this row and the next rely on.
    QCOMPARE(fourteen.size(), 14);
    // The snippet is the page trimmed; 14 trimmed characters fail and 15 pass, so news_ok needs at
    // least 15.
    QTest::newRow("14 characters") << QStringLiteral("  ") + fourteen + QStringLiteral("\n") << false << fourteen
                                   << QStringList();
    const QString fifteen = fourteen + QStringLiteral("!");
    QTest::newRow("15 characters") << QStringLiteral("\t") + fifteen + QStringLiteral("  ") << true << fifteen
                                   << QStringList();

    const QString longPage = QStringLiteral("Khai mở tính năng Liên Đấu · Lịch Công Thành Chiến tuần này · "
                                            "Quà tặng tân thủ · Giftcode · Hướng dẫn tải và cài đặt · "
                                            "DEMO GIAO DIỆN · Không kết nối máy chủ");
    // Guards that the 120-character cut really happens.
    QVERIFY(longPage.size() > 120);
    // The snippet is the first 120 characters of the trimmed page.
    QTest::newRow("snippet of 120 characters") << QStringLiteral(" ") + longPage << true << longPage.left(120)
                                               << QStringList();

    const QString broken = readAsLatin1(QStringLiteral("Quà tặng tân thủ · Giftcode"));
    // Mojibake makes news_ok false despite the length; the snippet is still recorded, and the
    // entry is named after the view's object name.
    QTest::newRow("mojibake") << broken << false << broken << QStringList({mojibakeEntry("webView", broken)});

    // Trimming takes U+0085 and the no-break space away, so only the audit sees them.
    const QString clean = QStringLiteral("Lịch Công Thành Chiến tuần này");
    const QString withNel = clean + QChar(0x0085);
    // No font draws the C1 control U+0085 either.
    QTest::newRow("trailing U+0085") << withNel << true << clean
                                     << QStringList({mojibakeEntry("webView", withNel), "webView" + missingGlyphEntry});
    // Trimming removes only the no-break space, so the snippet keeps U+00C2; the news check passes
    // that snippet while the full text still gets a mojibake entry.
    const QString withNbsp = clean + QChar(0x00C2) + QChar(0x00A0);
    QTest::newRow("trailing U+00C2 U+00A0") << withNbsp << true << clean + QChar(0x00C2)
                                            << QStringList({mojibakeEntry("webView", withNbsp)});
}

void tst_TextAudit::newsCheck()
{
    QFETCH(QString, page);
    QFETCH(bool, newsOk);
    QFETCH(QString, snippet);
    QFETCH(QStringList, expectedProblems);

    window.reset(new QWidget);
    QWebView *view = addPlainTextView(window.data(), QStringLiteral("webView"), page);
    // Precondition: the frame must hand back the page exactly, white space included.
    QCOMPARE(view->page()->mainFrame()->toPlainText(), page);
    audit();

    QCOMPARE(report.value("news_ok"), QJsonValue(newsOk));
    QCOMPARE(report.value("news_snippet"), QJsonValue(snippet));
    // visible_texts keeps the page untrimmed.
    QCOMPARE(texts(), QStringList({page}));
    QCOMPARE(problems(), expectedProblems);
}

void tst_TextAudit::twoWebViews_data()
{
    QTest::addColumn<QString>("firstPage");
    QTest::addColumn<QString>("secondPage");
    QTest::addColumn<bool>("newsOk");

    const QString good = QStringLiteral("Hướng dẫn tải và cài đặt");
    const QString tooShort = QStringLiteral("Giftcode");
    const QString broken = readAsLatin1(QStringLiteral("Quà tặng tân thủ · Giftcode"));
    // news_ok is true once any view's page passes, whatever the other view holds.
    QTest::newRow("good, then too short") << good << tooShort << true;
    QTest::newRow("too short, then good") << tooShort << good << true;
    QTest::newRow("good, then mojibake") << good << broken << true;
    // Neither page passes here: one is too short and the other is mojibake.
    QTest::newRow("too short, then mojibake") << tooShort << broken << false;
}

void tst_TextAudit::twoWebViews()
{
    QFETCH(QString, firstPage);
    QFETCH(QString, secondPage);
    QFETCH(bool, newsOk);

    window.reset(new QWidget);
    addPlainTextView(window.data(), QStringLiteral("first"), firstPage);
    addPlainTextView(window.data(), QStringLiteral("second"), secondPage);
    audit();

    QCOMPARE(report.value("news_ok"), QJsonValue(newsOk));
    // The snippet comes from the last view walked; these pages have no surrounding white space and
    // stay under 120 characters, so the snippet is the page itself.
    QCOMPARE(report.value("news_snippet"), QJsonValue(secondPage));
    QCOMPARE(texts(), QStringList({firstPage, secondPage}));
}

QTEST_MAIN(tst_TextAudit)
#include "tst_textaudit.moc"
