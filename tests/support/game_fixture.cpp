#include "game_fixture.h"

#include "edition.h"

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

QByteArray GameFixture::current() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    return file.readAll();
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
