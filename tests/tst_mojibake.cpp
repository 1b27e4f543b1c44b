/*
 * Table-driven test of looksLikeMojibake. detects_data builds rows of a text and the verdict the
 * checker must give, and detects runs the checker on each row and compares. Hand-made rows pin
 * single suspicious code units, the boundaries of the units that count after a C3 or C2 lead, the
 * E1/E2 pairs and the EF BB BF run, plus valid texts that must stay unflagged. Every text in
 * shownTexts then yields a row that must be clean and, unless it is pure ASCII, a row of its UTF-8
 * bytes read as Latin-1 that must be flagged.
 */
#include "review/mojibake.h"

#include <QtTest>

namespace {

// Every Vietnamese or otherwise non-trivial text that the launcher puts on screen: the
// form, the wiring's tips, the news page, the update run and the settings dialog.
const QStringList shownTexts = {
    QStringLiteral("Bắt Đầu"),
    QStringLiteral("Chạy Lại"),
    QStringLiteral("×"),
    QStringLiteral("−"),
    QStringLiteral("Auto Train"),
    QStringLiteral("CỬA SỔ GAME LỚN"),
    QStringLiteral("CỬA SỔ GAME NHỎ"),
    QStringLiteral("Cấu Hình"),
    QStringLiteral("Hiện tại"),
    QStringLiteral("Toàn bộ"),
    QStringLiteral("Auto PK"),
    QStringLiteral("TIN TỨC"),
    QStringLiteral("..."),
    QStringLiteral("AutoUpdate - Interactive Design Demo"),
    QStringLiteral("Nhấn để trải nghiệm mô phỏng giao diện"),
    QStringLiteral("DEMO · Auto luyện công đã sẵn sàng"),
    QStringLiteral("DEMO · Auto PK đã sẵn sàng"),
    QStringLiteral("Khai mở tính năng Liên Đấu"),
    QStringLiteral("Lịch Công Thành Chiến tuần này"),
    QStringLiteral("Quà tặng tân thủ · Giftcode"),
    QStringLiteral("Hướng dẫn tải và cài đặt"),
    QStringLiteral("DEMO GIAO DIỆN · Không kết nối máy chủ"),
    QStringLiteral("◆"),
    QStringLiteral("Tin tức minh họa — không mở trình duyệt bên ngoài"),
    QStringLiteral("Đang kết nối máy chủ cập nhật…"),
    QStringLiteral("Đang kiểm tra phiên bản client"),
    QStringLiteral("Đang tải: data/world.pak"),
    QStringLiteral("Đang tải: sound/battle.pak"),
    QStringLiteral("50%  ·  8.8 MB/s  ·  DEMO"),
    QStringLiteral("Đang kiểm tra dữ liệu…"),
    QStringLiteral("Xác minh tập tin hoàn tất"),
    QStringLiteral("Cập nhật hoàn tất · Sẵn sàng vào game"),
    QStringLiteral("Bản trình diễn · Kéo nền để di chuyển"),
    QStringLiteral("Chào mừng anh hùng bước vào giang hồ!"),
    QStringLiteral("DEMO · Không khởi chạy game thật"),
    QStringLiteral("Trình diễn vào game — nhấn CẬP NHẬT để chạy lại"),
    QStringLiteral("Tùy chọn · Demo"),
    QStringLiteral("THIẾT LẬP TRÌNH DIỄN"),
    QStringLiteral("Âm thanh giao diện"),
    QStringLiteral("Tự động vào game sau cập nhật"),
    QStringLiteral("Các tùy chọn chỉ minh họa, không ghi cấu hình game."),
    QStringLiteral("Đồng ý"),
};

// What a text turns into when its UTF-8 bytes are read one byte per character.
QString readAsLatin1(const QString &text)
{
    // Each byte becomes a code unit of the same value, so a Vietnamese letter turns into two or
    // three characters: ắ (U+1EAF) encodes as E1 BA AF, so its reading begins with the E1 BA pair
    // that the table flags.
    return QString::fromLatin1(text.toUtf8());
}

// Builds a text from raw UTF-16 code units with no decoding, so rows can hold lone C1 controls,
// U+FFFD or any chosen pair exactly as written.
QString units(std::initializer_list<ushort> codeUnits)
{
    QString text;
    for (ushort unit : codeUnits)
        text.append(QChar(unit));
    return text;
}

// Pure ASCII has the same bytes in UTF-8, so its Latin-1 reading equals the text itself; a second
// row for it would demand both false and true for one string.
bool isAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

} // namespace

class tst_Mojibake : public QObject
{
    Q_OBJECT

private slots:
    void detects_data();
    void detects();
};

void tst_Mojibake::detects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("plain ASCII") << QStringLiteral("Auto PK") << false;

    // Single units: a lone C3 stays clean, while C4, C6, U+FFFD and C1 controls are flagged, even
    // a single U+FFFD inside clean Vietnamese. The edges follow: 0x7F and 0xA0 lie just outside
    // the flagged 0x80..0x9F, and C5 is clean between C4 and C6.
    QTest::newRow("lone C3") << units({0x00C3}) << false;
    QTest::newRow("lone C4") << units({0x00C4}) << true;
    QTest::newRow("lone C6") << units({0x00C6}) << true;
    QTest::newRow("lone FFFD") << units({0xFFFD}) << true;
    QTest::newRow("lone 0085") << units({0x0085}) << true;
    QTest::newRow("FFFD inside a clean text") << QStringLiteral("Chạy ") + QChar(0xFFFD) + QStringLiteral(" Lại") << true;

    QTest::newRow("007F below C1") << units({0x007F}) << false;
    QTest::newRow("0080 first C1") << units({0x0080}) << true;
    QTest::newRow("009F last C1") << units({0x009F}) << true;
    QTest::newRow("00A0 after C1") << units({0x00A0}) << false;
    QTest::newRow("C5 between C4 and C6") << units({0x00C5}) << false;

    // After C3 the second unit decides, and the pairs pin each boundary: 0xBF flagged but 0xC0
    // clean, 0xDF clean but 0xE0 flagged, 0x0151 clean but 0x0152 flagged, 0x2017 clean but 0x2018
    // flagged, 0x203A flagged but 0x203B clean.
    QTest::newRow("C3 A9 (é read as Latin-1)") << units({0x00C3, 0x00A9}) << true;
    QTest::newRow("C3 CC") << units({0x00C3, 0x00CC}) << false;
    QTest::newRow("C3 0080") << units({0x00C3, 0x0080}) << true;
    QTest::newRow("C3 00BF") << units({0x00C3, 0x00BF}) << true;
    QTest::newRow("C3 00C0") << units({0x00C3, 0x00C0}) << false;
    QTest::newRow("C3 00DF") << units({0x00C3, 0x00DF}) << false;
    QTest::newRow("C3 00E0") << units({0x00C3, 0x00E0}) << true;
    QTest::newRow("C3 00FF") << units({0x00C3, 0x00FF}) << true;
    QTest::newRow("C3 0151") << units({0x00C3, 0x0151}) << false;
    QTest::newRow("C3 0152") << units({0x00C3, 0x0152}) << true;
    QTest::newRow("C3 0192") << units({0x00C3, 0x0192}) << true;
    QTest::newRow("C3 0193") << units({0x00C3, 0x0193}) << false;
    QTest::newRow("C3 2013") << units({0x00C3, 0x2013}) << false;
    QTest::newRow("C3 2014") << units({0x00C3, 0x2014}) << false;
    QTest::newRow("C3 2017") << units({0x00C3, 0x2017}) << false;
    QTest::newRow("C3 2018") << units({0x00C3, 0x2018}) << true;
    QTest::newRow("C3 201C") << units({0x00C3, 0x201C}) << true;
    QTest::newRow("C3 203A") << units({0x00C3, 0x203A}) << true;
    QTest::newRow("C3 203B") << units({0x00C3, 0x203B}) << false;
    QTest::newRow("C3 20AC") << units({0x00C3, 0x20AC}) << false;
    QTest::newRow("C3 2122") << units({0x00C3, 0x2122}) << false;

    // C2 is flagged before 0xA0 or 0xBF but not before 0xC0, and a trailing C2 with nothing after
    // it stays clean.
    QTest::newRow("C2 A0") << units({0x00C2, 0x00A0}) << true;
    QTest::newRow("C2 BF") << units({0x00C2, 0x00BF}) << true;
    QTest::newRow("C2 C0") << units({0x00C2, 0x00C0}) << false;
    QTest::newRow("C2 at the end") << QStringLiteral("Chạy Lại") + QChar(0x00C2) << false;

    // E1 and E2 need a follower: E1 with BA or BB, and E2 with U+20AC, are flagged even at the
    // end, while a final lone E1 or E2, as in the plain words Cá and Bâ, is clean.
    QTest::newRow("E1 BA") << units({0x00E1, 0x00BA}) << true;
    QTest::newRow("E1 BB at the end") << QStringLiteral("Ch") + units({0x00E1, 0x00BB}) << true;
    QTest::newRow("E1 BC") << units({0x00E1, 0x00BC}) << false;
    QTest::newRow("E1 at the end") << QStringLiteral("Cá") << false;

    QTest::newRow("E2 20AC") << units({0x00E2, 0x20AC}) << true;
    QTest::newRow("E2 2122") << units({0x00E2, 0x2122}) << false;
    QTest::newRow("E2 at the end") << QStringLiteral("Bâ") << false;

    // EF BB BF counts only as an unbroken run, at either end; two of the three, another order or a
    // space between stay clean.
    QTest::newRow("EF BB at the end") << QStringLiteral("x") + units({0x00EF, 0x00BB}) << false;
    QTest::newRow("EF BB BF at the end") << QStringLiteral("x") + units({0x00EF, 0x00BB, 0x00BF}) << true;
    QTest::newRow("EF BB BF at the start") << units({0x00EF, 0x00BB, 0x00BF}) + QStringLiteral("Bắt Đầu") << true;
    QTest::newRow("EF BF BB") << units({0x00EF, 0x00BF, 0x00BB}) << false;
    QTest::newRow("EF BB then space then BF") << units({0x00EF, 0x00BB, 0x0020, 0x00BF}) << false;

    // Valid UTF-16 that must not be flagged: a surrogate pair outside the BMP and a letter
    // followed by a combining grave accent.
    QTest::newRow("surrogate pair") << QString::fromUcs4(U"\U0001F409 Rồng") << false;
    QTest::newRow("decomposed letters") << QStringLiteral("Đa\u0300ng") << false;

    // Each shown text must be clean, so the checker raises no false alarm on the launcher's own
    // strings; row names carry the clean text so a failure names the string.
    for (const QString &text : shownTexts) {
        QTest::addRow("shown: %s", qUtf8Printable(text)) << text << false;
        if (!isAscii(text))
            QTest::addRow("read as Latin-1: %s", qUtf8Printable(text)) << readAsLatin1(text) << true;
    }
}

void tst_Mojibake::detects()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);

    QCOMPARE(looksLikeMojibake(text), expected);
}

// No application object is created; the test works on strings only.
QTEST_APPLESS_MAIN(tst_Mojibake)
#include "tst_mojibake.moc"
