#include "app/application.h"
#include "app/quote_splash.h"
#include "manual_clock.h"
#include "support/layout_check.h"
#include "support/open_windows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        setUpApplication(*qApp);
        // The welcome screen's way on is the file selection, which lists the working folder.
        QVERIFY(QDir::setCurrent(folder_.path()));
    }

    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    void runsToTheWelcomeScreenOnTheClock() {
        ManualClock clock;
        auto* first = new QuoteSplash(clock);
        first->show();
        QCOMPARE(openWindows(), QStringList{"splash2"});
        QCOMPARE(first->windowTitle(), QStringLiteral("Please Wait . . ."));
        QVERIFY(first->windowFlags().testFlag(Qt::FramelessWindowHint));

        // Neither splash screen can be skipped.
        QTest::mouseClick(first, Qt::LeftButton);
        QTest::keyClick(first, Qt::Key_Escape);
        QTest::keyClick(first, Qt::Key_Return);
        clock.advance(2999);
        QCOMPARE(openWindows(), QStringList{"splash2"});
        clock.advance(1);
        QCOMPARE(openWindows(), QStringList{"splash"});

        QWidget* second = openWindow(QStringLiteral("splash"));
        QVERIFY(second->windowFlags().testFlag(Qt::FramelessWindowHint));
        QTest::mouseClick(second, Qt::LeftButton);
        QTest::keyClick(second, Qt::Key_Escape);
        QPointer<QLabel> loading = second->findChild<QLabel*>(QStringLiteral("Label1"));
        QCOMPARE(loading->text(), QStringLiteral("Now Loading..."));

        // Every change of the loading line, millisecond by millisecond, until the screen goes.
        QList<QPair<qint64, QString>> changes;
        const qint64 opened = clock.now();
        QString shown = loading->text();
        while (clock.now() - opened < 1500) {
            clock.advance(1);
            if (loading && loading->text() != shown) {
                shown = loading->text();
                changes.append({clock.now() - opened, shown});
            }
        }
        QList<QPair<qint64, QString>> expected;
        for (int dots = 4; dots <= 10; ++dots) {
            expected.append({800 + (dots - 4) * 100, "Now Loading" + QString(dots, '.')});
        }
        QCOMPARE(changes, expected);
        QCOMPARE(openWindows(), QStringList{"Welcome"});

        // The closed splash screens' timers are stopped: nothing more happens.
        clock.advance(10000);
        QCOMPARE(openWindows(), QStringList{"Welcome"});
        if (loading) {
            QCOMPARE(loading->text(), QStringLiteral("Now Loading.........."));
        }
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"Welcome"});
    }

    void welcomeScreenOpensAfterFourAndAHalfSeconds() {
        SystemClock clock;
        QElapsedTimer elapsed;
        elapsed.start();
        (new QuoteSplash(clock))->show();
        QVERIFY(QTest::qWaitFor([] { return openWindows() == QStringList{"Welcome"}; }, 60000));
        QVERIFY2(elapsed.elapsed() >= 4500, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"Welcome"});
    }

    void noCaptionIsCutOff() {
        ManualClock clock;
        auto* first = new QuoteSplash(clock);
        first->show();
        QCOMPARE(clippedCaptions(first), QStringList());
        clock.advance(3000 + 1400);
        QWidget* second = openWindow(QStringLiteral("splash"));
        QVERIFY(second);
        QCOMPARE(clippedCaptions(second), QStringList());
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"splash"});
    }

private:
    QTemporaryDir folder_;
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
