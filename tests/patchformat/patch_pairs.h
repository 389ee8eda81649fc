/*
 * Adds rows of source and target bytes to the current QTest table, each pair taken or edited from
 * one game fixture, so that the BPS and IPS round-trip tests run over the same cases.
 */
#pragma once

#include "support/game_fixture.h"

#include <QByteArray>
#include <QTest>

// Pairs of an unchanged and a changed game file that every patch format must carry exactly.
inline void addPatchPairs() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    const QByteArray game = GameFixture::edition16Bytes();

    QByteArray oneByte = game;
    // XOR with a nonzero value changes the byte whatever the fixture holds there.
    oneByte[0x14C0C8] = char(oneByte[0x14C0C8] ^ 0x5A);
    QTest::newRow("one changed byte") << game << oneByte;

    QByteArray ends = game;
    ends[0] = char(ends[0] ^ 0xFF);
    ends[ends.size() - 1] = char(ends[ends.size() - 1] ^ 0xFF);
    QTest::newRow("first and last byte") << game << ends;

    QByteArray scattered = game;
    // Each edit writes 11 bytes over 11, so nothing shifts; a step of 499 bytes gives 133 edits.
    for (qsizetype at = 0x13FD81; at < 0x150000; at += 0x1F3) {
        scattered.replace(at, 11, "Allsvenskan");
    }
    QTest::newRow("scattered field edits") << game << scattered;

    QTest::newRow("identical files") << game << game;

    QByteArray longRun = game;
    longRun.replace(0x1408CD, 334, QByteArray(334, ' '));
    QTest::newRow("a long run of one byte") << game << longRun;

    QTest::newRow("longer target") << game.first(1000) << game.first(2000);
    QTest::newRow("shorter target") << game.first(2000) << game.first(1000);
}
