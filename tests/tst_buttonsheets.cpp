// Which look each button ends with once start-up has wired the form: its own sheet where
// the form gave it one, else the generic demo sheet.
#include "app/startup.h"
#include "ui_updater.h"
#include "window/demowindow.h"

#include <QtTest>
#include <QtWidgets>

namespace {

// Not the launcher's own accent, so that the sheets show which colour came from the caller.
const QString accent = QStringLiteral("#3f9fc7");

const QString startGoldSheet = QStringLiteral(
        "QPushButton{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f5d88e,stop:.48 #d7a74f,stop:1 #9e6c25);"
        "color:#24180d;border:1px solid #f1d393;font:bold 16px Tahoma;padding:2px;} "
        "QPushButton:hover{background:#ffe6a3;border:2px solid #fff0c0;} "
        "QPushButton:pressed{background:#aa7432;padding-top:5px;} "
        "QPushButton:disabled{background:#635641;color:#a69a80;}");

const QString demoButtonSheet = QStringLiteral(
        "QPushButton{background:#182323;color:#f4dfb3;border:1px solid #9e8252;font:bold 11px Tahoma;} "
        "QPushButton:hover{background:#465044;border:1px solid #3f9fc7;color:white;} "
        "QPushButton:pressed{background:#0b1417;padding-top:3px;}");

const QString demoRadioSheet = QStringLiteral(
        "QRadioButton{color:#e0d4b8;background:transparent;font:10px Tahoma;spacing:5px;} "
        "QRadioButton::indicator{width:11px;height:11px;border:1px solid #a88b52;border-radius:6px;background:#142020;} "
        "QRadioButton::indicator:checked{background:#3f9fc7;} "
        "QRadioButton:hover{color:white;}");

} // namespace

class TestButtonSheets : public QObject
{
    Q_OBJECT

private slots:
    void formSheetsWinWhereTheFormHasThem_data();
    void formSheetsWinWhereTheFormHasThem();
};

void TestButtonSheets::formSheetsWinWhereTheFormHasThem_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("formSheetEmpty");
    // Empty: the button keeps the sheet that its form gave it.
    QTest::addColumn<QString>("expected");

    QTest::newRow("push button without a form sheet") << QStringLiteral("btnBatAuto") << true << demoButtonSheet;
    QTest::newRow("start button without a form sheet") << QStringLiteral("btnStartGame") << true << startGoldSheet;
    QTest::newRow("radio button without a form sheet") << QStringLiteral("rbtnResolution1024") << true
                                                       << demoRadioSheet;
    QTest::newRow("push button with its form sheet") << QStringLiteral("btnBatAuto") << false << QString();
    QTest::newRow("start button with its form sheet") << QStringLiteral("btnStartGame") << false << QString();
    QTest::newRow("radio button with its form sheet") << QStringLiteral("rbtnResolution1024") << false << QString();
}

void TestButtonSheets::formSheetsWinWhereTheFormHasThem()
{
    QFETCH(QString, button);
    QFETCH(bool, formSheetEmpty);
    QFETCH(QString, expected);

    DemoWindow window;
    Ui_Updater ui;
    ui.setupUi(&window);
    auto *target = window.findChild<QAbstractButton *>(button);
    QVERIFY(target);
    // The form of the launcher gives every button a sheet; a row without one empties it.
    QVERIFY(!target->styleSheet().isEmpty());
    if (formSheetEmpty)
        target->setStyleSheet(QString());
    else
        expected = target->styleSheet();

    wireKeepingFormSheets(&window, &ui, accent);

    QCOMPARE(target->styleSheet(), expected);
}

QTEST_MAIN(TestButtonSheets)
#include "tst_buttonsheets.moc"
