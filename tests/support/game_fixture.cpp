#include "support/game_fixture.h"

#include "gamefile/edition.h"
#include "history/game_history.h"

#include <QFile>
#include <QTest>

namespace {

struct KnownText {
    qint64 position;
    QByteArray bytes;
};

// Texts at field positions of the screens: some fill their field, some end in zero bytes
// before the field's end, some hold bytes above 0x7F or below 0x20.
const KnownText kKnownTexts[] = {
    // Game info: name (26), version (4), year (4), language (3).
    {0x13FD81, QByteArray("Touchline Chief 97/98\0\0\0\0\0", 26)},
    {0x145599, QByteArray("1\0"
                          "00",
                          4)},
    {0x1455A1, QByteArray("1997", 4)},
    {0x1455AA, QByteArray("ENG", 3)},
    // English competitions: nationality (7) at both copies, premier league (16).
    {0x1452F9, QByteArray("English", 7)},
    {0x1424C5, QByteArray("English", 7)},
    {0x1401B5, QByteArray("Premier League\0\0", 16)},
    // Credits, fan club and startup pictures: DOS credits (34), website (37), quit message
    // (179), who made the game (22), company (18); button caption (11), web address (27),
    // main text (334), title (37); developer logo (6) and publisher logo (5), each followed
    // by its extension, which is not a field.
    {0x14130A, QByteArray("Thanks for playing\r\nSee you\0\0\0\0\0\0\0", 34)},
    {0x14119D, QByteArray("www.touchline.example\t\xE9t\xE9\0old\0\0\0\0\0\0\0\0", 37)},
    {0x1411DF, QByteArray("Goodbye!\r\nlone LF\nlone CR\rend").leftJustified(179, '.')},
    {0x141299, QByteArray("Touchline Chief team\0\0", 22)},
    {0x1412B1, QByteArray("Chief Software Ltd", 18)},
    {0x140855, QByteArray("Fan Club\0\0\0", 11)},
    {0x1408B1, QByteArray("www.fans.example").leftJustified(27, '\0')},
    {0x1408CD,
     QByteArray("Welcome to the fan club!\r\nWrite here.\0more", 42).leftJustified(334, '\0')},
    {0x140A25, QByteArray("Official Fan Club").leftJustified(37, '\0')},
    {0x14556D, QByteArray("devlgo.pcx", 10)},
    {0x145579, QByteArray("pub\0\0.pcx", 9)},
    // Injuries and wage limit screens: the twenty injured players' names, zero-terminated and
    // four-byte aligned as the game keeps them; the three reference wage values (100K, 50K,
    // 25K) and the 50K value at the five limit places.
    {0x145365, QByteArray("Alden Marrowby\0\0", 16)},
    {0x145375, QByteArray("Anselm Crowthwaite\0\0", 20)},
    {0x145389, QByteArray("Jory Pellingham\0", 16)},
    {0x145399, QByteArray("Tobin Fairs\0", 12)},
    {0x1453A5, QByteArray("Ash Wedlake\0", 12)},
    {0x1453B1, QByteArray("Oswin Hartley-Brennock\0\0", 24)},
    {0x1453C9, QByteArray("Milo Quarrender\0", 16)},
    {0x1453D9, QByteArray("Rufus Dembleton\0", 16)},
    {0x1453E9, QByteArray("Orrin Fetherstones\0\0", 20)},
    {0x1453FD, QByteArray("Jasper Wickens\0\0", 16)},
    {0x14540D, QByteArray("Teodor Vale\0", 12)},
    {0x145419, QByteArray("Dermot Ashgrove\0", 16)},
    {0x145429, QByteArray("Caspar Nettleby\0", 16)},
    {0x145439, QByteArray("Cormac Westerbrooks\0", 20)},
    {0x14544D, QByteArray("Jedd Harrowgate\0", 16)},
    {0x14545D, QByteArray("Lorne Peake\0", 12)},
    {0x145469, QByteArray("Magnus Threlkeldson\0", 20)},
    {0x14547D, QByteArray("Gideon Farrows\0\0", 16)},
    {0x14548D, QByteArray("Tolan Greve\0", 12)},
    {0x145499, QByteArray("Bram Oakhurst\0\0\0", 16)},
    {0x78076, QByteArray("\xA0\x86", 2)},
    {0x2A29, QByteArray("\x50\xC3", 2)},
    {0x31F0, QByteArray("\xA8\x61", 2)},
    {0x14C0C9, QByteArray("\x50\xC3", 2)},
    {0x14D79D, QByteArray("\x50\xC3", 2)},
    {0x14D7ED, QByteArray("\x50\xC3", 2)},
    {0x152CA3, QByteArray("\x50\xC3", 2)},
    {0x152F13, QByteArray("\x50\xC3", 2)},
    // Competition screens (english, italian, spanish, german, french, scottish, dutch,
    // portuguese, belgian): country names that fill their fields, zero-padded texts, a byte
    // above 0x7F, and two fields whose copies differ, read from their second position.
    {0x140721, QByteArray("Transfers\0\0\0\0\0\0\0\0", 17)},
    {0x14A85D, QByteArray("Transfers\0\0\0\0\0\0\0\0", 17)},
    {0x14530D, QByteArray("Italian", 7)},
    {0x1424CD, QByteArray("Italian", 7)},
    {0x1440DD, QByteArray("Italy", 5)},
    {0x1440ED, QByteArray("Spain", 5)},
    {0x140422, QByteArray("Segunda Divisi\xF3n\0", 16)},
    {0x140433, QByteArray("Copa del Rey", 12)},
    {0x1440D5, QByteArray("Germany", 7)},
    {0x145295, QByteArray("Bundesliga\0\0\0", 13)},
    {0x1440E5, QByteArray("France", 6)},
    {0x14037F, QByteArray("Coupe de France", 15)},
    {0x1440C9, QByteArray("Scotland", 8)},
    {0x1402DD, QByteArray("Old Cup\0\0\0\0\0\0\0\0\0\0\0\0\0", 20)},
    {0x14F12D, QByteArray("Challenge Cup\0\0\0\0\0\0\0", 20)},
    {0x144101, QByteArray("Holland", 7)},
    {0x140791, QByteArray("Old transfers\0\0", 15)},
    {0x14A8C1, QByteArray("Transfermarkt\0\0", 15)},
    {0x1440F5, QByteArray("Portugal", 8)},
    {0x144109, QByteArray("Belgium", 7)},
    {0x14FAE1, QByteArray("Super Cup\0\0\0\0\0\0\0\0\0\0\0", 20)},
};

}  // namespace

QByteArray GameFixture::edition16Bytes() {
    QByteArray bytes(kEdition16Length, '\0');
    quint32 state = 0x4B4F5256;  // fixed seed: every fixture is the same file
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    for (const KnownText& text : kKnownTexts) {
        bytes.replace(text.position - 1, text.bytes.size(), text.bytes);
    }
    return bytes;
}

GameFixture::GameFixture(const QString& fileName)
    : path_(folder_.filePath(fileName)), original_(edition16Bytes()) {
    writeFile(path_, original_);
}

GameFixture::~GameFixture() {
    (void)GameHistory::forget(path_);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    return file.readAll();
}

QByteArray GameFixture::current() const {
    return fileBytes(path_);
}

void GameFixture::place(FilePos position, const QByteArray& bytes) {
    original_ = withBytes(original_, position, bytes);
    writeFile(path_, original_);
}

void GameFixture::truncate(qint64 length) {
    original_.truncate(length);
    writeFile(path_, original_);
}

QByteArray withBytes(QByteArray bytes, FilePos position, const QByteArray& replacement) {
    bytes.replace(position.offset(), replacement.size(), replacement);
    return bytes;
}

QByteArray firstDifference(const QByteArray& actual, const QByteArray& expected) {
    if (actual == expected) {
        return QByteArray();
    }
    const qsizetype common = std::min(actual.size(), expected.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (actual.at(i) != expected.at(i)) {
            return QStringLiteral("files differ first at position 0x%1: 0x%2 found, 0x%3 expected")
                .arg(i + 1, 0, 16)
                .arg(quint8(actual.at(i)), 2, 16, QLatin1Char('0'))
                .arg(quint8(expected.at(i)), 2, 16, QLatin1Char('0'))
                .toUtf8();
        }
    }
    return QStringLiteral("file is %1 bytes long, %2 expected")
        .arg(actual.size())
        .arg(expected.size())
        .toUtf8();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        qFatal("cannot write the fixture %s", qPrintable(path));
    }
}
