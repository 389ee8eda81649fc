#include "fields/saved_game_index.h"
#include "support/failing_listing.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestSavedGameIndex : public QObject {
    Q_OBJECT
private slots:
    // An index is found by listing its folder. A listing that fails, at once or part way, is
    // told with the folder and the reason, and stops the save before anything is written: a
    // listing cut short could miss the index and make a second one beside it.
    void failedListingStopsTheSave_data() {
        QTest::addColumn<int>("entries");
        QTest::newRow("fails at the first entry") << 0;
        QTest::newRow("fails part way") << 3;
    }
    void failedListingStopsTheSave() {
        QFETCH(int, entries);
        const QTemporaryDir folder;
        const QByteArray index(560, 'x');
        writeFile(folder.filePath(QStringLiteral("Gamess16.idx")), index);
        for (const char* other : {"a.sav", "b.sav", "c.sav", "d.sav", "e.sav"}) {
            writeFile(folder.filePath(QString::fromLatin1(other)), "saved");
        }
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);

        const FailingListings failing(entries);
        const FileResult<> written =
            WriteSavedGameName(QDir(folder.path()), kIndex16, 3, QStringLiteral("Derby"));
        QVERIFY(!written.ok());
        QCOMPARE(written.error().path, folder.path());
        QCOMPARE(written.error().reason,
                 QStringLiteral("the folder cannot be listed, so its saved-game index cannot be "
                                "found: Input/output error"));
        QVERIFY(!savedGameIndexToWrite(QDir(folder.path()), kIndex16).ok());
        QVERIFY(!ReadSavedGameName(QDir(folder.path()), kIndex16, 3).ok());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);
        COMPARE_FILE(fileBytes(folder.filePath(QStringLiteral("Gamess16.idx"))), index);
    }
};

QTEST_GUILESS_MAIN(TestSavedGameIndex)
#include "tst_saved_game_index.moc"
