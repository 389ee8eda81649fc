/*
 * Runs rounds of lock, read, plan and then write or ask, until one round returns. A question ends
 * its round, and a yes starts another that plans afresh, so no plan made before the question is
 * ever written. Across rounds only allowedFrom and the result being filled in are kept.
 */
#include "history/way_back.h"

#include "history/game_change.h"

FileResult<WayBackDone> takeWayBack(const QString& gamePath, const WayBack& way) {
    WayBackDone done;
    // The file as it was when writing over was allowed: a yes holds for those bytes alone.
    std::optional<QByteArray> allowedFrom;
    for (;;) {
        bool ask = false;
        {
            // Lives in this inner block so that its end releases the locks before the question
            // further down.
            FileResult<GameChange> opened =
                GameChange::open(gamePath, GameChange::Expect::AnyLength);
            if (!opened.ok()) {
                return opened.error();
            }
            GameChange& file = opened.value();
            // The earlier yes no longer counts, so a new plan that writes over anything is asked
            // about again.
            if (allowedFrom && *allowedFrom != file.bytes()) {
                done.planAgain = true;
                allowedFrom.reset();
            }
            const FileResult<GameHistory> history =
                GameHistory::read(gamePath, GameHistory::Depth::Quick);
            if (!history.ok()) {
                return history.error();
            }
            FileResult<GameHistory::Plan> plan = way.plan(history.value(), file.bytes());
            if (!plan.ok()) {
                // Damage is an error of the whole call; any other refusal to plan is a normal
                // result, told in noWay.
                if (plan.error().damaged) {
                    return plan.error();
                }
                done.noWay = plan.error();
                return done;
            }
            done.plan = plan.value();
            done.from = file.bytes();
            done.plan.cause.cause = way.cause;
            if (way.namer) {
                done.plan.cause.changes = way.namer(done.from, done.plan.bytes);
            }
            // Runs in every round, so after a yes the caller is told a second time.
            if (way.planned) {
                way.planned(history.value(), done.from, done.plan);
            }
            const bool overwrites = !done.plan.mismatches.isEmpty() || !done.plan.reachesTarget;
            if (overwrites && !allowedFrom) {
                // With asks false, writeOver is called right here under the locks. This comes
                // before the dry-run check, so a dry run can be declined too.
                if (!way.writeOver || (!way.asks && !way.writeOver(done.plan))) {
                    done.declined = true;
                    return done;
                }
                ask = way.asks;
            }
            if (!ask) {
                // A step that landed in part is finished even by a plan that adds nothing.
                if (way.dryRun || (done.plan.bytes == done.from && file.finishes() == 0)) {
                    return done;
                }
                if (auto written = file.write(done.plan.bytes, done.plan.cause, history.value());
                    !written.ok()) {
                    done.failedWrite = written.error();
                }
                // A write can fail after the file took its new bytes; then written and failedWrite
                // are both set.
                done.written = !done.failedWrite || done.failedWrite->replaced;
                return done;
            }
        }
        // The locks are let go: the question may stay open as long as its person likes.
        if (!way.writeOver(done.plan)) {
            done.declined = true;
            return done;
        }
        allowedFrom = done.from;
    }
}
