#include <QtTest>
class Placeholder : public QObject { Q_OBJECT private slots: void nothing() { QVERIFY(true); } };
QTEST_MAIN(Placeholder)
#include "tst_dragfilter.moc"
