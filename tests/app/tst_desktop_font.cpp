#include "all_screens.h"
#include "app/application.h"
#include "app/loading_splash.h"
#include "app/quote_splash.h"
#include "manual_clock.h"
#include "support/game_fixture.h"
#include "support/layout_check.h"
#include "support/open_windows.h"
#include "widgets/field_line_edit.h"

#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

// A desktop's font setting (a platform theme such as qt6ct or KDE's) replaces the
// application's font and sets fonts of its own for buttons, labels and boxes. The fixed-size
// screens hold their own font against it: every caption and every box keeps what it shows.

namespace {

// What a platform theme with a large font sets.
void setLargeDesktopFont() {
    QFont large(QStringLiteral("DejaVu Sans"));
    large.setPointSize(14);
    large.setBold(true);
    QApplication::setFont(large);
    for (const char* kind : {"QPushButton", "QAbstractButton", "QLabel", "QLineEdit", "QGroupBox",
                             "QComboBox", "QTextEdit", "QPlainTextEdit"}) {
        QApplication::setFont(large, kind);
    }
}

// n capital letters, from A on: the widest letters the game's texts hold.
QString capitals(int n) {
    QString text;
    for (int i = 0; i < n; ++i) {
        text += QChar(u'A' + i % 26);
    }
    return text;
}

// Qt's fixed margin inside a one-line box, on each side.
constexpr int kLineEditMargin = 2;

// Where a one-line box draws its text, as its style gives it, less its margins.
QRect textArea(const QLineEdit* box) {
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.rect = box->rect();
    frame.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box);
    return contents.marginsRemoved(box->textMargins() +
                                   QMargins(kLineEditMargin, 0, kLineEditMargin, 0));
}

int textRoom(const QLineEdit* box) {
    return textArea(box).width();
}

ManualClock& standingClock() {
    static ManualClock clock;
    return clock;
}

}  // namespace

class TestDesktopFont : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        setUpApplication(*qApp);
        setLargeDesktopFont();
    }

    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    // Every fixed-size window: the splash screens and every screen (the Patch Creator and its
    // mod details are laid out by Qt and grow with their font).
    void everyCaptionAndBoxHolds_data() {
        QTest::addColumn<QString>("screen");
        for (const auto& [name, build] : allScreens()) {
            if (name != QLatin1String("patch creator") && name != QLatin1String("mod details")) {
                QTest::newRow(qPrintable(name)) << name;
            }
        }
        QTest::newRow("splash2") << "splash2";
        QTest::newRow("splash") << "splash";
    }
    void everyCaptionAndBoxHolds() {
        QFETCH(QString, screen);
        GameFixture fixture;
        QPointer<QWidget> window;
        if (screen == QLatin1String("splash2")) {
            window = new QuoteSplash(standingClock());
        } else if (screen == QLatin1String("splash")) {
            window = new LoadingSplash(standingClock());
        } else {
            window = allScreens().at(screen)(fixture.path());
            window->setAttribute(Qt::WA_DeleteOnClose);
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(clippedCaptions(window), QStringList());
        window->close();
    }

    // Typed into "Nationality:", as many capitals as the field holds stay in view: seven on
    // the English screen, and the first is not scrolled out of the box.
    void nationalityShowsItsWidthOfCapitals_data() {
        QTest::addColumn<QString>("screen");
        for (const CountryScreen& country : countryScreens()) {
            QTest::newRow(qPrintable(country.window)) << country.window;
        }
    }
    void nationalityShowsItsWidthOfCapitals() {
        QFETCH(QString, screen);
        GameFixture fixture;
        QPointer<QWidget> window = allScreens().at(screen)(fixture.path());
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* nationality = window->findChild<FieldLineEdit*>(QStringLiteral("Text1"));
        const QString typed = capitals(nationality->fieldWidth());
        nationality->selectAll();
        QTest::keyClicks(nationality, typed);
        const QString shown = nationality->text();
        const int needed = nationality->fontMetrics().horizontalAdvance(typed);
        const int room = textRoom(nationality);
        // With the cursor after the last capital, the first still stands at the box's start.
        const QPoint start(textArea(nationality).left() + 1, nationality->height() / 2);
        const int first = nationality->cursorPositionAt(start);
        window->close();
        QCOMPARE(shown, typed);
        QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1 > %2").arg(needed).arg(room)));
        QCOMPARE(first, 0);
    }
};

QTEST_MAIN(TestDesktopFont)
#include "tst_desktop_font.moc"
