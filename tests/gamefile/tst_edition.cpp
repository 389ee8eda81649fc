/*
 * Gives editionOf files of chosen lengths, then paths that have no usable length, and checks the
 * edition or the error that comes back. Each test slot runs once per row of the _data slot named
 * after it, and QFETCH takes the columns by name. The folder made in a slot is removed when the
 * slot returns.
 */
#include "gamefile/edition.h"
#include "support/game_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestEdition : public QObject {
    Q_OBJECT
private slots:
    void lengthDecidesTheEdition_data() {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<Edition>("edition");
        // The neighbours of 1,407,137 show that the match is exact: one byte less or more gives
        // Other.
        QTest::newRow("one byte short of 16 MB") << qint64(1'407'136) << Edition::Other;
        QTest::newRow("16 MB edition") << qint64(1'407'137) << Edition::Edition16;
        QTest::newRow("one byte over 16 MB") << qint64(1'407'138) << Edition::Other;
        QTest::newRow("8 MB edition") << qint64(1'419'421) << Edition::Edition8;
        QTest::newRow("empty file") << qint64(0) << Edition::Other;
    }
    void lengthDecidesTheEdition() {
        QFETCH(qint64, length);
        QFETCH(Edition, edition);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tc2e.exe"));
        // The filler is the same in each row, so only the length can tell the editions apart.
        writeFile(path, QByteArray(length, 'x'));
        const FileResult<Edition> found = editionOf(path);
        QVERIFY(found.ok());
        QCOMPARE(found.value(), edition);
    }

    void unreadableLengthNamesTheReason_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file")
            << QStringLiteral("gone.exe") << QStringLiteral("No such file or directory");
        QTest::newRow("directory") << QString() << QStringLiteral("this is a folder, not a file");
        QTest::newRow("device") << QStringLiteral("/dev/zero")
                                << QStringLiteral("this is a device, not a regular file");
    }
    void unreadableLengthNamesTheReason() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        // An empty name tests the folder itself and a leading slash an absolute path; gone.exe is
        // joined to the folder but never created.
        const QString path = name.isEmpty()          ? folder.path()
                             : name.startsWith(u'/') ? name
                                                     : folder.filePath(name);
        const FileResult<Edition> found = editionOf(path);
        QVERIFY(!found.ok());
        QCOMPARE(found.error().path, path);
        QCOMPARE(found.error().reason, reason);
    }
};

QTEST_APPLESS_MAIN(TestEdition)
#include "tst_edition.moc"
