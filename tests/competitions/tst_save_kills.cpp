#include "competitions/country_editor.h"
#include "fields/country_tables.h"
#include "gamefile/locked_file.h"
#include "gamefile/read_seam.h"
#include "gamefile/write_seam.h"
#include "history/kept_original.h"
#include "support/game_fixture.h"
#include "support/history_files.h"
#include "support/open_windows.h"
#include "widgets/field_box.h"
#include "widgets/message_box.h"

#include "cli/cli_runner.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

namespace {

// The English screen writes 25 places, each its blank and then its text.
constexpr int kWrites = 50;
constexpr int kKilled = 9;

// A game file that dies at one of its writes: before it, or half-way through it.
class DyingFile : public QFile {
public:
    DyingFile(const QString& path, std::shared_ptr<int> writes, int dieAt, bool half)
        : QFile(path), writes_(std::move(writes)), dieAt_(dieAt), half_(half) {}

protected:
    qint64 writeData(const char* data, qint64 length) override {
        if (++*writes_ == dieAt_) {
            if (half_) {
                (void)QFile::writeData(data, length / 2);
            }
            ::_exit(kKilled);
        }
        return QFile::writeData(data, length);
    }

private:
    std::shared_ptr<int> writes_;
    int dieAt_;
    bool half_;
};

}  // namespace

namespace {

// Saves the English screen, two boxes edited, in a child process that dies at write dieAt.
void killSave(const QString& game, int dieAt, bool half, QString& title) {
    MessageBox::Recorder messages;
    CountryEditor editor(countryScreen(QStringLiteral("english")), game);
    QVERIFY(editor.Form_Load());
    editor.show();
    title = editor.windowTitle();
    for (const auto& [box, text] : {std::pair{"Text1", "Lag"}, {"Text5", "Svea"}}) {
        dynamic_cast<FieldBox&>(*editor.findChild<QWidget*>(QString::fromLatin1(box)))
            .setFieldText(QString::fromLatin1(text));
    }
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const auto writes = std::make_shared<int>(0);
        WriteSeam::Hooks hooks;
        hooks.device = [=](const QString& path) -> std::unique_ptr<QFile> {
            if (path != game) {
                return std::make_unique<QFile>(path);
            }
            return std::make_unique<DyingFile>(path, writes, dieAt, half);
        };
        WriteSeam::install(hooks);
        // After the last write the Save reads the file again, to check what landed.
        ReadSeam::Hooks reads;
        reads.open = [=](const QString& path, int flags) {
            if (path == game && *writes >= kWrites) {
                ::_exit(kKilled);
            }
            return ::open(QFile::encodeName(path).constData(), flags);
        };
        ReadSeam::install(reads);
        editor.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        ::_exit(0);
    }
    int status = -1;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), kKilled);
    editor.close();
}

// Saves the screen as the user left it.
void save(const QString& game) {
    MessageBox::Recorder messages;
    CountryEditor editor(countryScreen(QStringLiteral("english")), game);
    QVERIFY(editor.Form_Load());
    editor.show();
    editor.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    QCOMPARE(messages.prompts(),
             QStringList{QStringLiteral("Changes have been saved to the game file!")});
}

}  // namespace

// A window Save killed at any moment is held by the step it recorded before its first write: the
// history tells how far it got, and undo takes the file back to the bytes before it exactly.
class TestSaveKills : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

    void killedSaveIsHeldAndTakenBackExactly_data() {
        QTest::addColumn<int>("dieAt");  // the write the Save dies at; past the last: after them
        QTest::addColumn<bool>("half");
        QTest::addColumn<QString>("told");  // what `history` says of the file, if anything
        const QString none;
        const QString notLanded = QStringLiteral("did not land");
        const QString inPart = QStringLiteral("may not have landed whole");
        QTest::newRow("before its first write") << 1 << false << notLanded;
        QTest::newRow("half-way through the first blank") << 1 << true << inPart;
        QTest::newRow("a field left as its blank") << 2 << false << inPart;
        QTest::newRow("after the first field") << 3 << false << inPart;
        QTest::newRow("mid-way") << 26 << false << inPart;
        QTest::newRow("half-way through a write mid-way") << 27 << true << inPart;
        QTest::newRow("before the last write") << kWrites << false << inPart;
        QTest::newRow("half-way through the last write") << kWrites << true << inPart;
        QTest::newRow("after its writes, before its check") << kWrites + 1 << false << none;
    }
    void killedSaveIsHeldAndTakenBackExactly() {
        QFETCH(int, dieAt);
        QFETCH(bool, half);
        QFETCH(QString, told);
        GameFixture fixture;
        const DroppedHistory dropped(fixture.path());
        QVERIFY(KeptOriginals::keep(fixture.path(), fixture.original()).ok());
        QString title;
        killSave(fixture.path(), dieAt, half, title);
        if (QTest::currentTestFailed()) {
            return;
        }

        const std::optional<GameHistory> history = historyOf(fixture.path());
        QVERIFY(history);
        QCOMPARE(history->steps().size(), 1);
        QCOMPARE(history->steps().last().cause, title);
        QCOMPARE(history->steps().last().before, fileMarkOf(fixture.original()));
        const CliRun listed = runCli({QStringLiteral("history"), fixture.path()});
        QCOMPARE(listed.status, 0);
        if (told.isEmpty()) {
            QVERIFY2(!listed.err.contains(QStringLiteral("warning")), qPrintable(listed.err));
        } else {
            QVERIFY2(listed.err.contains(told), qPrintable(listed.err));
        }

        if (told == QStringLiteral("did not land")) {
            COMPARE_FILE(fixture.current(), fixture.original());
            return;
        }
        QVERIFY(fixture.current() != fixture.original());
        const CliRun undone = runCli({QStringLiteral("undo"), fixture.path()});
        QVERIFY2(undone.status == 0, qPrintable(undone.err));
        COMPARE_FILE(fixture.current(), fixture.original());
        // Redo makes the whole Save, as it was planned.
        const CliRun redone = runCli({QStringLiteral("redo"), fixture.path()});
        QVERIFY2(redone.status == 0, qPrintable(redone.err));
        const std::optional<GameHistory> after = historyOf(fixture.path());
        QVERIFY(after);
        QCOMPARE(fileMarkOf(fixture.current()), after->steps().first().after);
    }

    // The next Save after a Save killed part-way finishes the one cut short before it writes:
    // the file is exactly what the first Save meant, as a twin whose Save was never killed.
    void nextSaveFinishesTheOneKilled() {
        GameFixture fixture;
        GameFixture twin;
        const DroppedHistory dropped(fixture.path());
        const DroppedHistory droppedTwin(twin.path());
        for (const GameFixture* each : {&fixture, &twin}) {
            QVERIFY(KeptOriginals::keep(each->path(), each->original()).ok());
        }
        QString title;
        killSave(fixture.path(), 27, true, title);
        killSave(twin.path(), kWrites + 1, false, title);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(fixture.current() != twin.current());
        save(fixture.path());
        COMPARE_FILE(fixture.current(), twin.current());
        const std::optional<GameHistory> history = historyOf(fixture.path());
        QVERIFY(history);
        QCOMPARE(history->standingOf(fixture.current()), GameHistory::Standing::AsLastLeft);
    }
};

QTEST_MAIN(TestSaveKills)
#include "tst_save_kills.moc"
