/*
 * Turns a table of fields and a table of places into labelled boxes, and moves their texts between
 * the boxes and the game file. A derived constructor adds the rows and buttons first and the focus
 * order last. The list of rows built there drives both load() and saveChanges(), so its order is
 * the order of reading and writing.
 */
#include "texts/text_screen.h"

#include "widgets/field_line_edit.h"
#include "widgets/field_text_edit.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// The box kind alone decides the widget: one line gives a line edit, and the two multi-line kinds
// differ only in their new-line key.
FieldBox* makeBox(BoxKind kind, int width, QWidget* parent) {
    if (linesOf(kind) == BoxLines::Single) {
        return new FieldLineEdit(width, parent);
    }
    auto* box =
        new FieldTextEdit(width,
                          kind == BoxKind::LinesOnEnter ? FieldTextEdit::NewLineKey::Enter
                                                        : FieldTextEdit::NewLineKey::CtrlEnter,
                          parent);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return box;
}

// A multi-line box only one line high loses its line to the document's usual margin; the
// margin shrinks until a line fits inside the frame.
void fitOneLine(FieldTextEdit* box) {
    // Room is what one line leaves free inside the frame, shared between the top and bottom
    // margins. With 17 pixels inside and a 15-pixel line, room is 2 and the margin 1; negative
    // room gives 0, and a tall box keeps its usual margin.
    const int room = box->contentsRect().height() - box->fontMetrics().lineSpacing();
    const qreal margin = std::clamp(room / 2, 0, int(box->document()->documentMargin()));
    box->document()->setDocumentMargin(margin);
}

}  // namespace

TextScreen::TextScreen(const TextScreenFields& screen, QSize clientSize, QString gameFilePath,
                       QString confirmation, QWidget* parent)
    : ScreenDialog(parent),
      screen_(screen),
      gameFilePath_(std::move(gameFilePath)),
      confirmation_(std::move(confirmation)) {
    // The field table is held by reference, so it must outlive the screen; textScreenFields()
    // returns entries of a constant table.
    setObjectName(screen.window);
    setWindowTitle(screen.caption);
    setClientSize(clientSize);
}

void TextScreen::addFieldRows(std::span<const TextFieldLayout> layout) {
    Q_ASSERT(qsizetype(layout.size()) == screen_.fields.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const TextField& row = screen_.fields[i];
        QLabel* label = addLabel(layout[i].labelName, row.label, layout[i].labelRect);
        FieldBox* box = makeBox(row.kind, row.field.width, this);
        box->widget()->setObjectName(row.box);
        box->widget()->setGeometry(layout[i].boxRect);
        box->widget()->setAccessibleName(row.name);
        label->setBuddy(box->widget());
        // Comes after setGeometry(), since the margin is worked out from the box's final height.
        // The cast gives null for a single-line box.
        if (auto* lines = dynamic_cast<FieldTextEdit*>(box)) {
            fitOneLine(lines);
        }
        // The row borrows the box, which belongs to this screen as its Qt parent. LoadFieldRows()
        // later records the loaded text in the row, and saving compares against it.
        rows_.append(FieldRow{row.name, row.field, box, row.kind});
    }
}

QLabel* TextScreen::addLabel(const char* name, const QString& text, QRect rect) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QPushButton* TextScreen::addButton(const char* name, const QString& caption, QRect rect) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(rect);
    return button;
}

// For the names A, B, C this focuses A, then links A to B and B to C. Each control must already
// exist under its name.
void TextScreen::setFocusOrder(std::initializer_list<const char*> names) {
    QWidget* previous = nullptr;
    for (const char* name : names) {
        auto* control = findChild<QWidget*>(QLatin1String(name));
        Q_ASSERT(control);
        if (previous) {
            setTabOrder(previous, control);
        } else {
            control->setFocus();
        }
        previous = control;
    }
}

// Stops at the first field that cannot be read and returns its error.
FileResult<> TextScreen::load() {
    return LoadFieldRows(gameFilePath_, rows_);
}

void TextScreen::saveChanges() {
    // The window title goes along as the cause recorded for this save. If the texts were written
    // but that record failed, the result still counts as saved and the screen closes.
    if (reportRowsSaved(this, SaveFieldRows(gameFilePath_, rows_, windowTitle()), confirmation_)) {
        accept();
    }
}
