#include "widgets/field_rows.h"

#include "fields/screen_step.h"
#include "gamefile/code_page.h"
#include "gamefile/field_access.h"
#include "widgets/field_box.h"
#include "widgets/field_box_io.h"
#include "widgets/history_note.h"
#include "widgets/message_box.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("FieldRows", text);
}

// Whether the field was changed since the screen read it, in what its box would show: the
// file read before the Save's first write against what the box was given.
bool changedSinceLoaded(const FieldRow& row, const QByteArray& now) {
    const qint64 at = row.field.readPosition.offset();
    if (!row.loaded || at + row.field.width > now.size()) {
        return false;
    }
    const QString text = CodePage::decode(now.mid(at, row.field.width));
    return BoxText::loaded(text, row.field.width, row.kind) != *row.loaded;
}

}  // namespace

FileResult<> LoadFieldRows(const QString& gameFilePath, QList<FieldRow>& rows) {
    for (FieldRow& row : rows) {
        FileResult<QString> loaded = LoadFieldText(gameFilePath, row.field, *row.box, row.kind);
        if (!loaded.ok()) {
            return loaded.error();
        }
        row.loaded = loaded.value();
    }
    return {};
}

RowsSaved SaveFieldRows(const QString& gameFilePath, QList<FieldRow>& rows, const QString& cause,
                        const std::function<void(const FieldRow&)>& afterSaved) {
    FileResult<InPlaceStep> step = InPlaceStep::begin(gameFilePath);
    RowsSaved saved;
    if (!step.ok()) {
        saved.refused = step.error();
        return saved;
    }
    // Which rows are written, decided from the file as it is now, and what they will make of
    // it: recorded before the first write.
    QList<std::pair<qsizetype, QString>> toWrite;
    std::optional<QByteArray> planned = step.value().before();
    QList<ByteRun> writes;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const FieldRow& row = rows.at(i);
        const QString text = row.box->fieldText();
        const bool edited = !row.loaded || text != *row.loaded;
        if (changedSinceLoaded(row, step.value().before())) {
            if (!edited) {
                continue;
            }
            saved.overwritten.append(row.label);
        }
        toWrite.append({i, text});
        // A field the Save cannot write stops it there: nothing after it is planned.
        if (planned) {
            planned = withFieldText(*planned, row.field, text);
        }
        if (planned) {
            for (FilePos position : row.field.positions) {
                writes.append({position.offset(), row.field.width});
            }
        }
    }
    const QByteArray& before = step.value().before();
    if (auto recorded = planScreenStep(step.value(), planned.value_or(before), writes, cause);
        !recorded.ok()) {
        saved.refused = recorded.error();
        saved.overwritten.clear();
        return saved;
    }
    QStringList written;
    for (const auto& [i, text] : toWrite) {
        FieldRow& row = rows[i];
        if (auto stopped = SaveFieldText(gameFilePath, row.field, text); !stopped.ok()) {
            row.loaded.reset();
            QStringList notWritten;
            for (qsizetype rest = i; rest < rows.size(); ++rest) {
                notWritten.append(rows.at(rest).label);
            }
            // A row left as changed elsewhere is in neither list: it holds what it should.
            saved.failure = PartialWrite{PartialWrite::Wording::Texts,
                                         tr("The changes could not all be saved to the game file."),
                                         stopped.error(), written, notWritten};
            break;
        }
        written.append(row.label);
        // The field now holds the box's text padded with the blank: a Save tried again after a
        // failure further on finds it as written, not as changed elsewhere.
        row.loaded = text + QString(row.field.width - text.size(), QLatin1Char(' '));
        if (afterSaved) {
            afterSaved(row);
        }
    }
    if (const FileResult<> recorded = recordScreenStep(step.value(), cause); !recorded.ok()) {
        saved.notRecorded = recorded.error();
    }
    return saved;
}

bool reportRowsSaved(QWidget* screen, const RowsSaved& saved, const QString& confirmation) {
    if (saved.refused) {
        // Told as a Save that stopped before its first write, as every screen tells one.
        PartialWrite nothing;
        nothing.wording = PartialWrite::Wording::Texts;
        nothing.headline = tr("The changes could not all be saved to the game file.");
        nothing.error = *saved.refused;
        MessageBox::show(screen, nothing.prompt(), QString(), QMessageBox::Warning);
        return false;
    }
    const QString note = saved.notRecorded ? notRecordedNote(*saved.notRecorded) : QString();
    if (saved.failure) {
        MessageBox::show(screen, saved.failure->prompt() + note, QString(), QMessageBox::Warning);
        return false;
    }
    QString prompt = confirmation;
    if (!saved.overwritten.isEmpty()) {
        prompt += tr("\n\nChanged elsewhere since this screen was opened, and now overwritten "
                     "with your text: %1")
                      .arg(saved.overwritten.join(QStringLiteral(", ")));
    }
    MessageBox::show(screen, prompt + note, QString(),
                     saved.notRecorded ? QMessageBox::Warning : QMessageBox::NoIcon);
    return true;
}
