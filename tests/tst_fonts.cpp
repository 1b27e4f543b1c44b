// The fonts the window's texts are drawn in: the compiled-in font files, what start-up
// adds to the application's font database, and which face each text of the launcher
// really comes out in once the style sheets have asked for their fonts.
#include "app/startup.h"
#include "demosheets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QTextLayout>
#include <QToolTip>
#include <QtEndian>
#include <QtTest>

namespace {

using namespace DemoSheets;

// Resource paths of the three font files built into the program.
const QString tahomaBoldPath = QStringLiteral(":/data/Res/UI_MARROWGATE_NET/TAHOMABD.TTF");
const QString titleFontPath = QStringLiteral(":/data/Res/UI_MARROWGATE_NET/FzTitleGameV2.ttf");
const QString philosopherPath = QStringLiteral(":/data/Res/UI_MARROWGATE_NET/Philosopher-Bold.otf");

// Every letter of the Vietnamese alphabet beyond ASCII, upper and lower case: the
// vowels with their hats and horns, bare and with each of the five tone marks, and đ.
QString vietnameseLetters()
{
    // Only the six non-ASCII vowels are added bare; each of the twelve vowels gets all five tone
    // marks. That makes 1 + 6 + 60 = 67 lower-case letters and 134 in all with upper case.
    const QString vowels = QStringLiteral("aăâeêioôơuưy");
    const QString toneMarks = QStringLiteral("\u0300\u0301\u0309\u0303\u0323");
    QString letters = QStringLiteral("đ");
    for (QChar vowel : vowels) {
        if (vowel.unicode() > 0x7f)
            letters += vowel;
        for (QChar mark : toneMarks)
            letters += QString(vowel).append(mark).normalized(QString::NormalizationForm_C);
    }
    return letters + letters.toUpper();
}

QString asciiLettersAndDigits()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
}

QByteArray resourceBytes(const QString &path)
{
    QFile file(path);
    // An unreadable resource gives empty data, from which QRawFont is invalid, so the isValid
    // checks catch it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// usWeightClass of the face, 100 to 900: 400 regular, 700 bold.
int weightClass(const QRawFont &font)
{
    // In the OS/2 table, usWeightClass is the big-endian 16-bit value at byte 4, after version and
    // xAvgCharWidth. A missing or shorter table gives -1, which fails every weight check.
    const QByteArray os2 = font.fontTable("OS/2");
    return os2.size() >= 6 ? qFromBigEndian<quint16>(os2.constData() + 4) : -1;
}

// Returns the characters the face lacks, in order, so a failing comparison names them; empty means
// full coverage.
QString unsupportedCharacters(const QRawFont &font, const QString &characters)
{
    QString missing;
    for (QChar c : characters) {
        if (!font.supportsCharacter(c))
            missing += c;
    }
    return missing;
}

// Lays the text out as the window's own audit does: no paint device, lines as wide as
// the text needs.
QList<QGlyphRun> glyphRuns(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(10000.0);
    layout.endLayout();
    // Glyph runs are split by the raw font they use, so a character drawn from a fallback face
    // shows up as a run of its own with another family.
    return layout.glyphRuns();
}

// The font a style sheet gives a widget of the given kind, as the launcher's widgets
// get it: the sheet set and applied by polishing. A kind "dialog <class>" is a widget
// of the settings dialog, which carries the sheet itself.
QFont styledFont(const QString &kind, const QString &sheet)
{
    // Tooltips take no sheet, so the sheet argument is ignored and QToolTip's own font is
    // returned.
    if (kind == QLatin1String("tooltip"))
        return QToolTip::font();

    const bool inDialog = kind.startsWith(QLatin1String("dialog "));
    // "dialog " is seven characters, so "dialog check" leaves "check"; any class not named below
    // becomes a QLabel.
    const QString widgetClass = inDialog ? kind.mid(7) : kind;
    QDialog dialog;
    QWidget *widget = nullptr;
    if (widgetClass == QLatin1String("button"))
        widget = new QPushButton(&dialog);
    else if (widgetClass == QLatin1String("radio"))
        widget = new QRadioButton(&dialog);
    else if (widgetClass == QLatin1String("check"))
        widget = new QCheckBox(&dialog);
    else
        widget = new QLabel(&dialog);
    (inDialog ? static_cast<QWidget *>(&dialog) : widget)->setStyleSheet(sheet);
    // Polishing applies the sheet's font rule, so font() reads the styled font rather than the
    // inherited default.
    widget->ensurePolished();
    // The font is returned by value; the dialog and its widget are destroyed on return.
    return widget->font();
}

// Sheets of the form and of the window wiring, as the launcher sets them.
const QString statusLineSheet = QStringLiteral("background:transparent;color:#fff1ce;font:11px Tahoma;");
// Menu and start buttons ask for the same bold serif family and differ only in colour and size.
const QString menuButtonSheet = QStringLiteral(
        "QPushButton{background:transparent;border:0;color:#fff1c0;font:bold 17px \"Times New Roman\";} "
        "QPushButton:hover{color:white;background:rgba(255,226,130,35);border-radius:12px;} "
        "QPushButton:pressed{padding-top:3px;}");
const QString startButtonSheet = QStringLiteral(
        "QPushButton{background:transparent;border:0;color:#623607;font:bold 26px \"Times New Roman\";} "
        "QPushButton:hover{color:white;background:rgba(255,226,130,35);border-radius:12px;} "
        "QPushButton:pressed{padding-top:3px;}");
// The window buttons and the resolution radios ask for bold Tahoma, which start-up supplies from
// the compiled-in file.
const QString windowButtonSheet = QStringLiteral(
        "QPushButton{background:#19383f;color:#eed5a2;border:1px solid #8f7950;font:bold 12px Tahoma;} "
        "QPushButton:hover{background:#2b535a;} QPushButton:pressed{background:#10282e;} "
        "QPushButton:disabled{color:#738987;}");
const QString resolutionRadioSheet = QStringLiteral(
        "QRadioButton{background:transparent;color:#fff1bd;font:bold 11px Tahoma;spacing:8px;} "
        "QRadioButton::indicator{width:14px;height:14px;border:2px solid #dabd70;border-radius:8px;background:#143b2d;} "
        "QRadioButton::indicator:checked{background:#9dea58;}");
const QString progressCaptionSheet = QStringLiteral(
        "QPushButton{color:#dfc78f;border:0;background:transparent;text-align:left;font:12px Tahoma;}");
const QString newsHeadingSheet = QStringLiteral(
        "color:#ffe8ac;background:transparent;font:bold 17px \"Times New Roman\";");
const QString sealSheet = QStringLiteral("color:#d6ba78;background:transparent;font:bold 10px Tahoma;");
const QString titleSheet = QStringLiteral("color:#e6bd68;background:transparent;font:bold 28px \"Times New Roman\";");
// This sheet sets colours and padding but no font, so the dialog's widgets keep the default
// family.
const QString settingsDialogSheet = QStringLiteral(
        "QDialog{background:#182426;} QLabel,QCheckBox{color:#ecdbb2;padding:8px;} "
        "QPushButton{padding:10px;background:#b98c42;color:#181a16;}");
// The news page's rules, for the parts of the page each text stands in.
const QString newsTitleSheet = QStringLiteral("font:12px Tahoma;");
// Bold at the bullet's size, so the ◆ row needs the bold file's glyph.
const QString newsBulletSheet = QStringLiteral("font:bold 12px Tahoma;");
const QString newsSmallSheet = QStringLiteral("font:10px Tahoma;");
// The current-file progress bar's font, which the form sets without a sheet.
const QString progressBarFontSheet = QStringLiteral("font:8pt \"MS Shell Dlg 2\";");

// Qt's default interface font on this platform, which the settings dialog and the
// tooltips keep.
const QString defaultFamily = QStringLiteral("DejaVu Sans");

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void compiledInFont_data();
    void compiledInFont();
    void titleFontHoldsOnlyLettersDigitsAndSpace();
    void startUpAddsTahomaBoldAndTitleFont();
    void textComesOutInOneFace_data();
    void textComesOutInOneFace();

private:
    // Taken before addApplicationFonts, so startUpAddsTahomaBoldAndTitleFont can compare the
    // database before and after start-up within one process.
    QStringList familiesBeforeStartUp;
    QStringList tahomaStylesBeforeStartUp;
};

void TestFonts::initTestCase()
{
    QFontDatabase database;
    familiesBeforeStartUp = database.families();
    tahomaStylesBeforeStartUp = database.styles(QStringLiteral("Tahoma"));
    // Without these system faces, later rows would check fallback fonts rather than the faces the
    // sheets ask for.
    QVERIFY2(familiesBeforeStartUp.contains(QStringLiteral("Times New Roman"))
                     && tahomaStylesBeforeStartUp.contains(QStringLiteral("Regular")),
             "the stand-ins for the Windows system fonts are missing: run tools/install-system-fonts");
    // Fonts are added once for the whole run, so every later slot sees them.
    addApplicationFonts();
}

void TestFonts::compiledInFont_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QByteArray>("outlines");
    QTest::addColumn<QString>("characters");

    const QString alphabet = asciiLettersAndDigits() + QLatin1Char(' ') + vietnameseLetters();
    // Bold Tahoma must also cover the symbols of the window buttons, status lines and news page.
    QTest::newRow("Tahoma Bold") << tahomaBoldPath << "Tahoma" << "Bold" << 700 << QByteArray("glyf")
                                 << alphabet + QStringLiteral("×−…·—◆%:/.!,");
    QTest::newRow("Fz Title Game V2") << titleFontPath << "Fz Title Game V2" << "Regular" << 400
                                      << QByteArray("glyf") << alphabet;
    QTest::newRow("Philosopher Bold") << philosopherPath << "Philosopher" << "Bold" << 700
                                      << QByteArray("CFF ") << alphabet;
}

void TestFonts::compiledInFont()
{
    QFETCH(QString, path);
    QFETCH(QString, family);
    QFETCH(QString, style);
    QFETCH(int, weight);
    QFETCH(QByteArray, outlines);
    QFETCH(QString, characters);

    const QRawFont font(resourceBytes(path), 16);
    QVERIFY(font.isValid());
    QCOMPARE(font.familyName(), family);
    QCOMPARE(font.styleName(), style);
    QCOMPARE(weightClass(font), weight);
    // QRawFont derives its coarse weight from the same class, so 700 must read as Bold and 400 as
    // Normal.
    QCOMPARE(font.weight(), weight >= 700 ? int(QFont::Bold) : int(QFont::Normal));

    // TrueType quadratic outlines live in 'glyf', PostScript cubic ones in 'CFF '.
    const QByteArray otherOutlines = outlines == "glyf" ? QByteArray("CFF ") : QByteArray("glyf");
    // Exactly one outline table may be present: the one the row names.
    QVERIFY(!font.fontTable(outlines).isEmpty());
    QVERIFY(font.fontTable(otherOutlines).isEmpty());

    QCOMPARE(unsupportedCharacters(font, characters), QString());
}

void TestFonts::titleFontHoldsOnlyLettersDigitsAndSpace()
{
    const QRawFont font(resourceBytes(titleFontPath), 16);
    QVERIFY(font.isValid());

    const QString allowed = asciiLettersAndDigits() + QLatin1Char(' ') + vietnameseLetters();
    // Qt itself draws a tab and a no-break space with the space's glyph.
    const QString drawnAsSpace = QStringLiteral("\t\u00a0");
    // QChar can hold only code points up to 0xFFFF, so anything the font maps above that is always
    // unexpected.
    const auto expected = [&](uint c) {
        return c <= 0xffff && (allowed.contains(QChar(c)) || drawnAsSpace.contains(QChar(c)));
    };
    QString unexpected;
    // Scans every code point, surrogates included. fromUcs4 writes points above 0xFFFF as a
    // surrogate pair, so the failure message shows the real character.
    for (uint c = 0; c <= 0x10ffff; ++c) {
        if (font.supportsCharacter(c) && !expected(c))
            unexpected += QString::fromUcs4(&c, 1);
    }
    QCOMPARE(unexpected, QString());
    // The reverse direction: every allowed character must be present as well.
    QCOMPARE(unsupportedCharacters(font, allowed), QString());
}

void TestFonts::startUpAddsTahomaBoldAndTitleFont()
{
    // Neither face existed before start-up, so finding them below proves addApplicationFonts added
    // them.
    QVERIFY(!familiesBeforeStartUp.contains(QStringLiteral("Fz Title Game V2")));
    QVERIFY(!tahomaStylesBeforeStartUp.contains(QStringLiteral("Bold")));

    QFontDatabase database;
    const QStringList families = database.families();
    QVERIFY(families.contains(QStringLiteral("Tahoma")));
    QVERIFY(database.styles(QStringLiteral("Tahoma")).contains(QStringLiteral("Bold")));
    QVERIFY(database.styles(QStringLiteral("Tahoma")).contains(QStringLiteral("Regular")));
    QVERIFY(families.contains(QStringLiteral("Fz Title Game V2")));
    // The title font brings exactly one style, with nothing synthesised beside it.
    QCOMPARE(database.styles(QStringLiteral("Fz Title Game V2")), QStringList{QStringLiteral("Regular")});
    // Carried, never loaded.
    QVERIFY(!families.contains(QStringLiteral("Philosopher")));
}

void TestFonts::textComesOutInOneFace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");

    const QString tahoma = QStringLiteral("Tahoma");
    const QString times = QStringLiteral("Times New Roman");
    const QString letters = vietnameseLetters();

    // Texts of the form.
    QTest::newRow("start") << QStringLiteral("Bắt Đầu") << "button" << startButtonSheet << times << true;
    QTest::newRow("restart") << QStringLiteral("Chạy Lại") << "button" << menuButtonSheet << times << true;
    QTest::newRow("settings") << QStringLiteral("Cấu Hình") << "button" << menuButtonSheet << times << true;
    QTest::newRow("auto train") << "Auto Train" << "button" << menuButtonSheet << times << true;
    QTest::newRow("auto pk") << "Auto PK" << "button" << menuButtonSheet << times << true;
    QTest::newRow("close") << QStringLiteral("×") << "button" << windowButtonSheet << tahoma << true;
    QTest::newRow("minimise") << QStringLiteral("−") << "button" << windowButtonSheet << tahoma << true;
    QTest::newRow("large window") << QStringLiteral("CỬA SỔ GAME LỚN") << "radio" << resolutionRadioSheet << tahoma << true;
    QTest::newRow("small window") << QStringLiteral("CỬA SỔ GAME NHỎ") << "radio" << resolutionRadioSheet << tahoma << true;
    QTest::newRow("news heading") << QStringLiteral("TIN TỨC") << "label" << newsHeadingSheet << times << true;
    QTest::newRow("status placeholder") << "..." << "label" << statusLineSheet << tahoma << false;
    QTest::newRow("current caption") << QStringLiteral("Hiện tại") << "button" << progressCaptionSheet << tahoma << false;
    QTest::newRow("total caption") << QStringLiteral("Toàn bộ") << "button" << progressCaptionSheet << tahoma << false;
    QTest::newRow("seal") << "ORVENTA" << "label" << sealSheet << tahoma << true;
    QTest::newRow("title") << "VALDRISEN" << "label" << titleSheet << times << true;
    QTest::newRow("percent") << "100%" << "label" << progressBarFontSheet << tahoma << false;

    // The wiring's own sheets, which the form's sheets replace on every button of the form.
    QTest::newRow("start, gold sheet") << QStringLiteral("Bắt Đầu") << "button" << startGoldSheet << tahoma << true;
    // These rows require the demo sheets' fonts to resolve to Tahoma, bold on buttons and regular
    // on radios.
    QTest::newRow("restart, demo sheet") << QStringLiteral("Chạy Lại") << "button" << demoButtonSheet << tahoma << true;
    QTest::newRow("small window, demo sheet") << QStringLiteral("CỬA SỔ GAME NHỎ") << "radio" << demoRadioSheet << tahoma << false;

    // Tips of the wiring.
    QTest::newRow("button tip") << QStringLiteral("Nhấn để trải nghiệm mô phỏng giao diện") << "tooltip" << QString()
                                << defaultFamily << false;
    QTest::newRow("auto train tip") << QStringLiteral("DEMO · Auto luyện công đã sẵn sàng") << "tooltip" << QString()
                                    << defaultFamily << false;
    QTest::newRow("auto pk tip") << QStringLiteral("DEMO · Auto PK đã sẵn sàng") << "tooltip" << QString() << defaultFamily << false;

    // Texts of the update run, in the status lines.
    const QStringList statusTexts = {
        QStringLiteral("Đang kết nối máy chủ cập nhật…"),
        QStringLiteral("Đang kiểm tra phiên bản client"),
        QStringLiteral("Đang tải: data/world.pak"),
        QStringLiteral("Đang tải: data/skills.pak"),
        QStringLiteral("Đang tải: ui/interface.pak"),
        QStringLiteral("Đang tải: sound/battle.pak"),
        QStringLiteral("50%  ·  8.8 MB/s  ·  DEMO"),
        QStringLiteral("Đang kiểm tra dữ liệu…"),
        QStringLiteral("Xác minh tập tin hoàn tất"),
        QStringLiteral("Cập nhật hoàn tất · Sẵn sàng vào game"),
        QStringLiteral("Bản trình diễn · Kéo nền để di chuyển"),
        QStringLiteral("Chào mừng anh hùng bước vào giang hồ!"),
        QStringLiteral("DEMO · Không khởi chạy game thật"),
    };
    for (const QString &text : statusTexts)
        QTest::addRow("status: %s", qPrintable(text)) << text << "label" << statusLineSheet << tahoma << false;
    QTest::newRow("start tip") << QStringLiteral("Trình diễn vào game — nhấn CẬP NHẬT để chạy lại") << "tooltip" << QString()
                               << defaultFamily << false;

    // The news page.
    const QStringList newsTitles = {
        QStringLiteral("Khai mở tính năng Liên Đấu"),
        QStringLiteral("Lịch Công Thành Chiến tuần này"),
        QStringLiteral("Quà tặng tân thủ · Giftcode"),
        QStringLiteral("Hướng dẫn tải và cài đặt"),
    };
    for (const QString &text : newsTitles)
        QTest::addRow("news: %s", qPrintable(text)) << text << "label" << newsTitleSheet << tahoma << false;
    QTest::newRow("news bullet") << QStringLiteral("◆") << "label" << newsBulletSheet << tahoma << true;
    QTest::newRow("news date") << "08/11" << "label" << newsSmallSheet << tahoma << false;
    QTest::newRow("news footer") << QStringLiteral("DEMO GIAO DIỆN · Không kết nối máy chủ") << "label" << newsSmallSheet
                                 << tahoma << false;
    QTest::newRow("news tip") << QStringLiteral("Tin tức minh họa — không mở trình duyệt bên ngoài") << "tooltip" << QString()
                              << defaultFamily << false;

    // The settings dialog, whose sheet sets no font.
    QTest::newRow("dialog heading") << QStringLiteral("THIẾT LẬP TRÌNH DIỄN") << "dialog label" << settingsDialogSheet << defaultFamily
                                    << false;
    QTest::newRow("dialog sound") << QStringLiteral("Âm thanh giao diện") << "dialog check" << settingsDialogSheet << defaultFamily << false;
    QTest::newRow("dialog auto start") << QStringLiteral("Tự động vào game sau cập nhật") << "dialog check" << settingsDialogSheet
                                       << defaultFamily << false;
    QTest::newRow("dialog note") << QStringLiteral("Các tùy chọn chỉ minh họa, không ghi cấu hình game.") << "dialog label"
                                 << settingsDialogSheet << defaultFamily << false;
    QTest::newRow("dialog ok") << QStringLiteral("Đồng ý") << "dialog button" << settingsDialogSheet << defaultFamily << false;

    // Every Vietnamese letter in every face the window asks for.
    QTest::newRow("letters, regular Tahoma") << letters << "label" << statusLineSheet << tahoma << false;
    QTest::newRow("letters, bold Tahoma") << letters << "radio" << resolutionRadioSheet << tahoma << true;
    QTest::newRow("letters, bold Times New Roman") << letters << "button" << menuButtonSheet << times << true;
    QTest::newRow("letters, Times New Roman")
            << letters << "label" << QStringLiteral("font:17px \"Times New Roman\";") << times << false;
    // The form's font family must resolve to the system's regular Tahoma.
    QTest::newRow("letters, MS Shell Dlg 2") << letters << "label" << progressBarFontSheet << tahoma << false;
    QTest::newRow("letters, default") << letters << "tooltip" << QString() << defaultFamily << false;
}

void TestFonts::textComesOutInOneFace()
{
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(QString, sheet);
    QFETCH(QString, family);
    QFETCH(bool, bold);

    const QFont font = styledFont(kind, sheet);
    const QList<QGlyphRun> runs = glyphRuns(text, font);
    // An empty run list would let the loop below pass without checking anything.
    QVERIFY(!runs.isEmpty());

    // The head table of the compiled-in bold file serves as its fingerprint: a face with the same
    // table is that file.
    const QByteArray compiledInTahomaHead = QRawFont(resourceBytes(tahomaBoldPath), 16).fontTable("head");
    for (const QGlyphRun &run : runs) {
        const QRawFont face = run.rawFont();
        QCOMPARE(face.familyName(), family);
        // Glyph index 0 is the missing-glyph symbol, drawn where the chosen face lacks a
        // character.
        QVERIFY2(!run.glyphIndexes().contains(0), "a character has no glyph");

        // A real face of the asked weight, not a regular one made bold on the fly nor
        // a bold one standing in for the regular.
        if (bold)
            QVERIFY2(weightClass(face) >= 600, qPrintable(QString::number(weightClass(face))));
        else
            QVERIFY2(weightClass(face) < 600, qPrintable(QString::number(weightClass(face))));
        // Bold Tahoma is the compiled-in file; regular Tahoma is the system's.
        if (family == QLatin1String("Tahoma"))
            QCOMPARE(face.fontTable("head") == compiledInTahomaHead, bold);
    }
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
