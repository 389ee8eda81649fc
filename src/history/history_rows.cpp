/*
 * Stores and reads one game file's history as SQLite rows: the kept original, the steps with their
 * byte ranges, the undo and redo stacks, and the source of each field. The stacks are linked nodes
 * that are added and never changed, so the number of a top node names a whole stack, and each step
 * records the tops it started from and left. addStep derives the new tops from the previous step,
 * writes the rows, then moves the field sources to the new undo top. Only addSourceTables opens a
 * transaction; for the other writers that is up to the caller.
 */
#include "history/history_rows.h"

#include "history/sqlite_statement.h"
#include "history/step_record.h"

#include <QCoreApplication>
#include <QHash>

#include <sqlite3.h>

#include <algorithm>

namespace HistoryRows {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("HistoryRows", text);
}

// The kept original in one row; each step in one, with the stacks it starts from and leaves; its
// ranges by step; the nodes of the undo and redo stacks, each a step on top of the node below.
constexpr const char* kTables = R"(
CREATE TABLE meta(
    id INTEGER PRIMARY KEY CHECK (id = 1),
    game_key BLOB NOT NULL,
    kept_at INTEGER NOT NULL,
    size INTEGER NOT NULL,
    xxh128 TEXT NOT NULL);
CREATE TABLE steps(
    number INTEGER PRIMARY KEY,
    at INTEGER NOT NULL,
    kind TEXT NOT NULL,
    cause TEXT NOT NULL,
    changes TEXT NOT NULL,
    takes_back TEXT NOT NULL,
    target INTEGER NOT NULL,
    before_size INTEGER NOT NULL,
    before_sum TEXT NOT NULL,
    after_size INTEGER NOT NULL,
    after_sum TEXT NOT NULL,
    prior_done INTEGER NOT NULL,
    prior_redo INTEGER NOT NULL,
    done INTEGER NOT NULL,
    redo INTEGER NOT NULL);
CREATE TABLE ranges(
    step INTEGER NOT NULL,
    position INTEGER NOT NULL,
    offset INTEGER NOT NULL,
    before BLOB NOT NULL,
    after BLOB NOT NULL,
    PRIMARY KEY (step, position));
CREATE TABLE stack(
    node INTEGER PRIMARY KEY,
    step INTEGER NOT NULL,
    below INTEGER NOT NULL);
)";

// Each field's source as the undo stack gives it, kept as the stack moves so that reading it
// does not grow with the history. A node pushed sets the fields its step names (a restore's
// clears every field first), and keeps in shadows what each of them held below it; a node taken
// off puts its shadows back. What the fields hold is a matter of the nodes from the top down
// alone, so a node's shadows stay true however often it is pushed. sources_at names the node
// the sources stand at.
constexpr const char* kSourceTables = R"(
CREATE TABLE sources(
    key TEXT PRIMARY KEY,
    step INTEGER NOT NULL,
    source TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE shadows(
    node INTEGER NOT NULL,
    key TEXT NOT NULL,
    step INTEGER,
    source TEXT,
    PRIMARY KEY (node, key)) WITHOUT ROWID;
CREATE TABLE sources_at(
    id INTEGER PRIMARY KEY CHECK (id = 1),
    node INTEGER NOT NULL);
INSERT INTO sources_at(id, node) VALUES (1, 0);
)";

// What a file's bytes are looked up by, in every history: the step that left them, by the first
// eight digits of its checksum, which tell steps apart as well as the whole at a third of the
// index's size.
constexpr const char* kFromOneToTwo = R"(
CREATE INDEX steps_after ON steps(substr(after_sum, 1, 8));
PRAGMA user_version = 2;
)";

// rowOf reads these columns by position, so a change to their order or number must be made there
// too. The text ends in a space because callers append their WHERE clause directly.
constexpr const char* kStepColumns =
    "SELECT number, at, kind, cause, changes, takes_back, target, before_size, before_sum, "
    "after_size, after_sum, prior_done, prior_redo, done, redo FROM steps ";

// The last field marks the error as damage, which sets it apart from a passing failure such as a
// database in use.
FileError unreadable(const HistoryDatabase& database, int number) {
    return FileError{database.path(), tr("step %1 cannot be read").arg(number), false, true};
}

// Turns the current row of a kStepColumns query into a step and the stack tops stored with it. The
// step's ranges stay empty: they live in a table of their own and the caller adds them.
FileResult<StepRow> rowOf(const HistoryDatabase& database, const SqliteStatement& row) {
    StepRow read;
    Step& step = read.step;
    step.number = int(row.integer(0));
    step.at = QDateTime::fromMSecsSinceEpoch(row.integer(1), Qt::UTC);
    const std::optional<StepKind> kind = StepRecord::kindNamed(row.text(2));
    step.cause = row.text(3);
    // Both columns are written as text and read here as a blob, which gives the parsers the stored
    // bytes with no conversion to a QString and back.
    const std::optional<QList<StepChange>> changes = StepRecord::changesOf(row.blob(4));
    const std::optional<QList<int>> takesBack = StepRecord::numbersOf(row.blob(5));
    // A kind, change list or number list that does not parse makes the whole step damage; no
    // half-read step is handed on.
    if (!kind || !changes || !takesBack) {
        return unreadable(database, step.number);
    }
    step.kind = *kind;
    step.changes = *changes;
    step.takesBack = *takesBack;
    step.target = int(row.integer(6));
    step.before = {row.integer(7), row.text(8).toLatin1()};
    step.after = {row.integer(9), row.text(10).toLatin1()};
    // These are node numbers in the stack table, not step numbers. 0 stands for an empty stack.
    read.prior = {row.integer(11), row.integer(12)};
    read.after = {row.integer(13), row.integer(14)};
    return read;
}

// Ranges come back in the order the step recorded them. That order matters, because undo applies
// them in reverse, and a range may depend on the ones before it.
FileResult<QList<StepRange>> rangesOf(HistoryDatabase& database, int number) {
    SqliteStatement ranges(database.handle(),
                           "SELECT offset, before, after FROM ranges WHERE step = ? "
                           "ORDER BY position");
    ranges.bind(1, number);
    QList<StepRange> read;
    int result = 0;
    while ((result = ranges.step()) == SQLITE_ROW) {
        read.append({ranges.integer(0), ranges.blob(1), ranges.blob(2)});
    }
    if (result != SQLITE_DONE) {
        return database.failure(result);
    }
    return read;
}

// Puts step number on top of the stack whose top node is top and returns the new top. The node
// below is left as it was, so a top recorded earlier still leads to the same stack. With top 0 the
// new node is the bottom of a stack.
FileResult<qint64> push(HistoryDatabase& database, qint64 top, int number) {
    SqliteStatement node(database.handle(), "INSERT INTO stack(step, below) VALUES (?, ?)");
    node.bind(1, number).bind(2, top);
    if (const int result = node.run(); result != SQLITE_DONE) {
        return database.failure(result);
    }
    // node is the table's INTEGER PRIMARY KEY, which in SQLite is the rowid itself, so the last
    // inserted rowid is the new node's number.
    return sqlite3_last_insert_rowid(database.handle());
}

// The stack without its topmost node of step number (as it was where there is none): the nodes
// above it are pushed again on the one below it.
FileResult<qint64> removeOne(HistoryDatabase& database, qint64 top, int number) {
    SqliteStatement node(database.handle(), "SELECT step, below FROM stack WHERE node = ?");
    // The steps passed on the way down, topmost first, kept so that they can be put back over the
    // gap.
    QList<int> above;
    qint64 at = top;
    while (at != 0) {
        node.bind(1, at);
        const int result = node.step();
        if (result != SQLITE_ROW) {
            return result == SQLITE_DONE
                       ? FileError{database.path(), tr("the history's undo stack is broken"), false,
                                   true}
                       : database.failure(result);
        }
        const int step = int(node.integer(0));
        const qint64 below = node.integer(1);
        // SQLite takes new bindings only on a statement that has been reset, and a reset gives up
        // the row. Both columns are therefore read before it, and the reset comes before the next
        // bind.
        node.reset();
        if (step == number) {
            qint64 rebuilt = below;
            // Walked backwards, so the lowest step goes back first. With nodes 1, 2 and 3 for
            // steps 1, 2 and 3, removing step 2 gathers step 3 and pushes it on node 1 as node 4,
            // which is the new top. Node 3 still lies on node 2 for the steps that recorded it.
            // Removing the topmost step pushes nothing and just returns the node below.
            for (auto each = above.crbegin(); each != above.crend(); ++each) {
                FileResult<qint64> pushed = push(database, rebuilt, *each);
                if (!pushed.ok()) {
                    return pushed.error();
                }
                rebuilt = pushed.value();
            }
            return rebuilt;
        }
        above.append(step);
        at = below;
    }
    return top;
}

// For a node number that a stack or another node names but the table does not hold, or a link that
// cannot belong to a stack. It counts as damage.
FileError brokenStack(const HistoryDatabase& database) {
    return FileError{database.path(), tr("the history's undo stack is broken"), false, true};
}

// A node of the undo stack with what its step names.
struct Node {
    // 0 when the node is the bottom of its stack.
    qint64 below = 0;
    int step = 0;
    // Set for a step that went back to the original, after which no source from below applies any
    // more.
    bool restore = false;
    // The fields the step set, each with the mod or patch that set it (the first the step
    // names for a field).
    QList<std::pair<QString, QString>> sets;
};

// Reads what pushSources and popSources need to know of one node. The LEFT JOIN tells two cases
// apart: a missing node gives no row and means a broken stack, while a node whose step is missing
// still gives a row, with a NULL kind.
FileResult<Node> nodeAt(HistoryDatabase& database, qint64 at) {
    SqliteStatement row(database.handle(),
                        "SELECT stack.below, stack.step, steps.kind, steps.changes FROM stack "
                        "LEFT JOIN steps ON steps.number = stack.step WHERE stack.node = ?");
    row.bind(1, at);
    const int result = row.step();
    if (result != SQLITE_ROW) {
        return result == SQLITE_DONE ? brokenStack(database) : database.failure(result);
    }
    Node node{row.integer(0), int(row.integer(1)), false, {}};
    // A node of a step the history does not hold sets nothing; the way back tells that step.
    if (row.isNull(2)) {
        return node;
    }
    node.restore = StepRecord::kindNamed(row.text(2)) == StepKind::Restore;
    const std::optional<QList<StepChange>> changes = StepRecord::changesOf(row.blob(3));
    if (!changes) {
        return unreadable(database, node.step);
    }
    for (const StepChange& change : *changes) {
        // The first change to name a field wins. For changes (a, X), (b, Y), (a, Z) the node sets
        // a from X and b from Y. Changes without a key belong to no field and are passed over.
        const bool named = std::ranges::any_of(
            node.sets, [&change](const auto& set) { return set.first == change.key; });
        if (!change.key.isEmpty() && !named) {
            node.sets.append({change.key, change.source});
        }
    }
    return node;
}

// Runs a statement that returns no rows; any result but SQLITE_DONE becomes the connection's
// error.
FileResult<> run(HistoryDatabase& database, SqliteStatement& statement) {
    if (const int result = statement.run(); result != SQLITE_DONE) {
        return database.failure(result);
    }
    return {};
}

// Puts one node on top of the sources, first saving in shadows what it covers. The sources must
// stand at the node below this one, or the shadows would save the state of some other stack.
FileResult<> pushSources(HistoryDatabase& database, qint64 at, const Node& node) {
    if (node.restore) {
        // The order of the three is fixed. Shadows left by an earlier push of this node go first,
        // since the plain INSERT would collide with their primary key; then every source is saved,
        // and only then are the sources emptied.
        SqliteStatement clear(database.handle(), "DELETE FROM shadows WHERE node = ?");
        SqliteStatement keep(database.handle(),
                             "INSERT INTO shadows(node, key, step, source) "
                             "SELECT ?, key, step, source FROM sources");
        SqliteStatement drop(database.handle(), "DELETE FROM sources");
        clear.bind(1, at);
        keep.bind(1, at);
        for (SqliteStatement* each : {&clear, &keep, &drop}) {
            if (auto done = run(database, *each); !done.ok()) {
                return done;
            }
        }
    }
    // A field with no source yet still gets a shadow, with NULL for step and source, because a
    // subquery without a row gives NULL. popSources uses that shadow to know that the field must
    // be removed and nothing put back.
    SqliteStatement shadow(database.handle(),
                           "INSERT OR REPLACE INTO shadows(node, key, step, source) SELECT ?1, ?2, "
                           "(SELECT step FROM sources WHERE key = ?2), "
                           "(SELECT source FROM sources WHERE key = ?2)");
    SqliteStatement set(database.handle(),
                        "INSERT OR REPLACE INTO sources(key, step, source) VALUES (?, ?, ?)");
    for (const auto& [key, source] : node.sets) {
        // A restore has already saved every field above. Saving again here would read the emptied
        // sources and write NULL over a good shadow.
        if (!node.restore) {
            shadow.bind(1, at).bind(2, key);
            if (auto done = run(database, shadow); !done.ok()) {
                return done;
            }
            shadow.reset();
        }
        // Comes after the shadow, which has to see the old value. If step 2 set a field and this
        // node's step 5 sets it too, the shadow holds step 2 and the source now names step 5.
        set.bind(1, key).bind(2, node.step).bind(3, source);
        if (auto done = run(database, set); !done.ok()) {
            return done;
        }
        set.reset();
    }
    return {};
}

// Undoes pushSources for the node the sources stand at: what the node set is removed, then what it
// covered is put back from its shadows. The shadows themselves stay in the table.
FileResult<> popSources(HistoryDatabase& database, qint64 at, const Node& node) {
    // A restore began from no sources at all, so whatever is there now was set by it and goes.
    // Fields that only the restore set may have no shadow, so a delete by shadow keys would leave
    // them behind.
    if (node.restore) {
        if (auto dropped = database.exec("DELETE FROM sources"); !dropped.ok()) {
            return dropped;
        }
    } else {
        SqliteStatement drop(database.handle(),
                             "DELETE FROM sources WHERE key IN "
                             "(SELECT key FROM shadows WHERE node = ?)");
        drop.bind(1, at);
        if (auto dropped = run(database, drop); !dropped.ok()) {
            return dropped;
        }
    }
    // A plain INSERT works because the keys were deleted just before. Shadows with a NULL step
    // mark fields that had no source below, and those stay absent.
    SqliteStatement back(database.handle(),
                         "INSERT INTO sources(key, step, source) SELECT key, step, source "
                         "FROM shadows WHERE node = ? AND step IS NOT NULL");
    back.bind(1, at);
    return run(database, back);
}

// Moves the sources from the node they stand at to the node to: the nodes above where the two
// stacks meet are taken off the one and pushed from the other, so the cost is that of the
// move, not of the stack's height.
FileResult<> moveSources(HistoryDatabase& database, qint64 to) {
    // The single row says where the sources stand now. If it is gone there is no telling what they
    // describe, so that counts as damage.
    SqliteStatement at(database.handle(), "SELECT node FROM sources_at WHERE id = 1");
    if (const int result = at.step(); result != SQLITE_ROW) {
        return result == SQLITE_DONE ? brokenStack(database) : database.failure(result);
    }
    // Holds each node read on the way down, so that taking it off or pushing it afterwards needs
    // no second query.
    QHash<qint64, Node> nodes;
    const auto below = [&](qint64 node) -> FileResult<qint64> {
        if (!nodes.contains(node)) {
            FileResult<Node> read = nodeAt(database, node);
            if (!read.ok()) {
                return read.error();
            }
            nodes.insert(node, read.value());
        }
        return nodes.value(node).below;
    };
    // The two paths, each starting at its top and growing downwards: up from where the sources
    // stand, down from where they are to stand.
    QList<qint64> up{at.integer(0)};
    QList<qint64> down{to};
    // Both paths go down one node a round until the end of one lies on the other. Stacks that
    // share no node meet at 0. From node 3 (3, 2, 1) to node 4, which lies on 1, the paths become
    // 3, 2, 1 and 4, 1, 0, and they meet at 1: 3 and 2 are popped and 4 is pushed.
    for (;;) {
        if (down.contains(up.last()) || up.contains(down.last())) {
            break;
        }
        for (QList<qint64>* side : {&up, &down}) {
            if (side->last() != 0) {
                const FileResult<qint64> next = below(side->last());
                if (!next.ok()) {
                    return next.error();
                }
                // Nodes only ever lie on nodes made before them; anything else is no stack.
                if (next.value() >= side->last()) {
                    // Without this check, links that run in a circle could keep the walk from ever
                    // ending.
                    return brokenStack(database);
                }
                side->append(next.value());
            }
        }
    }
    const qint64 meet = down.contains(up.last()) ? up.last() : down.last();
    // Topmost first, because each node's shadows describe the state directly below it.
    for (const qint64 node : up.first(up.indexOf(meet))) {
        if (auto popped = popSources(database, node, nodes.value(node)); !popped.ok()) {
            return popped;
        }
    }
    // The path down was gathered from the top, so it is walked backwards to push the lowest node
    // first. Each push then saves the state its node really lies on.
    const QList<qint64> pushed = down.first(down.indexOf(meet));
    for (auto node = pushed.crbegin(); node != pushed.crend(); ++node) {
        if (!nodes.contains(*node)) {
            FileResult<Node> read = nodeAt(database, *node);
            if (!read.ok()) {
                return read.error();
            }
            nodes.insert(*node, read.value());
        }
        if (auto done = pushSources(database, *node, nodes.value(*node)); !done.ok()) {
            return done;
        }
    }
    // sources and sources_at must change together. If one were kept without the other, the next
    // move would set out from the wrong node, so both belong in one transaction.
    SqliteStatement moved(database.handle(), "UPDATE sources_at SET node = ? WHERE id = 1");
    moved.bind(1, to);
    return run(database, moved);
}

}  // namespace

// Returns the schema version, or 0 for a database with nothing in it yet, which is ready for
// makeSchema. A version other than 0 is passed on unjudged, so the caller decides whether it can
// work with it.
FileResult<int> schemaOf(HistoryDatabase& database) {
    SqliteStatement version(database.handle(), "PRAGMA user_version");
    if (const int result = version.step(); result != SQLITE_ROW) {
        return database.failure(result);
    }
    const int schema = int(version.integer(0));
    if (schema != 0) {
        return schema;
    }
    // Version 0 is also what SQLite reports for a database that never set one, so only the absence
    // of any table or index shows that this one is new.
    SqliteStatement tables(database.handle(), "SELECT count(*) FROM sqlite_schema");
    if (const int result = tables.step(); result != SQLITE_ROW) {
        return database.failure(result);
    }
    if (tables.integer(0) != 0) {
        return FileError{database.path(), tr("it holds tables that are no history of Korvane"),
                         false, true};
    }
    return 0;
}

// Sets up an empty database. The scripts create without IF NOT EXISTS, so a second call fails. The
// version is set by the last statement, and a caller that wraps the call in a transaction, as the
// repair does, never leaves tables without it.
FileResult<> makeSchema(HistoryDatabase& database) {
    if (auto made = database.exec(kTables); !made.ok()) {
        return made;
    }
    if (auto made = database.exec(kSourceTables); !made.ok()) {
        return made;
    }
    return migrateFromOne(database);
}

// Adds the checksum index and sets version 2. The source tables are no part of this step:
// addSourceTables goes by whether they are there, not by the version.
FileResult<> migrateFromOne(HistoryDatabase& database) {
    return database.exec(kFromOneToTwo);
}

namespace {

// One table answers for all three, since a single script creates them and sources_at is the last
// it creates.
FileResult<bool> hasSourceTables(HistoryDatabase& database) {
    SqliteStatement table(
        database.handle(),
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sources_at'");
    const int result = table.step();
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        return database.failure(result);
    }
    return result == SQLITE_ROW;
}

}  // namespace

// Gives a history without source tables the tables and fills them from its undo stack; where they
// are already there it does nothing. It begins a transaction, and SQLite does not nest them, so it
// must not be called inside one.
FileResult<> addSourceTables(HistoryDatabase& database) {
    const FileResult<bool> there = hasSourceTables(database);
    if (!there.ok() || there.value()) {
        return there.ok() ? FileResult<>() : FileResult<>(there.error());
    }
    if (auto begun = database.exec("BEGIN IMMEDIATE"); !begun.ok()) {
        return begun;
    }
    FileResult<> migrated = database.exec(kSourceTables);
    if (migrated.ok()) {
        // The new tables stand at node 0 with no sources. Moving them to the undo top the last
        // step left pushes that whole stack once, bottom first. A history without steps is already
        // right at node 0.
        const FileResult<int> last = lastNumber(database);
        if (!last.ok()) {
            migrated = last.error();
        } else if (last.value() > 0) {
            const FileResult<std::optional<StepRow>> row =
                stepNumbered(database, last.value(), false);
            migrated = !row.ok()      ? FileResult<>(row.error())
                       : !row.value() ? FileResult<>(unreadable(database, last.value()))
                                      : moveSources(database, row.value()->after.done);
        }
    }
    if (migrated.ok()) {
        migrated = database.exec("COMMIT");
    }
    // This covers a failed COMMIT as well, so the connection is not left inside an open
    // transaction.
    if (!migrated.ok()) {
        (void)database.exec("ROLLBACK");
    }
    return migrated;
}

// The source each field has at the undo top the sources stand at, ordered by field key, with the
// time and cause of the step that set it. The source tables must exist.
FileResult<QList<FieldSource>> fieldSources(HistoryDatabase& database) {
    SqliteStatement rows(database.handle(),
                         "SELECT sources.key, sources.step, sources.source, steps.at, steps.cause "
                         "FROM sources JOIN steps ON steps.number = sources.step "
                         "ORDER BY sources.key");
    QList<FieldSource> read;
    int result = 0;
    while ((result = rows.step()) == SQLITE_ROW) {
        read.append({rows.text(0), int(rows.integer(1)),
                     QDateTime::fromMSecsSinceEpoch(rows.integer(3), Qt::UTC), rows.text(4),
                     rows.text(2)});
    }
    if (result != SQLITE_DONE) {
        return database.failure(result);
    }
    return read;
}

// An empty result means no original has been recorded, which is not an error. The key is handed
// back as raw bytes, the form a file path has on the system.
FileResult<std::optional<Original>> original(HistoryDatabase& database) {
    SqliteStatement row(database.handle(),
                        "SELECT game_key, kept_at, size, xxh128 FROM meta WHERE id = 1");
    const int result = row.step();
    if (result == SQLITE_DONE) {
        return std::optional<Original>();
    }
    if (result != SQLITE_ROW) {
        return database.failure(result);
    }
    return std::optional<Original>(Original{row.blob(0),
                                            QDateTime::fromMSecsSinceEpoch(row.integer(1), Qt::UTC),
                                            row.integer(2), row.text(3).toLatin1()});
}

// The row id is fixed at 1, so a second original fails on the primary key and the first is never
// overwritten.
FileResult<> keepOriginal(HistoryDatabase& database, const Original& original) {
    SqliteStatement row(database.handle(),
                        "INSERT INTO meta(id, game_key, kept_at, size, xxh128) "
                        "VALUES (1, ?, ?, ?, ?)");
    row.bind(1, original.key)
        .bind(2, original.keptAt.toMSecsSinceEpoch())
        .bind(3, original.size)
        .bind(4, QString::fromLatin1(original.xxh128));
    if (const int result = row.run(); result != SQLITE_DONE) {
        return database.failure(result);
    }
    return {};
}

// max() gives one row even when there are no steps. Its value is then NULL, which SQLite reads as
// the integer 0, so 0 means no steps.
FileResult<int> lastNumber(HistoryDatabase& database) {
    SqliteStatement last(database.handle(), "SELECT max(number) FROM steps");
    if (const int result = last.step(); result != SQLITE_ROW) {
        return database.failure(result);
    }
    return int(last.integer(0));
}

// An empty result means there is no such step. With ranges false the step's ranges are left
// unread, so an empty list then does not say that the step changed no bytes.
FileResult<std::optional<StepRow>> stepNumbered(HistoryDatabase& database, int number,
                                                bool ranges) {
    SqliteStatement row(database.handle(),
                        (QByteArray(kStepColumns) + "WHERE number = ?").constData());
    row.bind(1, number);
    const int result = row.step();
    if (result == SQLITE_DONE) {
        return std::optional<StepRow>();
    }
    if (result != SQLITE_ROW) {
        return database.failure(result);
    }
    FileResult<StepRow> read = rowOf(database, row);
    if (!read.ok()) {
        return read.error();
    }
    if (ranges) {
        FileResult<QList<StepRange>> its = rangesOf(database, number);
        if (!its.ok()) {
            return its.error();
        }
        read.value().step.ranges = its.value();
    }
    return std::optional<StepRow>(read.value());
}

// Steps from first onwards, oldest first. The ranges come from one second query merged into the
// list, not from a query per step.
FileResult<QList<Step>> steps(HistoryDatabase& database, int first, bool ranges) {
    SqliteStatement rows(
        database.handle(),
        (QByteArray(kStepColumns) + "WHERE number >= ? ORDER BY number").constData());
    rows.bind(1, first);
    QList<Step> read;
    int result = 0;
    while ((result = rows.step()) == SQLITE_ROW) {
        FileResult<StepRow> row = rowOf(database, rows);
        if (!row.ok()) {
            return row.error();
        }
        read.append(row.value().step);
    }
    if (result != SQLITE_DONE) {
        return database.failure(result);
    }
    if (!ranges) {
        return read;
    }
    SqliteStatement all(database.handle(),
                        "SELECT step, offset, before, after FROM ranges WHERE step >= ? "
                        "ORDER BY step, position");
    all.bind(1, first);
    qsizetype at = 0;
    while ((result = all.step()) == SQLITE_ROW) {
        const int number = int(all.integer(0));
        // Both lists are sorted by step number, so the position only moves forward. With steps 4,
        // 5 and 6 and ranges for 4 and 6 alone, it passes over 5, whose ranges stay empty.
        while (at < read.size() && read.at(at).number < number) {
            ++at;
        }
        // The step these bytes belong to is not in the list. They are reported as damage, since
        // dropping them would hide that a step has been lost.
        if (at == read.size() || read.at(at).number != number) {
            return FileError{database.path(),
                             tr("it holds bytes of a step %1 it does not have").arg(number), false,
                             true};
        }
        read[at].ranges.append({all.integer(1), all.blob(2), all.blob(3)});
    }
    if (result != SQLITE_DONE) {
        return database.failure(result);
    }
    return read;
}

// Hands over the steps from last (included) down to the oldest, each with its ranges, until each
// returns false; stopping that way is a success. Only one step is read at a time, so a search that
// ends early does not load the rest of the history.
FileResult<> eachStepNewestFirst(HistoryDatabase& database, int last,
                                 const std::function<FileResult<bool>(const Step&)>& each) {
    SqliteStatement rows(
        database.handle(),
        (QByteArray(kStepColumns) + "WHERE number <= ? ORDER BY number DESC").constData());
    rows.bind(1, last);
    SqliteStatement ranges(database.handle(),
                           "SELECT offset, before, after FROM ranges WHERE step = ? "
                           "ORDER BY position");
    int result = 0;
    while ((result = rows.step()) == SQLITE_ROW) {
        FileResult<StepRow> row = rowOf(database, rows);
        if (!row.ok()) {
            return row.error();
        }
        Step& step = row.value().step;
        ranges.bind(1, step.number);
        int ranged = 0;
        while ((ranged = ranges.step()) == SQLITE_ROW) {
            step.ranges.append({ranges.integer(0), ranges.blob(1), ranges.blob(2)});
        }
        // The one statement serves every step, so it is reset before the next bind.
        ranges.reset();
        if (ranged != SQLITE_DONE) {
            return database.failure(ranged);
        }
        const FileResult<bool> more = each(step);
        if (!more.ok()) {
            return more.error();
        }
        if (!more.value()) {
            return {};
        }
    }
    if (result != SQLITE_DONE) {
        return database.failure(result);
    }
    return {};
}

// Records a step that follows directly on step number - 1, which must be there unless this is step
// 1. The steps, ranges, stack and source tables all change, so the call belongs in a transaction
// of the caller's.
FileResult<> addStep(HistoryDatabase& database, const Step& step) {
    Stacks prior;
    if (step.number > 1) {
        FileResult<std::optional<StepRow>> last = stepNumbered(database, step.number - 1, false);
        if (!last.ok()) {
            return last.error();
        }
        if (!last.value()) {
            return unreadable(database, step.number - 1);
        }
        const StepRow& before = *last.value();
        // A step this one finds undone never reached the file: its write stopped after it was
        // recorded, and the stacks go on from where it started.
        const bool landed =
            !(step.before == before.step.before && before.step.before != before.step.after);
        prior = landed ? before.after : before.prior;
    }
    Stacks after = prior;
    // Both helpers change the top they are given only on success.
    const auto pushed = [&](qint64& stack, int number) -> FileResult<> {
        FileResult<qint64> node = push(database, stack, number);
        if (!node.ok()) {
            return node.error();
        }
        stack = node.value();
        return {};
    };
    const auto removed = [&](qint64& stack, int number) -> FileResult<> {
        FileResult<qint64> node = removeOne(database, stack, number);
        if (!node.ok()) {
            return node.error();
        }
        stack = node.value();
        return {};
    };
    FileResult<> moved;
    // Say steps 1, 2 and 3 are changes on nodes 1, 2 and 3. Undoing step 3 takes the undo top back
    // to node 2 and puts step 3 on the redo stack as node 4; redoing it empties the redo stack and
    // puts step 3 on node 2 as node 5. Undo and redo steps never go on a stack under their own
    // number.
    switch (step.kind) {
        case StepKind::Change:
        case StepKind::Back:
        case StepKind::Restore:
            moved = pushed(after.done, step.number);
            // Any new change ends what could be redone. Only the top is dropped; the nodes stay,
            // because earlier steps still name them.
            after.redoable = 0;
            break;
        case StepKind::Undo:
            for (const int taken : step.takesBack) {
                if (moved = removed(after.done, taken); moved.ok()) {
                    moved = pushed(after.redoable, taken);
                }
            }
            break;
        case StepKind::Redo:
            for (const int made : step.takesBack) {
                if (moved = removed(after.redoable, made); moved.ok()) {
                    moved = pushed(after.done, made);
                }
            }
            break;
    }
    if (!moved.ok()) {
        return moved.error();
    }
    // Both pairs of tops are stored: the next step starts from done and redo if this one landed,
    // and from prior_done and prior_redo if it did not.
    SqliteStatement row(database.handle(),
                        "INSERT INTO steps(number, at, kind, cause, changes, takes_back, target, "
                        "before_size, before_sum, after_size, after_sum, prior_done, prior_redo, "
                        "done, redo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    row.bind(1, step.number)
        .bind(2, step.at.toMSecsSinceEpoch())
        .bind(3, StepRecord::kindName(step.kind))
        .bind(4, step.cause)
        .bind(5, QString::fromUtf8(StepRecord::changesText(step.changes)))
        .bind(6, QString::fromUtf8(StepRecord::numbersText(step.takesBack)))
        .bind(7, step.target)
        .bind(8, step.before.size)
        .bind(9, QString::fromLatin1(step.before.checksum))
        .bind(10, step.after.size)
        .bind(11, QString::fromLatin1(step.after.checksum))
        .bind(12, prior.done)
        .bind(13, prior.redoable)
        .bind(14, after.done)
        .bind(15, after.redoable);
    if (const int result = row.run(); result != SQLITE_DONE) {
        return database.failure(result);
    }
    SqliteStatement range(database.handle(),
                          "INSERT INTO ranges(step, position, offset, before, after) "
                          "VALUES (?, ?, ?, ?, ?)");
    // The index is stored as the position, which is what lets the readers return the ranges in
    // this order.
    for (qsizetype i = 0; i < step.ranges.size(); ++i) {
        const StepRange& each = step.ranges.at(i);
        range.bind(1, step.number)
            .bind(2, i)
            .bind(3, each.offset)
            .bind(4, each.before)
            .bind(5, each.after);
        if (const int result = range.run(); result != SQLITE_DONE) {
            return database.failure(result);
        }
        range.reset();
    }
    // Must come after the step's row is written: nodeAt reads the kind and changes from that row,
    // and without it the new node would seem to set no field.
    return moveSources(database, after.done);
}

// The step numbers of a whole stack, bottom first, so the next step to undo or redo is the last in
// the list. A top of 0 gives an empty list.
FileResult<QList<int>> stackOf(HistoryDatabase& database, qint64 top) {
    SqliteStatement node(database.handle(), "SELECT step, below FROM stack WHERE node = ?");
    QList<int> numbers;
    for (qint64 at = top; at != 0;) {
        node.bind(1, at);
        const int result = node.step();
        if (result != SQLITE_ROW) {
            return result == SQLITE_DONE
                       ? FileError{database.path(), tr("the history's undo stack is broken"), false,
                                   true}
                       : database.failure(result);
        }
        numbers.append(int(node.integer(0)));
        at = node.integer(1);
        node.reset();
    }
    std::reverse(numbers.begin(), numbers.end());
    return numbers;
}

// The step number at the top of a stack, read without walking the rest. 0 means an empty stack and
// cannot be mistaken for a step, as steps count from 1.
FileResult<int> topOf(HistoryDatabase& database, qint64 top) {
    if (top == 0) {
        return 0;
    }
    SqliteStatement node(database.handle(), "SELECT step FROM stack WHERE node = ?");
    node.bind(1, top);
    const int result = node.step();
    if (result != SQLITE_ROW) {
        return result == SQLITE_DONE
                   ? FileError{database.path(), tr("the history's undo stack is broken"), false,
                               true}
                   : database.failure(result);
    }
    return int(node.integer(0));
}

}  // namespace HistoryRows
