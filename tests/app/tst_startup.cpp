/*
 * Plays the start-up sequence from the first splash screen to the window it ends at, and checks
 * which windows are open at chosen moments. Four of the tests step a ManualClock, so that 4.5
 * seconds of waiting pass at once and can be checked to the millisecond; one lets the real clock
 * run. Without a file the sequence ends at the welcome screen, with a named one at the main menu
 * or, if the file is refused, at the file selection. Each test closes its last window through
 * closeWindowsLeftOpen(), because cleanup() checks that none is left.
 */
#include "app/application.h"
#include "app/main_menu.h"
#include "app/open_form.h"
#include "app/quote_splash.h"
#include "manual_clock.h"
#include "support/game_fixture.h"
#include "support/layout_check.h"
#include "support/open_windows.h"
#include "widgets/message_box.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the tests, and a failed check here keeps them from running.
    void initTestCase() {
        setUpApplication(*qApp);
        // The welcome screen's way on is the file selection, which lists the working folder.
        QVERIFY(QDir::setCurrent(folder_.path()));
    }

    // Runs after each test function and each data row, so a window left behind is reported for the
    // test that opened it.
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
        // The first screen must still be there at 2999 ms and be replaced at 3000 ms, which pins
        // the wait to the millisecond.
        clock.advance(2999);
        QCOMPARE(openWindows(), QStringList{"splash2"});
        clock.advance(1);
        QCOMPARE(openWindows(), QStringList{"splash"});

        QWidget* second = openWindow(QStringLiteral("splash"));
        QVERIFY(second->windowFlags().testFlag(Qt::FramelessWindowHint));
        QTest::mouseClick(second, Qt::LeftButton);
        QTest::keyClick(second, Qt::Key_Escape);
        // A QPointer turns null when the label is deleted, which may happen while the clock
        // advances below; a plain pointer would dangle.
        QPointer<QLabel> loading = second->findChild<QLabel*>(QStringLiteral("Label1"));
        QCOMPARE(loading->text(), QStringLiteral("Now Loading..."));

        // Every change of the loading line, millisecond by millisecond, until the screen goes.
        QList<QPair<qint64, QString>> changes;
        const qint64 opened = clock.now();
        QString shown = loading->text();
        // Steps of one millisecond give each change its exact time; a longer step could merge two
        // changes into one. The last pass goes from 1499 to 1500, where the screen closes.
        while (clock.now() - opened < 1500) {
            clock.advance(1);
            if (loading && loading->text() != shown) {
                shown = loading->text();
                changes.append({clock.now() - opened, shown});
            }
        }
        QList<QPair<qint64, QString>> expected;
        // The line starts with three dots and gets the fourth at 800 ms, then one more every 100
        // ms: seven dots at 800 + 3 * 100 = 1100, ten at 1400.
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
        // Started before the splash screen is made, so the measured time cannot come out shorter
        // than the screens' own waits.
        elapsed.start();
        (new QuoteSplash(clock))->show();
        QVERIFY(QTest::qWaitFor([] { return openWindows() == QStringList{"Welcome"}; }, 60000));
        // 4500 is 3000 for the first screen and 1500 for the second. No upper limit is checked
        // beyond the 60 seconds above, since a busy machine may be late.
        QVERIFY2(elapsed.elapsed() >= 4500, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"Welcome"});
    }

    // A game file named on the command line: the two splash screens, then the main menu on it,
    // with the file selection's own message; the welcome screen and the file selection are
    // skipped.
    void namedGameFileOpensTheMainMenu() {
        GameFixture fixture;
        MessageBox::Recorder messages;
        ManualClock clock;
        (new QuoteSplash(clock, fixture.path()))->show();
        clock.advance(3000);
        QCOMPARE(openWindows(), QStringList{"splash"});
        // Nothing is said about the file while the splash screens are up; its messages come with
        // the main menu.
        QCOMPARE(messages.prompts(), QStringList());
        clock.advance(1500);
        QCOMPARE(openWindows(), QStringList{"main"});
        QCOMPARE(messages.prompts(),
                 (QStringList{fixture.path() + " is kept as it is now: Korvane has not seen this "
                                               "file before.",
                              "You selected the 16MB version for editing"}));
        auto* menu = qobject_cast<MainMenu*>(openWindow(QStringLiteral("main")));
        QVERIFY(menu);
        QCOMPARE(menu->GameFilePath(), QDir::toNativeSeparators(fixture.path()));
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"main"});
    }

    // A refused file: its message, as the file selection gives it, then the file selection in
    // the file's folder, with no file chosen: txtFileName is filled only by selecting a file.
    void refusedNamedFileOpensTheFileSelection_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The size must match exactly: a single missing byte is refused.
        QTest::newRow("one byte short")
            << "tc2e.exe" << GameFixture::edition16Bytes().chopped(1)
            << "Incorrect filesize. You need the patched version of tc 97/98";
        QTest::newRow("8 MB edition")
            << "tc2e8.exe" << QByteArray(1419421, 'x') << "The 8MB version is not complete yet!";
        // Empty bytes mark the file that the test does not write.
        QTest::newRow("missing") << "gone.exe" << QByteArray()
                                 << "The chosen file does not exist.\n\nFile: %1\nReason: "
                                    "No such file or directory";
    }
    void refusedNamedFileOpensTheFileSelection() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = folder_.filePath(name);
        if (!bytes.isEmpty()) {
            writeFile(path, bytes);
        }
        MessageBox::Recorder messages;
        ManualClock clock;
        (new QuoteSplash(clock, path))->show();
        // One advance spans both screens, so it must also run the timers that the second screen
        // starts on the way.
        clock.advance(3000 + 1500);
        QCOMPARE(messages.prompts(), QStringList{message.arg(QDir::toNativeSeparators(path))});
        QCOMPARE(openWindows(), QStringList{"openform"});
        auto* fileSelection = qobject_cast<OpenForm*>(openWindow(QStringLiteral("openform")));
        QCOMPARE(fileSelection->directory(), folder_.path());
        QCOMPARE(fileSelection->fileName(), QString());
        QCOMPARE(fileSelection->findChild<QListWidget*>(QStringLiteral("filFiles"))
                     ->selectedItems()
                     .size(),
                 0);
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"openform"});
        // The rows share folder_, so each removes its file before the next one runs.
        QFile::remove(path);
    }

    void noCaptionIsCutOff() {
        ManualClock clock;
        auto* first = new QuoteSplash(clock);
        first->show();
        QCOMPARE(clippedCaptions(first), QStringList());
        // 1400 ms into the second screen the loading line has its ten dots, its longest text, and
        // 100 ms remain before the screen closes.
        clock.advance(3000 + 1400);
        QWidget* second = openWindow(QStringLiteral("splash"));
        QVERIFY(second);
        QCOMPARE(clippedCaptions(second), QStringList());
        QCOMPARE(closeWindowsLeftOpen(), QStringList{"splash"});
    }

private:
    // The working folder for the whole run and the place of the refused files; it is deleted with
    // the test object.
    QTemporaryDir folder_;
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
