/*
 * Puts every insertion handled here (typed characters, new lines, pastes and input-method commits)
 * through insertChecked, which refuses or cuts text before the document changes. Room is counted
 * in bytes of the field, not in characters, with the current selection counted as free because the
 * insertion replaces it. Keys that type nothing printable, and Ctrl or Alt combinations, go on to
 * QPlainTextEdit, apart from Enter, which is settled here or left to the parent.
 */
#include "widgets/field_text_edit.h"

#include "widgets/refusal_tip.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>

namespace {

// QTextDocument keeps line breaks as paragraph or line separators; the box's own text uses
// '\n'. toRawText is used rather than toPlainText, which turns a no-break space (byte 0xA0)
// into a plain space.
QString withNewLines(QString text) {
    text.replace(QChar::ParagraphSeparator, QChar(u'\n'));
    text.replace(QChar::LineSeparator, QChar(u'\n'));
    return text;
}

// Pasted text: CR LF and lone LF are line breaks; every other control byte is kept as its
// picture, as a box shows it.
QString pastedBoxText(QString text) {
    // Must come before the split: otherwise the CR of each pair would stay at the end of its line
    // and be kept as a picture.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QChar(u'\n'));
    for (QString& line : lines) {
        line = BoxText::fromField(line, BoxLines::Single);
    }
    return lines.join(QChar(u'\n'));
}

bool isEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

FieldTextEdit::FieldTextEdit(int width, NewLineKey newLineKey, QWidget* parent)
    : QPlainTextEdit(parent), FieldBox(width, BoxLines::Multi), newLineKey_(newLineKey) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QString FieldTextEdit::shownText() const {
    return withNewLines(document()->toRawText());
}

void FieldTextEdit::setBoxText(const QString& text) {
    setPlainText(text);
    moveCursor(QTextCursor::Start);
}

int FieldTextEdit::roomForInsertion() const {
    // The selection's bytes are added back: with a width of 10, a box holding "AB\nCD" uses 6
    // bytes, so with "CD" selected there is room for 10 - 6 + 2 = 6. The result is negative when
    // the box already holds too much, and then nothing fits.
    const QString selected = withNewLines(textCursor().selectedText());
    return fieldWidth() - BoxText::byteLength(shownText(), BoxLines::Multi) +
           BoxText::byteLength(selected, BoxLines::Multi);
}

bool FieldTextEdit::insertChecked(const QString& text, bool cutToFit) {
    // Tested on the whole text before any cutting, so one unacceptable character refuses a whole
    // paste, even with cutToFit.
    if (const QString refused = refusal(text); !refused.isEmpty()) {
        showRefusalTip(this, refused);
        return true;
    }
    const int room = roomForInsertion();
    QString fitting;
    int bytes = 0;
    // A line break is taken whole or not at all: with room for 3 bytes, "AB\nC" reaches 1, 2 and
    // then 4, so only "AB" fits.
    for (QChar character : text) {
        bytes += BoxText::byteLength(QString(character), BoxLines::Multi);
        if (bytes > room) {
            break;
        }
        fitting.append(character);
    }
    const bool cut = fitting.size() < text.size();
    if (cut && !cutToFit) {
        showRefusalTip(this, tooLongMessage());
        return true;
    }
    if (!fitting.isEmpty()) {
        // insertText replaces the selection, which roomForInsertion relies on. When nothing fits,
        // this is skipped and the selected text survives.
        textCursor().insertText(fitting);
        ensureCursorVisible();
    }
    if (cut) {
        showRefusalTip(this, tooLongMessage());
    }
    return cut;
}

void FieldTextEdit::keyPressEvent(QKeyEvent* event) {
    if (isEnterKey(event)) {
        // The keypad's Enter carries KeypadModifier; dropping it lets that key match like the main
        // one. Shift+Enter matches neither setting.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const Qt::KeyboardModifiers newLine =
            newLineKey_ == NewLineKey::Enter ? Qt::NoModifier : Qt::ControlModifier;
        if (modifiers == newLine) {
            insertChecked(QStringLiteral("\n"), false);
            event->accept();
        } else {
            // An ignored key event travels on to the parent widget, which is how the window's
            // default button gets it.
            event->ignore();
        }
        return;
    }
    const QString typed = event->text();
    const bool printable =
        !typed.isEmpty() && std::all_of(typed.begin(), typed.end(),
                                        [](QChar character) { return character.isPrint(); });
    // Backspace and similar keys carry control characters as their text, so they fail the
    // printable test and keep their usual editing effect.
    if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        insertChecked(typed, false);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void FieldTextEdit::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) {
        insertChecked(pastedBoxText(source->text()), true);
    }
}

void FieldTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString committed = event->commitString();
    if (!committed.isEmpty()) {
        // The base class would insert the commit string unchecked, so it gets an event with only
        // the preedit part. It runs first, so the composition is up to date before the committed
        // text goes in.
        QInputMethodEvent rest(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&rest);
        insertChecked(committed, false);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}
