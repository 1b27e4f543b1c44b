// The window's application-wide drag filter, fed with mouse events the way Qt delivers
// them: through QApplication::sendEvent, so the filter sees each event before its receiver.
#include "window/demowindow.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWebView>
#include <QtTest>

namespace {

// Counts the mouse events that reach one widget, i.e. that the drag filter let through.
class DeliveryCounter : public QObject
{
public:
    // The counter is parented to the target, so it is deleted along with it. It installs itself as
    // the target's own filter. Application-wide filters run before object filters, so it only sees
    // what the drag filter passed on.
    explicit DeliveryCounter(QWidget *target) : QObject(target) { target->installEventFilter(this); }
    // Counts double clicks as well as presses, so the double-click row can check that its event
    // reached the label.
    int presses = 0;
    int releases = 0;
    int moves = 0;

protected:
    // Always returns false, so counting never changes delivery: the receiver still gets every
    // event the drag filter let through.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            ++presses;
            break;
        case QEvent::MouseButtonRelease:
            ++releases;
            break;
        case QEvent::MouseMove:
            ++moves;
            break;
        default:
            break;
        }
        return false;
    }
};

// The same shape as the launcher: a central widget with labels, bars, buttons and a web view.
struct Fixture
{
    // Declared first, so it is built before the child widgets below and destroyed last. Once it
    // owns the central widget, the other pointers are non-owning.
    DemoWindow window;
    // Created without a parent; the constructor hands it to the window, which then deletes it and
    // every widget below it.
    QWidget *central = new QWidget;
    QLabel *label = new QLabel(QStringLiteral("TIN TỨC"), central);
    QProgressBar *progress = new QProgressBar(central);
    QPushButton *pushButton = new QPushButton(QStringLiteral("Bắt Đầu"), central);
    QRadioButton *radio = new QRadioButton(QStringLiteral("CỬA SỔ GAME NHỎ"), central);
    QWebView *webView = new QWebView(central);
    // A plain child of the web view, so the tests can require a press inside the view's children
    // to be left alone, not only a press on the view itself.
    QWidget *insideWebView = new QWidget(webView);

    Fixture()
    {
        window.setCentralWidget(central);
        window.resize(960, 640);
        label->setGeometry(205, 150, 160, 23);
        progress->setGeometry(168, 465, 430, 7);
        pushButton->setGeometry(385, 525, 195, 60);
        radio->setGeometry(646, 477, 205, 24);
        webView->setGeometry(100, 200, 325, 213);
        insideWebView->setGeometry(10, 10, 50, 50);
        // A fixed window position lets moveKeepsGrabbedPointUnderCursor check the frame's top-left
        // against exact numbers.
        window.move(100, 100);
        window.show();
    }

    // Maps the names in the data tables to fixture widgets. An unknown name gives nullptr, which
    // pressStartsDragOnlyOffControls rejects with QVERIFY.
    QWidget *widget(const QString &name) const
    {
        if (name == QLatin1String("label"))
            return label;
        if (name == QLatin1String("progress"))
            return progress;
        if (name == QLatin1String("central"))
            return central;
        if (name == QLatin1String("pushButton"))
            return pushButton;
        if (name == QLatin1String("radio"))
            return radio;
        if (name == QLatin1String("webView"))
            return webView;
        if (name == QLatin1String("insideWebView"))
            return insideWebView;
        return nullptr;
    }
};

// Builds the event from a global point and delivers it synchronously, so counters and window
// position are settled when it returns. Local and window positions both get the receiver-local
// point. Only the global one is the same whichever widget receives it, which is why moves can be
// sent to any widget.
bool send(QWidget *receiver, QEvent::Type type, const QPoint &globalPos, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    const QPointF local = receiver->mapFromGlobal(globalPos);
    QMouseEvent event(type, local, local, globalPos, button, buttons, Qt::NoModifier);
    return QApplication::sendEvent(receiver, &event);
}

// The held buttons equal the pressed one, as when a single button goes down.
void press(QWidget *receiver, const QPoint &globalPos, Qt::MouseButton button = Qt::LeftButton)
{
    send(receiver, QEvent::MouseButtonPress, globalPos, button, button);
}

// A drag move changes no button but reports the left one held, as Qt does while dragging.
void dragTo(QWidget *receiver, const QPoint &globalPos)
{
    send(receiver, QEvent::MouseMove, globalPos, Qt::NoButton, Qt::LeftButton);
}

} // namespace

class TestDragFilter : public QObject
{
    Q_OBJECT

private slots:
    void pressStartsDragOnlyOffControls_data();
    void pressStartsDragOnlyOffControls();
    void moveKeepsGrabbedPointUnderCursor();
    void releaseOnAnyWidgetEndsDrag_data();
    void releaseOnAnyWidgetEndsDrag();
    void moveWithoutLeftButtonEndsDrag();
    void otherWindowsNeitherStartNorEndDrag();
};

void TestDragFilter::pressStartsDragOnlyOffControls_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("eventType");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("startsDrag");

    // Columns hold plain ints; the test casts them back to QEvent::Type and Qt::MouseButton.
    const int press = QEvent::MouseButtonPress;
    QTest::newRow("left on label") << "label" << press << int(Qt::LeftButton) << true;
    QTest::newRow("left on progress bar") << "progress" << press << int(Qt::LeftButton) << true;
    QTest::newRow("left on bare background") << "central" << press << int(Qt::LeftButton) << true;
    QTest::newRow("left on push button") << "pushButton" << press << int(Qt::LeftButton) << false;
    QTest::newRow("left on radio button") << "radio" << press << int(Qt::LeftButton) << false;
    QTest::newRow("left on web view") << "webView" << press << int(Qt::LeftButton) << false;
    QTest::newRow("left inside web view") << "insideWebView" << press << int(Qt::LeftButton) << false;
    QTest::newRow("right on label") << "label" << press << int(Qt::RightButton) << false;
    QTest::newRow("middle on background") << "central" << press << int(Qt::MiddleButton) << false;
    QTest::newRow("double click on label") << "label" << int(QEvent::MouseButtonDblClick)
                                           << int(Qt::LeftButton) << false;
}

void TestDragFilter::pressStartsDragOnlyOffControls()
{
    QFETCH(QString, target);
    QFETCH(int, eventType);
    QFETCH(int, button);
    QFETCH(bool, startsDrag);

    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QWidget *receiver = f.widget(target);
    QVERIFY(receiver);
    auto *counter = new DeliveryCounter(receiver);

    const QPoint grabbed = receiver->mapToGlobal(QPoint(3, 3));
    // The held buttons equal the pressed one, so a right or middle press is not mistaken for a
    // left one.
    send(receiver, QEvent::Type(eventType), grabbed, Qt::MouseButton(button), Qt::MouseButton(button));
    // A consumed press never reaches the widget under the cursor.
    QCOMPARE(counter->presses, startsDrag ? 0 : 1);

    const QPoint startPos = f.window.pos();
    // The move goes to the label whatever widget was pressed, so the drag must follow the global
    // position rather than the receiver.
    dragTo(f.label, grabbed + QPoint(40, 25));
    // A started drag moves the window by exactly the pointer's offset of (40, 25); otherwise it
    // stays put.
    QCOMPARE(f.window.pos(), startsDrag ? startPos + QPoint(40, 25) : startPos);
}

// Worked numbers: the frame sits at (100, 100) and the press at (500, 300), so the grabbed offset
// is (400, 200). A move to (650, 420) puts the frame at (250, 220); a move to (510, 305) puts it
// at (110, 105).
void TestDragFilter::moveKeepsGrabbedPointUnderCursor()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // move() on a top-level widget places its frame, so the frame's top-left is where the offsets
    // below start.
    QCOMPARE(f.window.frameGeometry().topLeft(), QPoint(100, 100));

    press(f.central, QPoint(500, 300));
    auto *counter = new DeliveryCounter(f.progress);
    dragTo(f.progress, QPoint(650, 420));
    QCOMPARE(f.window.frameGeometry().topLeft(), QPoint(250, 220));
    // Moves that drag the window are consumed and never reach the widget under the cursor.
    QCOMPARE(counter->moves, 0);

    // The offset was taken at the press, so later moves are absolute, not cumulative.
    dragTo(f.label, QPoint(510, 305));
    QCOMPARE(f.window.frameGeometry().topLeft(), QPoint(110, 105));
}

void TestDragFilter::releaseOnAnyWidgetEndsDrag_data()
{
    QTest::addColumn<QString>("releaseTarget");
    QTest::addColumn<int>("releaseButton");

    QTest::newRow("left on the pressed label") << "label" << int(Qt::LeftButton);
    QTest::newRow("left on a push button") << "pushButton" << int(Qt::LeftButton);
    QTest::newRow("right on the background") << "central" << int(Qt::RightButton);
    QTest::newRow("left inside the web view") << "insideWebView" << int(Qt::LeftButton);
}

void TestDragFilter::releaseOnAnyWidgetEndsDrag()
{
    QFETCH(QString, releaseTarget);
    QFETCH(int, releaseButton);

    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QWidget *receiver = f.widget(releaseTarget);
    auto *counter = new DeliveryCounter(receiver);

    press(f.label, QPoint(400, 300));
    // The release carries no held buttons, as after a real release; a right-button release must
    // end a left drag too.
    send(receiver, QEvent::MouseButtonRelease, QPoint(400, 300), Qt::MouseButton(releaseButton), Qt::NoButton);
    // The release itself is passed on to its widget.
    QCOMPARE(counter->releases, 1);

    const QPoint startPos = f.window.pos();
    dragTo(f.label, QPoint(480, 360));
    // The later move still reports the left button held, so only the release can explain why the
    // window stays put.
    QCOMPARE(f.window.pos(), startPos);
}

void TestDragFilter::moveWithoutLeftButtonEndsDrag()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // Without tracking, Qt would not deliver a button-less move to the label at all.
    f.label->setMouseTracking(true);
    auto *counter = new DeliveryCounter(f.label);
    const QPoint startPos = f.window.pos();

    press(f.label, QPoint(400, 300));
    // A move with no button held ends the drag and, unlike a drag move, is passed on to the label.
    send(f.label, QEvent::MouseMove, QPoint(450, 330), Qt::NoButton, Qt::NoButton);
    QCOMPARE(f.window.pos(), startPos);
    QCOMPARE(counter->moves, 1);

    // The left button is reported held again, but without a new press no drag restarts.
    dragTo(f.label, QPoint(480, 360));
    QCOMPARE(f.window.pos(), startPos);
}

void TestDragFilter::otherWindowsNeitherStartNorEndDrag()
{
    Fixture f;
    // The dialog is a child of the window but a separate top-level one: presses on it must not
    // drag either window.
    QDialog dialog(&f.window);
    auto *dialogLabel = new QLabel(QStringLiteral("THIẾT LẬP TRÌNH DIỄN"), &dialog);
    dialog.resize(300, 200);
    dialog.move(600, 600);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *counter = new DeliveryCounter(dialogLabel);

    const QPoint startPos = f.window.pos();
    press(dialogLabel, dialogLabel->mapToGlobal(QPoint(5, 5)));
    QCOMPARE(counter->presses, 1);
    dragTo(dialogLabel, QPoint(900, 900));
    QCOMPARE(f.window.pos(), startPos);
    QCOMPARE(dialog.pos(), QPoint(600, 600));

    // A drag of the main window survives a release inside the dialog.
    press(f.label, QPoint(400, 300));
    send(dialogLabel, QEvent::MouseButtonRelease, QPoint(400, 300), Qt::LeftButton, Qt::NoButton);
    dragTo(f.label, QPoint(430, 320));
    // The drag survived the dialog's release: grabbed at (400, 300) and moved to (430, 320), the
    // window shifts by (30, 20).
    QCOMPARE(f.window.pos(), startPos + QPoint(30, 20));
}

QTEST_MAIN(TestDragFilter)
#include "tst_dragfilter.moc"
