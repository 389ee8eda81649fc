#include "gamefile/read_seam.h"
#include "gamefile/system_path.h"
#include "history/game_history.h"
#include "history/kept_original.h"
#include "history/restore_original.h"
#include "history/store_layout.h"
#include "support/failing_sqlite.h"
#include "support/game_fixture.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>

#include <memory>

namespace {

QByteArray edited(const QByteArray& bytes, const char* text) {
    return withBytes(bytes, FilePos(0x1401B5), text);
}

}  // namespace

class TestKeptOriginal : public QObject {
    Q_OBJECT
private slots:
    // Kept once, as the file was then; a later opening does not keep the file again; restore
    // puts the first back byte for byte; forgotten, the next opening keeps the file afresh.
    void keptOnceRestoredForgottenKeptAfresh() {
        GameFixture fixture;
        QVERIFY(!KeptOriginals::find(fixture.path()));
        QCOMPARE(KeptOriginals::keepFile(fixture.path()).value().now, true);

        const QByteArray modded = edited(fixture.original(), "Allsvenskan");
        writeFile(fixture.path(), modded);
        QCOMPARE(KeptOriginals::keepFile(fixture.path()).value().now, false);
        const std::optional<KeptOriginal> kept = KeptOriginals::find(fixture.path());
        QVERIFY(kept);
        QCOMPARE(kept->gamePath, QFileInfo(fixture.path()).canonicalFilePath());
        QVERIFY(kept->keptAt.isValid());
        COMPARE_FILE(KeptCopy::read(*kept).value(), fixture.original());

        const FileResult<std::optional<QByteArray>> before =
            restoreKeptOriginal(fixture.path(), QStringLiteral("test"));
        QVERIFY(before.ok());
        COMPARE_FILE(*before.value(), modded);
        COMPARE_FILE(fixture.current(), fixture.original());

        QVERIFY(GameHistory::forget(kept->gamePath).ok());
        QVERIFY(!KeptOriginals::find(fixture.path()));
        writeFile(fixture.path(), modded);
        QCOMPARE(KeptOriginals::keep(fixture.path(), modded).value().now, true);
        COMPARE_FILE(KeptCopy::read(*KeptOriginals::find(fixture.path())).value(), modded);
    }

    // A symlink and the file it names are one game file, with one original.
    void symlinkSharesTheOriginalOfItsFile() {
        GameFixture fixture;
        const QString link = fixture.folder() + QStringLiteral("/link.exe");
        QVERIFY(QFile::link(fixture.path(), link));
        QVERIFY(KeptOriginals::keepFile(link).value());
        QVERIFY(KeptOriginals::find(fixture.path()));
    }

    // A copy gone missing or damaged since it was kept is never put back, and the file as it is
    // now is never kept in its place: keeping stops and names it.
    void missingOrDamagedCopyIsNeverPutBack_data() {
        QTest::addColumn<bool>("missing");  // else one byte of the copy changed
        QTest::addColumn<QString>("keepSays");
        QTest::addColumn<QString>("readSays");
        QTest::newRow("copy missing") << true << "the kept original is missing"
                                      << "the kept copy cannot be read";
        QTest::newRow("copy damaged") << false << ""
                                      << "the kept copy is damaged";
    }
    void missingOrDamagedCopyIsNeverPutBack() {
        QFETCH(bool, missing);
        QFETCH(QString, keepSays);
        QFETCH(QString, readSays);
        GameFixture fixture;
        QVERIFY(KeptOriginals::keepFile(fixture.path()).value());
        const KeptOriginal kept = *KeptOriginals::find(fixture.path());
        const QByteArray damaged = edited(fixture.original(), "damaged");
        if (missing) {
            QVERIFY(QFile::remove(kept.copyPath));
        } else {
            writeFile(kept.copyPath, damaged);
        }
        const QByteArray modded = edited(fixture.original(), "Allsvenskan");
        writeFile(fixture.path(), modded);

        const FileResult<KeptOriginals::Keeping> again = KeptOriginals::keepFile(fixture.path());
        if (missing) {
            QVERIFY(!again.ok());
            QVERIFY2(again.error().reason.contains(keepSays), qPrintable(again.error().reason));
            QVERIFY(!QFile::exists(kept.copyPath));
        } else {
            // Its size is as kept: only the checksum, read when it is needed, tells.
            QCOMPARE(again.value().now, false);
            COMPARE_FILE(fileBytes(kept.copyPath), damaged);
        }
        const FileResult<QByteArray> read = KeptCopy::read(kept);
        QVERIFY(!read.ok());
        QVERIFY2(read.error().reason.startsWith(readSays), qPrintable(read.error().reason));
        QVERIFY(!restoreKeptOriginal(fixture.path(), QStringLiteral("test")).ok());
        COMPARE_FILE(fixture.current(), modded);
        QVERIFY(GameHistory::forget(kept.gamePath).ok());
    }

    // The history read again once the game file is opened fails, for a reason that is no
    // damage: restore tells that failure, and the file is as it was.
    void aStoreThatCannotBeReadAgainIsTold() {
        GameFixture fixture;
        QVERIFY(KeptOriginals::keepFile(fixture.path()).value());
        const QByteArray modded = edited(fixture.original(), "Allsvenskan");
        writeFile(fixture.path(), modded);
        auto opened = std::make_shared<bool>(false);
        ReadSeam::Hooks hooks;
        hooks.open = [opened, path = fixture.path()](const QString& at, int flags) {
            *opened = *opened || at == path;
            return ::open(SystemPath::encode(at).constData(), flags);
        };
        ReadSeam::install(std::move(hooks));
        SqliteFaults::Hooks faults;
        faults.read = [opened](const char*) { return *opened ? SQLITE_IOERR_READ : 0; };
        FileResult<std::optional<QByteArray>> restored = FileError{};
        {
            const SqliteFaults::Installed failing(faults);
            restored = restoreKeptOriginal(fixture.path(), QStringLiteral("test"));
        }
        ReadSeam::install({});
        QVERIFY(!restored.ok());
        QVERIFY2(!restored.error().reason.isEmpty(), qPrintable(restored.error().describe()));
        COMPARE_FILE(fixture.current(), modded);
    }

    // A file where a folder should be, at the data folder or at the originals' own folder: no
    // copy can be made, and the reason names the originals' folder once.
    void failureToKeepNamesTheFolderOnce_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("data folder") << "data";
        QTest::newRow("originals folder") << "data/korvane/originals";
    }
    void failureToKeepNamesTheFolderOnce() {
        QFETCH(QString, file);
        GameFixture fixture;
        const QString home = qEnvironmentVariable("XDG_DATA_HOME");
        const QString data = fixture.folder() + QStringLiteral("/data");
        const QString blocked = fixture.folder() + u'/' + file;
        QVERIFY(QDir().mkpath(QFileInfo(blocked).path()));
        writeFile(blocked, "not a folder");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        const QString store = StoreLayout::folder();
        const FileResult<KeptOriginals::Keeping> kept = KeptOriginals::keepFile(fixture.path());
        qputenv("XDG_DATA_HOME", QFile::encodeName(home));
        QVERIFY(!kept.ok());
        QCOMPARE(kept.error().path, fixture.path());
        const QString reason = kept.error().reason;
        QVERIFY2(reason.startsWith(QStringLiteral("no copy of the original could be kept")),
                 qPrintable(reason));
        QCOMPARE(reason.count(store), 1);
        COMPARE_FILE(fixture.current(), fixture.original());
    }
};

QTEST_GUILESS_MAIN(TestKeptOriginal)
#include "tst_kept_original.moc"
