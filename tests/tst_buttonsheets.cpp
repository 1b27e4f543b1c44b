// Which look each button ends with once start-up has wired the form: its own sheet where
// the form gave it one, else the generic demo sheet.
#include "app/startup.h"
#include "demosheets.h"
#include "ui_updater.h"
#include "window/demowindow.h"

#include <QtTest>
#include <QtWidgets>

using namespace DemoSheets;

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

    wireKeepingFormSheets(&window, &ui, QStringLiteral("#e6bd68"));

    QCOMPARE(target->styleSheet(), expected);
}

QTEST_MAIN(TestButtonSheets)
#include "tst_buttonsheets.moc"
