#pragma once

#include "fields/text_fields.h"
#include "widgets/field_rows.h"
#include "widgets/screen_dialog.h"

#include <QList>
#include <QRect>
#include <QString>

#include <initializer_list>
#include <span>

class QLabel;
class QPushButton;

// Where a text screen draws one of its fields: the label's objectName and place, and the
// box's place, in the order of the screen's fields. Rectangles are in pixels, from the twips
// the screen is drawn in.
struct TextFieldLayout {
    const char* labelName;
    QRect labelRect;
    QRect boxRect;
};

// A modal screen that edits a few texts of the game file: it reads every field when it opens
// and writes every field back, in table order, when the user saves. It works on its own copy
// of the game file's path, taken when it is created.
class TextScreen : public ScreenDialog {
    Q_OBJECT
protected:
    FileResult<> load() override;

    TextScreen(const TextScreenFields& screen, QSize clientSize, QString gameFilePath,
               QString confirmation, QWidget* parent);

    // The screen's labels and boxes, one for each of its fields, placed as layout says.
    void addFieldRows(std::span<const TextFieldLayout> layout);
    QLabel* addLabel(const char* name, const QString& text, QRect rect);
    QPushButton* addButton(const char* name, const QString& caption, QRect rect);
    // Chains the named controls in this Tab order; the first holds the focus when the screen
    // opens.
    void setFocusOrder(std::initializer_list<const char*> names);

    // Writes every field (see SaveFieldRows), then confirms and closes. When a write fails the
    // screen stays open with its boxes as they are, and the user is told which fields were
    // written before it.
    void saveChanges();

private:
    const TextScreenFields& screen_;
    QString gameFilePath_;
    QString confirmation_;
    QList<FieldRow> rows_;
};
