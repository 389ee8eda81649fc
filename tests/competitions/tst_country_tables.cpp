/*
 * Walks the rows that countryScreens() returns, without opening a window or reading a game file.
 * The first test holds each row against its own screen, the second compares byte ranges across all
 * screens, and the third ties a screen's countryBox to its rows. Rows are named as window, space
 * and box, such as "english Text4", in the messages, and the overlap test recognises its one
 * exception by the same names.
 */
#include "fields/country_tables.h"
#include "gamefile/edition.h"

#include <QSet>
#include <QTest>

// Checks of the nine field tables that catch a mistyped position, width or name.
class TestCountryTables : public QObject {
    Q_OBJECT
private slots:
    void everyRowIsAFieldOfTheGameFile() {
        for (const CountryScreen& screen : countryScreens()) {
            // Box names need to be unique only within one screen, so the set starts empty for
            // each.
            QSet<QString> boxes;
            for (const CountryRow& row : screen.rows) {
                const QString where = screen.window + QLatin1Char(' ') + row.box;
                QVERIFY2(!boxes.contains(row.box), qPrintable(where + " appears twice"));
                boxes.insert(row.box);
                QVERIFY2(row.field.width > 0, qPrintable(where));
                QVERIFY2(row.field.positions.contains(row.field.readPosition),
                         qPrintable(where + " is read from a position it is not written to"));
                for (FilePos position : row.field.positions) {
                    // Position values count from 1, so 0 is refused. A field may end exactly at
                    // the end of the file.
                    QVERIFY2(position.value >= 1 &&
                                 position.offset() + row.field.width <= kEdition16Length,
                             qPrintable(where + " lies outside the file"));
                }
            }
        }
    }

    // Only the English and Scottish "Transfers button:" rows share bytes, and they are one field.
    void noTwoRowsOverlap() {
        // A half-open range: end is the position just after the field's last byte.
        struct Span {
            QString where;
            qint64 first;
            qint64 end;
        };
        QList<Span> spans;
        for (const CountryScreen& screen : countryScreens()) {
            for (const CountryRow& row : screen.rows) {
                for (FilePos position : row.field.positions) {
                    // A row written at several positions gives one span for each, so its own
                    // copies are checked against each other too.
                    spans.append({screen.window + QLatin1Char(' ') + row.box, position.value,
                                  position.value + row.field.width});
                }
            }
        }
        const QSet<QString> transfers = {QStringLiteral("english Text4"),
                                         QStringLiteral("scottish Text5")};
        for (qsizetype i = 0; i < spans.size(); ++i) {
            for (qsizetype j = i + 1; j < spans.size(); ++j) {
                const Span& a = spans[i];
                const Span& b = spans[j];
                // Ranges 10 to 14 and 14 to 18 only touch, which is allowed.
                if (a.first >= b.end || b.first >= a.end) {
                    continue;
                }
                // Differing names are required so that a row listing one position twice does not
                // pass as the shared field.
                const bool sameField = transfers.contains(a.where) && transfers.contains(b.where) &&
                                       a.where != b.where && a.first == b.first && a.end == b.end;
                QVERIFY2(sameField, qPrintable(a.where + " overlaps " + b.where));
            }
        }
        // The loop would also pass if these two rows never met, so they are compared directly.
        // They are picked by index: a row inserted before either one moves it.
        const CountryRow& english = countryScreen(QStringLiteral("english")).rows[3];
        const CountryRow& scottish = countryScreen(QStringLiteral("scottish")).rows[4];
        QCOMPARE(english.field.positions, scottish.field.positions);
        QCOMPARE(english.field.width, scottish.field.width);
    }

    // The country check needs its box: the second row, labelled "Country:", on all but England.
    void countryBoxIsTheSecondRow() {
        for (const CountryScreen& screen : countryScreens()) {
            if (screen.window == QLatin1String("english")) {
                // An empty countryBox marks the screen without such a row.
                QVERIFY(screen.countryBox.isEmpty());
                continue;
            }
            QCOMPARE(screen.rows[1].box, screen.countryBox);
            QCOMPARE(screen.rows[1].label, QStringLiteral("Country:"));
        }
    }
};

QTEST_GUILESS_MAIN(TestCountryTables)
#include "tst_country_tables.moc"
