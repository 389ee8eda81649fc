/*
 * Shows three kinds of window twice and checks that only the first show moves them to the centre
 * of the screen's available area. Each data row carries a factory, so the window is created inside
 * the test run that owns it.
 */
#include "widgets/centre_on_first_show.h"
#include "widgets/screen_dialog.h"

#include "support/open_windows.h"

#include <QDialog>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

using MakeWindow = std::function<QWidget*()>;
// Lets the factory type be stored in a test data column and fetched again.
Q_DECLARE_METATYPE(MakeWindow)

class TestCentreOnFirstShow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    // The first show centres the window, whatever its own show handling does (a dialog places
    // itself too); a window moved, hidden and shown again stays where it was moved.
    void centresOnlyTheFirstShow_data() {
        QTest::addColumn<MakeWindow>("make");
        QTest::newRow("plain window") << MakeWindow([] {
            auto* window = new QWidget();
            centreOnFirstShow(window);
            return window;
        });
        QTest::newRow("dialog") << MakeWindow([] {
            auto* window = new QDialog();
            centreOnFirstShow(window);
            return window;
        });
        // No centreOnFirstShow() call here: a ScreenDialog is expected to centre without one.
        QTest::newRow("screen dialog") << MakeWindow([] { return new ScreenDialog(); });
    }
    void centresOnlyTheFirstShow() {
        QFETCH(MakeWindow, make);
        std::unique_ptr<QWidget> window(make());
        window->setFixedSize(210, 130);
        // A position near the corner, so the check below cannot pass unless show() moves the
        // window.
        window->move(3, 4);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QPoint centre = window->screen()->availableGeometry().center();
        // Integer centres round, so one pixel is allowed in total: offsets 1 and 0 pass, 1 and 1
        // add up to 2 and fail.
        QVERIFY2((window->frameGeometry().center() - centre).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("centre at %1,%2")
                                .arg(window->frameGeometry().center().x())
                                .arg(window->frameGeometry().center().y())));

        window->move(5, 7);
        window->hide();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // pos() includes the window frame, as move() does, so the two compare directly.
        QCOMPARE(window->pos(), QPoint(5, 7));
    }
};

QTEST_MAIN(TestCentreOnFirstShow)
#include "tst_centre_on_first_show.moc"
