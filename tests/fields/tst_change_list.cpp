#include "fields/change_list.h"
#include "support/game_fixture.h"

#include <QTest>

namespace {

QStringList texts(const QList<Change>& changes) {
    QStringList lines;
    for (const Change& change : changes) {
        lines.append(change.text);
    }
    return lines;
}

}  // namespace

class TestChangeList : public QObject {
    Q_OBJECT
private slots:
    void identicalFilesHaveNoChanges() {
        const QByteArray game = GameFixture::edition16Bytes();
        QVERIFY(listChanges(game, game).isEmpty());
    }

    void namesChangesAsTheScreensDo_data() {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("English rename")
            << qint64(0x1401B5) << QByteArray("Allsvenskan     ")
            << "English leagues / Premier league: 'Premier League' to 'Allsvenskan     '";
        QTest::newRow("a field two screens share")
            << qint64(0x140721) << QByteArray("Players          ")
            << "English leagues / Transfers button and Scottish Leagues / Transfers button: "
               "'Transfers' to 'Players          '";
        QTest::newRow("version filled one character at a time")
            << qint64(0x145599) << QByteArray("2.00")
            << "Game Info / Version number: '100' to '2.00'";
        QTest::newRow("injury removed") << qint64(0x145389) << QByteArray(1, '\0')
                                        << "Injuries / slot 3 (Jory Pellingham): removed";
        QTest::newRow("wage limit")
            << qint64(0x14C0C9) << QByteArray("\xA8\x61") << "Wage limit: 50K to 25K";
        QTest::newRow("outside every field")
            << qint64(0x10) << QByteArray("\x01\x02", 2) << QString();
    }
    void namesChangesAsTheScreensDo() {
        QFETCH(qint64, position);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QByteArray original = GameFixture::edition16Bytes();
        const QByteArray changed = withBytes(original, FilePos(position), bytes);
        const QList<Change> changes = listChanges(original, changed);
        QCOMPARE(changes.size(), 1);
        if (text.isEmpty()) {
            text = QStringLiteral("2 bytes at 0xF: %1 to 01 02")
                       .arg(QString::fromLatin1(original.mid(0xF, 2).toHex(' ')));
        }
        QCOMPARE(changes.first().text, text);
        QCOMPARE(changes.first().offset, position - 1);
    }

    void aPairWithSeveralChangesNamesEach() {
        const QByteArray original = GameFixture::edition16Bytes();
        QByteArray changed = withBytes(original, FilePos(0x1401B5), "Allsvenskan     ");
        changed = withBytes(changed, FilePos(0x145389), QByteArray(1, '\0'));
        for (qint64 position : {0x14C0C9, 0x14D79D, 0x14D7ED, 0x152CA3, 0x152F13}) {
            changed = withBytes(changed, FilePos(position), "\xA8\x61");
        }
        QCOMPARE(texts(listChanges(original, changed)),
                 QStringList(
                     {"English leagues / Premier league: 'Premier League' to 'Allsvenskan     '",
                      "Injuries / slot 3 (Jory Pellingham): removed", "Wage limit: 50K to 25K"}));
    }
};

QTEST_APPLESS_MAIN(TestChangeList)
#include "tst_change_list.moc"
