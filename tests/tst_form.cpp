// The Designer form "Updater" built on the launcher's real window: its widgets, their
// stacking, properties, texts and style sheets, and what start-up leaves of them.
#include "app/startup.h"
#include "ui_updater.h"
#include "window/demowindow.h"

#include <QTranslator>
#include <QtTest>

#include <cstddef>

namespace {

// The form's members in declaration order, with their offsets in the record: the order
// of the offsets is the order in which the record declares (and setupUi creates) them.
struct Member
{
    // The pointer held in that member of the record when formMembers runs, so it only names a
    // widget once setupUi has filled the record.
    QWidget *widget;
    // Byte offset of the member inside Ui_Updater, taken with offsetof. Offsets are only compared
    // with one another and never used to reach memory.
    std::size_t offset;
};

// Pairs a member's current pointer with its own offsetof, so one name fills both fields and they
// cannot disagree. It expects a variable called ui in scope.
#define FORM_MEMBER(name) Member{ui.name, offsetof(Ui_Updater, name)}

// Builds the list afresh from the given record on each call. An entry's position is the index that
// widgets_data gives the matching row, so the two lists must change together.
QVector<Member> formMembers(const Ui_Updater &ui)
{
    // centralWidget must stay first, because widgets expects index 0 to be parented to the window.
    // The order of the rest is what recordInDeclarationOrder checks against the offsets.
    return {FORM_MEMBER(centralWidget), FORM_MEMBER(lblUpdateMsg2), FORM_MEMBER(releaseNotes),
            FORM_MEMBER(streamedMessages), FORM_MEMBER(btnStartGame), FORM_MEMBER(lblUpdateMsg1),
            FORM_MEMBER(btnStartStop), FORM_MEMBER(btnExit), FORM_MEMBER(webView), FORM_MEMBER(btnHide),
            FORM_MEMBER(btnBatAuto), FORM_MEMBER(downloadProgress_Total), FORM_MEMBER(downloadProgress_Current),
            FORM_MEMBER(rbtnResolution1024), FORM_MEMBER(rbtnResolution800), FORM_MEMBER(btnOpenConfigDlg),
            FORM_MEMBER(toolButton_fan_1), FORM_MEMBER(lblCurrentProcess), FORM_MEMBER(lblTotalProcess),
            FORM_MEMBER(label), FORM_MEMBER(btnOpenAutoPK), FORM_MEMBER(tia2), FORM_MEMBER(since), FORM_MEMBER(tia1),
            FORM_MEMBER(since_2), FORM_MEMBER(label_2), FORM_MEMBER(voxBanner), FORM_MEMBER(voxSeal),
            FORM_MEMBER(voxTitle), FORM_MEMBER(voxSubtitle), FORM_MEMBER(voxTagline), FORM_MEMBER(voxNewsHeading),
            FORM_MEMBER(voxUpdateHeading)};
}

#undef FORM_MEMBER

// The stacking order under the central widget, lowest first.
const QStringList raiseSequence = {
    QStringLiteral("voxBanner"), QStringLiteral("voxSeal"), QStringLiteral("voxTitle"),
    QStringLiteral("voxSubtitle"), QStringLiteral("voxTagline"), QStringLiteral("voxNewsHeading"),
    QStringLiteral("voxUpdateHeading"), QStringLiteral("lblUpdateMsg2"), QStringLiteral("releaseNotes"),
    QStringLiteral("streamedMessages"), QStringLiteral("btnStartGame"), QStringLiteral("lblUpdateMsg1"),
    QStringLiteral("btnStartStop"), QStringLiteral("btnExit"), QStringLiteral("webView"), QStringLiteral("btnHide"),
    QStringLiteral("btnBatAuto"), QStringLiteral("downloadProgress_Total"), QStringLiteral("downloadProgress_Current"),
    QStringLiteral("rbtnResolution1024"), QStringLiteral("rbtnResolution800"), QStringLiteral("btnOpenConfigDlg"),
    QStringLiteral("toolButton_fan_1"), QStringLiteral("lblCurrentProcess"), QStringLiteral("lblTotalProcess"),
    QStringLiteral("label"), QStringLiteral("btnOpenAutoPK"), QStringLiteral("tia2"), QStringLiteral("since"),
    QStringLiteral("tia1"), QStringLiteral("since_2"), QStringLiteral("label_2")};

// One text or style sheet of the form. An empty widget name means the window itself;
// translated tells whether the form passes it through QCoreApplication::translate.
struct FormText
{
    QString widget;
    // Qt property name read through QObject::property, such as text, styleSheet, format or
    // windowTitle. It is kept as a C string because texts_data wraps it in a QByteArray and
    // afterStartUp compares it with qstrcmp.
    const char *property;
    // The exact expected value. An empty QString stands for a property that setupUi leaves empty.
    QString value;
    // onlyFormTextsAreTranslated expects one look-up under the Updater context for each row with
    // this set, counting duplicates. A sheet shared by four buttons therefore has to be requested
    // four times.
    bool translated;
};

// Shared by both status lines. Each line still has its own row, so both are checked.
const QString statusLineSheet = QStringLiteral("background:transparent;color:#fff1ce;font:11px Tahoma;");
// Given to four buttons: btnStartStop, btnBatAuto, btnOpenConfigDlg and btnOpenAutoPK.
const QString menuButtonSheet = QStringLiteral(
        "QPushButton{background:transparent;border:0;color:#fff1c0;font:bold 17px \"Times New Roman\";} "
        "QPushButton:hover{color:white;background:rgba(255,226,130,35);border-radius:12px;} "
        "QPushButton:pressed{padding-top:3px;}");
// Given to the two title-bar buttons, btnExit and btnHide.
const QString windowButtonSheet = QStringLiteral(
        "QPushButton{background:#19383f;color:#eed5a2;border:1px solid #8f7950;font:bold 12px Tahoma;} "
        "QPushButton:hover{background:#2b535a;} QPushButton:pressed{background:#10282e;} "
        "QPushButton:disabled{color:#738987;}");
// Given to both download bars. It names no font, which currentBarFontUnderItsSheet relies on, and
// the transparent text colour keeps the %p% format from showing.
const QString progressBarSheet = QStringLiteral(
        "QProgressBar{background:transparent;border:0;color:transparent;} "
        "QProgressBar::chunk{background:#a6ed4e;border-radius:3px;}");
// Given to both resolution radio buttons.
const QString resolutionRadioSheet = QStringLiteral(
        "QRadioButton{background:transparent;color:#fff1bd;font:bold 11px Tahoma;spacing:8px;} "
        "QRadioButton::indicator{width:14px;height:14px;border:2px solid #dabd70;border-radius:8px;background:#143b2d;} "
        "QRadioButton::indicator:checked{background:#9dea58;}");
// Given to the two caption push buttons, lblCurrentProcess and lblTotalProcess.
const QString progressCaptionSheet = QStringLiteral(
        "QPushButton{color:#dfc78f;border:0;background:transparent;text-align:left;font:12px Tahoma;}");

// One row per property that texts checks. texts_data tags each row with its widget and property,
// so each widget–property pair appears only once to keep the tags distinct.
QVector<FormText> formTexts()
{
    // Both names point at string literals, so the rows that copy these pointers stay valid after
    // the function returns.
    const char *text = "text";
    const char *sheet = "styleSheet";
    // The second row checks that the form gives the window itself no style sheet.
    return {
        {QString(), "windowTitle", QStringLiteral("Kestrelune"), true},
        {QString(), sheet, QString(), false},
        {QStringLiteral("centralWidget"), sheet,
         QStringLiteral("QWidget#centralWidget{background:transparent;border:0;} QLabel{color:#dfd7bf;}"), true},
        {QStringLiteral("lblUpdateMsg2"), sheet, statusLineSheet, true},
        {QStringLiteral("lblUpdateMsg2"), text, QStringLiteral("..."), true},
        {QStringLiteral("releaseNotes"), sheet, QString(), false},
        {QStringLiteral("streamedMessages"), sheet, QString(), false},
        {QStringLiteral("btnStartGame"), sheet,
         QStringLiteral("QPushButton{background:transparent;border:0;color:#623607;font:bold 26px \"Times New Roman\";} "
                        "QPushButton:hover{color:white;background:rgba(255,226,130,35);border-radius:12px;} "
                        "QPushButton:pressed{padding-top:3px;}"),
         true},
        {QStringLiteral("btnStartGame"), text, QStringLiteral("Bắt Đầu"), true},
        {QStringLiteral("lblUpdateMsg1"), sheet, statusLineSheet, true},
        {QStringLiteral("lblUpdateMsg1"), text, QString(), false},
        {QStringLiteral("btnStartStop"), sheet, menuButtonSheet, true},
        {QStringLiteral("btnStartStop"), text, QStringLiteral("Chạy Lại"), true},
        {QStringLiteral("btnExit"), sheet, windowButtonSheet, true},
        {QStringLiteral("btnExit"), text, QStringLiteral("×"), true},
        {QStringLiteral("webView"), sheet, QStringLiteral("QWebView{background:#171b1b;border:1px solid #8d7347;}"), true},
        {QStringLiteral("btnHide"), sheet, windowButtonSheet, true},
        {QStringLiteral("btnHide"), text, QStringLiteral("−"), true},
        {QStringLiteral("btnBatAuto"), sheet, menuButtonSheet, true},
        {QStringLiteral("btnBatAuto"), text, QStringLiteral("Auto Train"), true},
        {QStringLiteral("downloadProgress_Total"), sheet, progressBarSheet, true},
        {QStringLiteral("downloadProgress_Total"), "format", QStringLiteral("%p%"), true},
        {QStringLiteral("downloadProgress_Current"), sheet, progressBarSheet, true},
        {QStringLiteral("downloadProgress_Current"), "format", QStringLiteral("%p%"), true},
        {QStringLiteral("rbtnResolution1024"), sheet, resolutionRadioSheet, true},
        {QStringLiteral("rbtnResolution1024"), text, QStringLiteral("CỬA SỔ GAME LỚN"), true},
        {QStringLiteral("rbtnResolution800"), sheet, resolutionRadioSheet, true},
        {QStringLiteral("rbtnResolution800"), text, QStringLiteral("CỬA SỔ GAME NHỎ"), true},
        {QStringLiteral("btnOpenConfigDlg"), sheet, menuButtonSheet, true},
        {QStringLiteral("btnOpenConfigDlg"), text, QStringLiteral("Cấu Hình"), true},
        {QStringLiteral("toolButton_fan_1"), sheet, QString(), false},
        {QStringLiteral("toolButton_fan_1"), text, QString(), false},
        {QStringLiteral("lblCurrentProcess"), sheet, progressCaptionSheet, true},
        {QStringLiteral("lblCurrentProcess"), text, QStringLiteral("Hiện tại"), true},
        {QStringLiteral("lblTotalProcess"), sheet, progressCaptionSheet, true},
        {QStringLiteral("lblTotalProcess"), text, QStringLiteral("Toàn bộ"), true},
        {QStringLiteral("label"), sheet, QStringLiteral("QLabel\n{\n\tmargin:0;\n\tborder :0;\n border-radius: 10px;\n}"), false},
        {QStringLiteral("label"), text, QString(), false},
        {QStringLiteral("btnOpenAutoPK"), sheet, menuButtonSheet, true},
        {QStringLiteral("btnOpenAutoPK"), text, QStringLiteral("Auto PK"), true},
        {QStringLiteral("tia2"), sheet,
         QStringLiteral("QLabel { \nbackground: url(:/data/Res/UI_MARROWGATE_NET/tia2.png);\n"
                        "background-repeat: no-repeat;\ncolor: #f4cf8f;\n }"),
         false},
        {QStringLiteral("tia2"), text, QString(), false},
        {QStringLiteral("since"), sheet, QStringLiteral("image:url(:/data/Res/UI_MARROWGATE_NET/banquyen.png)"), false},
        {QStringLiteral("since"), text, QString(), false},
        {QStringLiteral("tia1"), sheet,
         QStringLiteral("QLabel { \nbackground: url(:/data/Res/UI_MARROWGATE_NET/tia1.png);\n"
                        "background-repeat: no-repeat;\ncolor: #f4cf8f;\n }"),
         false},
        {QStringLiteral("tia1"), text, QString(), false},
        {QStringLiteral("since_2"), sheet, QStringLiteral("image:url(:/data/Res/UI_MARROWGATE_NET/since.png)"), false},
        {QStringLiteral("since_2"), text, QString(), false},
        {QStringLiteral("label_2"), sheet, QStringLiteral("QLabel{color:#8fa19b;font:10px Tahoma;background:transparent;}"), true},
        {QStringLiteral("label_2"), text, QString(), false},
        {QStringLiteral("voxBanner"), text, QString(), false},
        {QStringLiteral("voxBanner"), sheet, QStringLiteral("background:transparent;border:0;"), true},
        {QStringLiteral("voxSeal"), text, QStringLiteral("ORVENTA"), true},
        {QStringLiteral("voxSeal"), sheet, QStringLiteral("color:#d6ba78;background:transparent;font:bold 10px Tahoma;"), true},
        {QStringLiteral("voxTitle"), text, QStringLiteral("VALDRISEN"), true},
        {QStringLiteral("voxTitle"), sheet,
         QStringLiteral("color:#e6bd68;background:transparent;font:bold 28px \"Times New Roman\";"), true},
        {QStringLiteral("voxSubtitle"), text, QString(), false},
        {QStringLiteral("voxSubtitle"), sheet,
         QStringLiteral("color:#6e3427;font:bold 44px \"Times New Roman\";background:transparent;"), true},
        {QStringLiteral("voxTagline"), text, QString(), false},
        {QStringLiteral("voxTagline"), sheet, QStringLiteral("color:#405b5b;font:11px Tahoma;background:transparent;"), true},
        {QStringLiteral("voxNewsHeading"), text, QStringLiteral("TIN TỨC"), true},
        {QStringLiteral("voxNewsHeading"), sheet,
         QStringLiteral("color:#ffe8ac;background:transparent;font:bold 17px \"Times New Roman\";"), true},
        {QStringLiteral("voxUpdateHeading"), text, QString(), false},
        {QStringLiteral("voxUpdateHeading"), sheet,
         QStringLiteral("QLabel{color:#d8b574;font:bold 17px \"Times New Roman\";background:transparent;}"), true},
    };
}

// Writes down every request that reaches the translator. It answers none of them, so the
// source texts still show, or, when blanking, answers each with an empty text: then the
// form's translated style sheets are empty and what setupUi set itself shows through.
class RecordingTranslator : public QTranslator
{
public:
    // One translate call as the translator received it.
    struct Request
    {
        QString context;
        QString source;
        // Records only whether a disambiguation pointer was passed, not its text. The form's
        // look-ups are expected to pass none.
        bool disambiguated;
        // Plural count as passed by the caller. The form's look-ups are expected to pass -1.
        int n;
    };
    // QCoreApplication::translate treats a null result as "no translation" and falls back to the
    // source text. An empty, non-null QString counts as a translation, so blanking replaces every
    // translated text with nothing.
    explicit RecordingTranslator(bool blanking = false) : answer(blanking ? QLatin1String("") : QString()) {}
    // Mutable because QTranslator::translate is const yet has to append. Tests read and clear the
    // list directly.
    mutable QVector<Request> requests;

    // Reports that it holds translations, so nothing that checks isEmpty passes over it as an
    // empty catalogue.
    bool isEmpty() const override { return false; }
    // Called for each look-up while installed. Context and source arrive as UTF-8 C strings.
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        requests.append({QString::fromUtf8(context), QString::fromUtf8(sourceText), disambiguation != nullptr, n});
        return answer;
    }

private:
    // Fixed at construction: either null or empty, as described for the constructor.
    const QString answer;
};

// The window with only the form built on it, as setupUi leaves it.
struct Form
{
    // Declared before ui, so it is destroyed after it. Destroying the window deletes the widgets
    // setupUi parented to it, while ui only holds pointers to them.
    DemoWindow window;
    Ui_Updater ui;

    // Builds the form under whatever translators are installed at that moment.
    Form() { ui.setupUi(&window); }
    // Installs the translator only around setupUi, so it sees exactly the form's look-ups and is
    // gone before the test goes on. The caller keeps ownership.
    explicit Form(QTranslator *translator)
    {
        QCoreApplication::installTranslator(translator);
        ui.setupUi(&window);
        QCoreApplication::removeTranslator(translator);
    }

    // Looks a widget up by object name among the record's members only. An empty name gives the
    // window, matching FormText, and an unknown name gives nullptr.
    QWidget *widget(const QString &name) const
    {
        // The const_cast is needed because the method is const but hands back a modifiable widget.
        if (name.isEmpty())
            return const_cast<DemoWindow *>(&window);
        // Linear scan in declaration order, so the first member with that name wins.
        for (const Member &member : formMembers(ui)) {
            if (member.widget->objectName() == name)
                return member.widget;
        }
        return nullptr;
    }
};

// Direct children only, in the order children() holds them. Because raise() moves a widget to the
// end of that list, the order is the stacking order, lowest first.
QStringList childNames(const QObject *parent)
{
    QStringList names;
    for (const QObject *child : parent->children())
        names << child->objectName();
    return names;
}

} // namespace

class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void recordInDeclarationOrder();
    void widgets_data();
    void widgets();
    void stackingOrder();
    void windowProperties();
    void presetWindowNameStays();
    void fonts_data();
    void fonts();
    void currentBarFontUnderItsSheet();
    void palettes();
    void controlSettings();
    void texts_data();
    void texts();
    void textLengths_data();
    void textLengths();
    void onlyFormTextsAreTranslated();
    void afterStartUp();
};

// Checks that formMembers has 33 entries, that the record holds exactly those pointers, and that
// their offsets strictly rise.
void TestForm::recordInDeclarationOrder()
{
    Form form;
    const QVector<Member> members = formMembers(form.ui);
    QCOMPARE(members.size(), 33);
    // With 8-byte pointers this is 264 bytes. Any further member changes the size and fails here,
    // which keeps formMembers complete.
    QCOMPARE(sizeof(Ui_Updater), 33 * sizeof(QWidget *)); // the record holds nothing else
    // Compares each adjacent pair. A failure names the later widget of the first pair found out of
    // order.
    for (int i = 1; i < members.size(); ++i)
        QVERIFY2(members[i - 1].offset < members[i].offset, qPrintable(members[i].widget->objectName()));
}

// One row per record member. The index column ties each row to its formMembers entry, so the rows
// keep declaration order.
void TestForm::widgets_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("hidden");

    // The 1-by-1 rectangle at the origin that the form gives to widgets it keeps out of sight or
    // shrinks away.
    const QRect dot(0, 0, 1, 1);
    struct Row
    {
        const char *name;
        const char *className;
        QRect geometry;
        bool hidden;
    };
    const Row rows[] = {
        {"centralWidget", "QWidget", QRect(0, 0, 960, 640), false},
        {"lblUpdateMsg2", "QLabel", QRect(164, 474, 430, 17), false},
        {"releaseNotes", "QTextBrowser", dot, true},
        {"streamedMessages", "QTextBrowser", dot, true},
        {"btnStartGame", "QPushButton", QRect(385, 525, 195, 60), false},
        {"lblUpdateMsg1", "QLabel", QRect(164, 445, 430, 17), false},
        {"btnStartStop", "QPushButton", QRect(750, 533, 115, 45), false},
        {"btnExit", "QPushButton", QRect(894, 22, 28, 28), false},
        {"webView", "QWebView", QRect(100, 200, 325, 213), false},
        {"btnHide", "QPushButton", QRect(860, 22, 28, 28), false},
        {"btnBatAuto", "QPushButton", QRect(235, 533, 115, 45), false},
        {"downloadProgress_Total", "QProgressBar", QRect(168, 493, 430, 7), false},
        {"downloadProgress_Current", "QProgressBar", QRect(168, 465, 430, 7), false},
        {"rbtnResolution1024", "QRadioButton", QRect(646, 450, 205, 24), false},
        {"rbtnResolution800", "QRadioButton", QRect(646, 477, 205, 24), false},
        {"btnOpenConfigDlg", "QPushButton", QRect(610, 533, 115, 45), false},
        {"toolButton_fan_1", "QLabel", dot, true},
        {"lblCurrentProcess", "QPushButton", QRect(72, 514, 62, 16), true},
        {"lblTotalProcess", "QPushButton", QRect(190, 490, 52, 12), true},
        {"label", "QLabel", dot, true},
        {"btnOpenAutoPK", "QPushButton", QRect(85, 533, 125, 45), false},
        {"tia2", "QLabel", dot, true},
        {"since", "QLabel", dot, true},
        {"tia1", "QLabel", dot, true},
        {"since_2", "QLabel", dot, true},
        {"label_2", "QLabel", QRect(70, 603, 310, 16), true},
        {"voxBanner", "QLabel", dot, false},
        {"voxSeal", "QLabel", QRect(510, 130, 325, 18), true},
        {"voxTitle", "QLabel", QRect(510, 150, 325, 36), true},
        {"voxSubtitle", "QLabel", dot, false},
        {"voxTagline", "QLabel", dot, false},
        {"voxNewsHeading", "QLabel", QRect(205, 150, 160, 23), false},
        {"voxUpdateHeading", "QLabel", dot, false},
    };
    // Counts rows so each row's index equals its position: 0 for centralWidget, 32 for
    // voxUpdateHeading.
    int index = 0;
    for (const Row &row : rows) {
        QTest::newRow(row.name) << index << QString::fromLatin1(row.name) << QString::fromLatin1(row.className)
                                << row.geometry << row.hidden;
        ++index;
    }
}

// Shows the window first so that isVisible means something. Before a window is shown, isVisible is
// false for every widget, while isHidden reflects only explicit hiding.
void TestForm::widgets()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(bool, hidden);

    Form form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));

    // Fetched by position rather than name, so a reordered record shows up as a name mismatch on
    // the next check.
    QWidget *widget = formMembers(form.ui).at(index).widget;
    QVERIFY(widget);
    QCOMPARE(widget->objectName(), name);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    // The central widget hangs on the window; every other member must be a direct child of the
    // central widget.
    QCOMPARE(widget->parentWidget(), index == 0 ? static_cast<QWidget *>(&form.window) : form.ui.centralWidget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->isVisible(), !hidden);
    QCOMPARE(widget->isHidden(), hidden);
}

void TestForm::stackingOrder()
{
    Form form;
    // The form's own raise calls alone must leave the children in exactly raiseSequence order,
    // with nothing else among them.
    QCOMPARE(childNames(form.ui.centralWidget), raiseSequence);

    // The backdrop goes beneath all of them.
    DemoWindow window;
    Ui_Updater ui;
    // Start-up builds the same form on a fresh window, then adds to it.
    assembleLauncher(&window, &ui);
    const QList<QObject *> children = ui.centralWidget->children();
    QVERIFY(!children.isEmpty());
    QCOMPARE(children.first()->objectName(), QStringLiteral("vessarAnimatedFrame"));
    // mid(1) drops that first child. The remaining children must match the form's order exactly,
    // so start-up inserts nothing between them or above them.
    QCOMPARE(childNames(ui.centralWidget).mid(1), raiseSequence);
}

void TestForm::windowProperties()
{
    Form form;
    DemoWindow &window = form.window;
    QCOMPARE(window.objectName(), QStringLiteral("Updater"));
    QCOMPARE(window.windowModality(), Qt::ApplicationModal);
    QCOMPARE(window.size(), QSize(960, 640));
    // 6 points set on the window itself, as WA_SetFont confirms. This is the size that widgets
    // without a size of their own inherit in fonts.
    QCOMPARE(window.font().pointSizeF(), 6.0);
    QVERIFY(window.testAttribute(Qt::WA_SetFont));
    QVERIFY(window.hasMouseTracking());
    QCOMPARE(window.contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(window.isAnimated());
    QCOMPARE(window.centralWidget(), form.ui.centralWidget);
    QCOMPARE(window.windowTitle(), QStringLiteral("Kestrelune"));

    // The form's own icon; until the art carries it, the icon stays null.
    const QString iconPath = QStringLiteral(":/data/Res/Icon.png");
    // The icon is null exactly when the resource is missing, so this holds whether or not the
    // image is present.
    QCOMPARE(window.windowIcon().isNull(), !QFile::exists(iconPath));
    if (QFile::exists(iconPath))
        QCOMPARE(window.windowIcon().availableSizes(), QList<QSize>{QImage(iconPath).size()});

    // The casts give the braced list a single element type. All three widgets must be fixed in
    // both directions with zero stretch.
    for (QWidget *widget : {form.ui.centralWidget, static_cast<QWidget *>(form.ui.releaseNotes),
                            static_cast<QWidget *>(form.ui.streamedMessages)}) {
        QCOMPARE(widget->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(widget->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(widget->sizePolicy().horizontalStretch(), 0);
        QCOMPARE(widget->sizePolicy().verticalStretch(), 0);
    }
}

// setupUi must not overwrite a name the window already has. Only an unnamed window is called
// Updater.
void TestForm::presetWindowNameStays()
{
    DemoWindow window;
    window.setObjectName(QStringLiteral("launcher"));
    Ui_Updater ui;
    ui.setupUi(&window);
    QCOMPARE(window.objectName(), QStringLiteral("launcher"));
}

void TestForm::fonts_data()
{
    QTest::addColumn<QString>("name");
    // ownSize and ownWeight tell whether the widget sets that attribute itself instead of
    // inheriting it from the window.
    QTest::addColumn<QString>("family"); // empty: the family is not the widget's own
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<bool>("ownSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("ownWeight");

    // The current-file bar sets family, size 8 and weight 9 all by itself. The total bar on the
    // next row sets nothing and takes the window's 6 points and normal weight.
    QTest::newRow("current-file bar") << "downloadProgress_Current" << "MS Shell Dlg 2" << 8.0 << true << 9 << true;
    QTest::newRow("total bar") << "downloadProgress_Total" << QString() << 6.0 << false << int(QFont::Normal) << false;
    QTest::newRow("status line 1") << "lblUpdateMsg1" << QString() << 8.0 << true << int(QFont::Bold) << true;
    QTest::newRow("status line 2") << "lblUpdateMsg2" << QString() << 8.0 << true << int(QFont::Bold) << true;
    QTest::newRow("release notes") << "releaseNotes" << QString() << 10.0 << true << int(QFont::Normal) << false;
    QTest::newRow("streamed messages") << "streamedMessages" << QString() << 10.0 << true << int(QFont::Normal) << false;
    QTest::newRow("start") << "btnStartGame" << QString() << 12.0 << true << int(QFont::Bold) << true;
    QTest::newRow("restart") << "btnStartStop" << QString() << 6.0 << false << int(QFont::Bold) << true;
    QTest::newRow("close") << "btnExit" << QString() << 6.0 << false << int(QFont::Bold) << true;
    QTest::newRow("minimise") << "btnHide" << QString() << 6.0 << false << int(QFont::Bold) << true;
    QTest::newRow("settings") << "btnOpenConfigDlg" << QString() << 6.0 << false << int(QFont::Normal) << true;
    QTest::newRow("auto pk") << "btnOpenAutoPK" << QString() << 6.0 << false << int(QFont::Normal) << true;
    QTest::newRow("auto train") << "btnBatAuto" << QString() << 6.0 << false << int(QFont::Normal) << false;
}

void TestForm::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(double, pointSize);
    QFETCH(bool, ownSize);
    QFETCH(int, weight);
    QFETCH(bool, ownWeight);

    // The fonts that setupUi gives, without the style sheets' fonts laid over them.
    RecordingTranslator blanking(true);
    // Blanking empties every translated sheet. The fonts read here are therefore the ones setupUi
    // set directly.
    Form form(&blanking);
    const QFont font = form.widget(name)->font();
    QCOMPARE(font.pointSizeF(), pointSize);
    QCOMPARE(font.weight(), weight);
    if (!family.isEmpty())
        QCOMPARE(font.family(), family);
    // No widget in the table is italic, whatever else it sets.
    QVERIFY(!font.italic());

    // What is the widget's own and what comes from the window shows when the window's
    // font changes: only the inherited attributes follow.
    QFont probe;
    // The family need not be installed, since QFont::family returns the name that was set.
    probe.setFamily(QStringLiteral("Probe Sans"));
    probe.setPointSize(14);
    probe.setWeight(QFont::Black);
    // Setting the window's font propagates only the attributes a child has not set itself.
    form.window.setFont(probe);
    const QFont after = form.widget(name)->font();
    // For the total bar the values become 14.0, Black and Probe Sans. The current-file bar keeps
    // 8.0, weight 9 and its own family.
    QCOMPARE(after.pointSizeF(), ownSize ? pointSize : 14.0);
    QCOMPARE(after.weight(), ownWeight ? weight : int(QFont::Black));
    QCOMPARE(after.family(), family.isEmpty() ? QStringLiteral("Probe Sans") : family);
}

void TestForm::currentBarFontUnderItsSheet()
{
    // The bars' sheet names no font, so the current-file bar keeps the form's font as it is.
    Form form;
    // Showing polishes the widgets, which applies their style sheets before the font is read.
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    const QFont font = form.ui.downloadProgress_Current->font();
    QCOMPARE(font.family(), QStringLiteral("MS Shell Dlg 2"));
    QCOMPARE(font.pointSizeF(), 8.0);
    QCOMPARE(font.weight(), 9);
    QVERIFY(!font.italic());
}

void TestForm::palettes()
{
    // The palettes that setupUi gives, without the style sheets' colours laid over them.
    RecordingTranslator blanking(true);
    // Blanked as in fonts, so these are the palettes setupUi sets, read before any sheet colour
    // applies.
    Form form(&blanking);
    const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

    // Both status lines use this gold for all three text roles, in the Active, Inactive and
    // Disabled groups alike, with solid brushes.
    const QColor gold(244, 207, 143);
    for (QWidget *line : {form.ui.lblUpdateMsg1, form.ui.lblUpdateMsg2}) {
        for (QPalette::ColorGroup group : groups) {
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
                QCOMPARE(line->palette().color(group, role), gold);
                QCOMPARE(line->palette().brush(group, role).style(), Qt::SolidPattern);
            }
        }
    }

    // In the browsers only the Disabled group turns WindowText, Text and ButtonText grey.
    // BrightText stays light in all three groups.
    const QColor light(202, 202, 202);
    const QColor button(200, 200, 200);
    const QColor grey(120, 120, 120);
    for (QWidget *browser : {form.ui.releaseNotes, form.ui.streamedMessages}) {
        const QPalette palette = browser->palette();
        for (QPalette::ColorGroup group : groups) {
            const bool disabled = group == QPalette::Disabled;
            QCOMPARE(palette.color(group, QPalette::WindowText), disabled ? grey : light);
            QCOMPARE(palette.color(group, QPalette::Text), disabled ? grey : light);
            QCOMPARE(palette.color(group, QPalette::BrightText), light);
            QCOMPARE(palette.color(group, QPalette::ButtonText), disabled ? grey : button);
            // A NoBrush base means the browsers paint no background of their own. The base colour
            // still reads black.
            QCOMPARE(palette.brush(group, QPalette::Base).style(), Qt::NoBrush);
            QCOMPARE(palette.color(group, QPalette::Base), QColor(Qt::black));
        }
    }
}

void TestForm::controlSettings()
{
    Form form;
    const Ui_Updater &ui = form.ui;

    // Both bars start at 0. The total bar is aligned top-left, while the current-file bar is left
    // and vertically centred.
    QCOMPARE(ui.downloadProgress_Total->value(), 0);
    QCOMPARE(ui.downloadProgress_Total->focusPolicy(), Qt::NoFocus);
    QCOMPARE(ui.downloadProgress_Total->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QVERIFY(ui.downloadProgress_Total->isTextVisible());
    QCOMPARE(ui.downloadProgress_Total->orientation(), Qt::Horizontal);
    QVERIFY(!ui.downloadProgress_Total->invertedAppearance());
    QCOMPARE(ui.downloadProgress_Total->textDirection(), QProgressBar::TopToBottom);

    QCOMPARE(ui.downloadProgress_Current->value(), 0);
    QCOMPARE(ui.downloadProgress_Current->focusPolicy(), Qt::NoFocus);
    QCOMPARE(ui.downloadProgress_Current->layoutDirection(), Qt::LeftToRight);
    QVERIFY(!ui.downloadProgress_Current->autoFillBackground());
    QCOMPARE(ui.downloadProgress_Current->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QVERIFY(ui.downloadProgress_Current->isTextVisible());
    QCOMPARE(ui.downloadProgress_Current->orientation(), Qt::Horizontal);
    QVERIFY(!ui.downloadProgress_Current->invertedAppearance());

    // Both browsers have no frame and neither scroll bar, ever.
    for (QTextBrowser *browser : {ui.releaseNotes, ui.streamedMessages}) {
        QCOMPARE(browser->frameShape(), QFrame::NoFrame);
        QCOMPARE(browser->lineWidth(), 0);
        QCOMPARE(browser->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(browser->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    // The seven push buttons point with a hand; the captions and radio buttons keep the arrow.
    for (QWidget *button : {ui.btnStartGame, ui.btnStartStop, ui.btnExit, ui.btnHide, ui.btnBatAuto,
                            ui.btnOpenConfigDlg, ui.btnOpenAutoPK}) {
        // WA_SetCursor shows the cursor is set on the button itself rather than inherited from the
        // window.
        QVERIFY2(button->testAttribute(Qt::WA_SetCursor), qPrintable(button->objectName()));
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(button->isEnabled());
    }
    // The type is spelled out because the list mixes push buttons and radio buttons, which a
    // braced list cannot deduce into one type.
    for (QWidget *button : std::initializer_list<QWidget *>{ui.lblCurrentProcess, ui.lblTotalProcess,
                                                            ui.rbtnResolution1024, ui.rbtnResolution800})
        QVERIFY2(!button->testAttribute(Qt::WA_SetCursor), qPrintable(button->objectName()));

    // The form checks the large-window option. afterStartUp expects start-up to have switched to
    // the small one.
    QVERIFY(ui.rbtnResolution1024->isChecked());
    QVERIFY(!ui.rbtnResolution800->isChecked());
    QVERIFY(ui.label_2->hasScaledContents());
    QCOMPARE(ui.voxNewsHeading->alignment(), Qt::AlignCenter);
    // The web view starts on about:blank, with no page loaded by the form.
    QCOMPARE(ui.webView->url(), QUrl(QStringLiteral("about:blank")));
}

void TestForm::texts_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("value");

    for (const FormText &text : formTexts()) {
        // Row tags read like "window windowTitle" or "btnExit text".
        const QString tag = (text.widget.isEmpty() ? QStringLiteral("window") : text.widget) + QLatin1Char(' ')
                + QLatin1String(text.property);
        QTest::newRow(qPrintable(tag)) << text.widget << QByteArray(text.property) << text.value;
    }
}

void TestForm::texts()
{
    QFETCH(QString, widget);
    QFETCH(QByteArray, property);
    QFETCH(QString, value);

    // With no translator installed, the translated properties come out as the source texts
    // themselves.
    Form form;
    // Every property under test is read through QVariant::toString, so format, text, windowTitle
    // and styleSheet compare as plain strings.
    const QString shown = form.widget(widget)->property(property.constData()).toString();
    QCOMPARE(shown, value);
    // The stored text must already be in Normalization Form C, with precomposed letters rather
    // than a base letter followed by combining marks.
    QCOMPARE(shown.normalized(QString::NormalizationForm_C), shown);
}

void TestForm::textLengths_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("length");

    // Counted in UTF-16 code units: a text decoded as Latin-1 would be longer.
    QTest::newRow("Cấu Hình") << "btnOpenConfigDlg" << 8;
    // Each data tag is the expected text itself. Bắt Đầu is 7 UTF-16 units; its 12 UTF-8 bytes
    // read as Latin-1 would give 12 characters.
    QTest::newRow("Bắt Đầu") << "btnStartGame" << 7;
    QTest::newRow("Chạy Lại") << "btnStartStop" << 8;
    QTest::newRow("CỬA SỔ GAME LỚN") << "rbtnResolution1024" << 15;
    QTest::newRow("CỬA SỔ GAME NHỎ") << "rbtnResolution800" << 15;
    QTest::newRow("Hiện tại") << "lblCurrentProcess" << 8;
    QTest::newRow("Toàn bộ") << "lblTotalProcess" << 7;
    QTest::newRow("TIN TỨC") << "voxNewsHeading" << 7;
    // The sign U+00D7 is one UTF-16 unit but two UTF-8 bytes.
    QTest::newRow("×") << "btnExit" << 1;
    // The minus sign U+2212 is one UTF-16 unit but three UTF-8 bytes.
    QTest::newRow("−") << "btnHide" << 1;
    QTest::newRow("...") << "lblUpdateMsg2" << 3;
}

void TestForm::textLengths()
{
    QFETCH(QString, widget);
    QFETCH(int, length);

    Form form;
    const QString text = form.widget(widget)->property("text").toString();
    QCOMPARE(text.size(), length);
    // The data tag is decoded from UTF-8, so the row's name and the widget's text have to agree
    // exactly.
    QCOMPARE(text, QString::fromUtf8(QTest::currentDataTag()));
}

void TestForm::onlyFormTextsAreTranslated()
{
    RecordingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    translator.requests.clear(); // Qt's own look-ups on installing it
    // The window lives only inside the block, so it is built and destroyed while the translator is
    // still installed. Any look-ups made during teardown are recorded too.
    Ui_Updater ui;
    {
        DemoWindow window;
        ui.setupUi(&window);
    }
    QCoreApplication::removeTranslator(&translator);

    QStringList expected;
    // One expected entry per translated row, duplicates included. Shared sheets must be looked up
    // once per widget.
    for (const FormText &text : formTexts()) {
        if (text.translated)
            expected << text.value;
    }
    QStringList requested;
    for (const RecordingTranslator::Request &request : translator.requests) {
        // Qt looks up texts of its own too (the icon reader's messages); none of the form's.
        if (request.context != QLatin1String("Updater")) {
            QVERIFY2(!expected.contains(request.source), qPrintable(request.source));
            continue;
        }
        QVERIFY(!request.disambiguated);
        // -1 is the plural count that translate takes when none is given.
        QCOMPARE(request.n, -1);
        requested << request.source;
    }
    // Only the multiset of texts matters, not the order, so both lists are sorted before
    // comparing.
    expected.sort();
    requested.sort();
    QCOMPARE(requested, expected);
}

// Runs the whole start-up, then checks what it left of the form.
void TestForm::afterStartUp()
{
    DemoWindow window;
    Ui_Updater ui;
    assembleLauncher(&window, &ui);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.size(), QSize(960, 640));
    // Start-up leaves the small-window option checked instead of the form's large one.
    QVERIFY(ui.rbtnResolution800->isChecked());
    QVERIFY(!ui.rbtnResolution1024->isChecked());
    QCOMPARE(ui.voxNewsHeading->alignment(), Qt::AlignCenter);

    // Every button shows the sheet the form gave it, whatever start-up did in between.
    QHash<QString, QString> formSheets;
    // Keyed by widget name, with the window's sheet under an empty key. Each widget has one sheet
    // row, so no entry is overwritten.
    for (const FormText &text : formTexts()) {
        if (qstrcmp(text.property, "styleSheet") == 0)
            formSheets.insert(text.widget, text.value);
    }
    // findChildren searches recursively. The 11 are the seven push buttons, the two caption push
    // buttons and the two radio buttons, so any button that start-up adds raises the count.
    const QList<QAbstractButton *> buttons = window.findChildren<QAbstractButton *>();
    QCOMPARE(buttons.size(), 11);
    for (QAbstractButton *button : buttons) {
        QVERIFY2(formSheets.contains(button->objectName()), qPrintable(button->objectName()));
        // The exact form sheet must be in place, so a sheet that start-up replaced and then
        // restored still passes.
        QCOMPARE(button->styleSheet(), formSheets.value(button->objectName()));
    }
}

// Creates the application object the widgets need and runs the private slots in declaration order,
// each data function before its test.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
