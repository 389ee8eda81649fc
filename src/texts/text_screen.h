#pragma once

#include "field_rows.h"
#include "screen_dialog.h"

#include <QList>
#include <QRect>
#include <QString>

#include <initializer_list>
#include <span>

class QLabel;
class QPushButton;

// The kind of box that shows a field, and which key starts a new line in it.
enum class BoxKind { Line, LinesOnEnter, LinesOnCtrlEnter };

// How a box is filled when its screen opens: as one text (it shows the field up to its first
// zero byte), or one character at a time (zero bytes are skipped and the rest still shown).
enum class Fill { WholeText, OneCharacterAtATime };

// One field of a text screen: the label beside its box, the box, and where the field lies in
// the game file. Rectangles are in pixels, from the twips the screen is drawn in.
struct TextFieldRow {
    const char* labelName;
    const char* label;
    QRect labelRect;
    const char* boxName;
    BoxKind kind;
    QRect boxRect;
    // Names the field when a save fails part-way.
    const char* fieldName;
    qint64 position;
    int width;
    Fill fill = Fill::WholeText;
};

// A modal screen that edits a few texts of the game file: it reads every field when it opens
// and writes every field back, in table order, when the user saves. It works on its own copy
// of the game file's path, taken when it is created.
class TextScreen : public ScreenDialog {
    Q_OBJECT
public:
    bool Form_Load() override;

protected:
    TextScreen(const char* name, const QString& caption, QSize clientSize, QString gameFilePath,
               QString confirmation, QWidget* parent);

    void addFieldRows(std::span<const TextFieldRow> rows);
    QLabel* addLabel(const char* name, const QString& text, QRect rect);
    QPushButton* addButton(const char* name, const QString& caption, QRect rect);
    // Chains the named controls in this Tab order; the first holds the focus when the screen
    // opens.
    void setFocusOrder(std::initializer_list<const char*> names);

    // Writes every field, then confirms and closes. When a write fails the screen stays open
    // with its boxes as they are, and the user is told which fields were written before it.
    void saveChanges();

private:
    QString gameFilePath_;
    QString confirmation_;
    QList<FieldRow> rows_;
    QList<Fill> fills_;
};
