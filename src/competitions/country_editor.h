#pragma once

#include "fields/country_tables.h"
#include "widgets/field_rows.h"
#include "widgets/screen_dialog.h"

class QPushButton;

// One country's competition screen (window "english", "italian", ...): its fields' texts in
// boxes, read from the game file when it opens and written back, every one, on save. All nine
// screens are this class; what tells them apart is their CountryScreen table.
class CountryEditor : public ScreenDialog {
    Q_OBJECT
public:
    CountryEditor(const CountryScreen& screen, QString gameFilePath, QWidget* parent = nullptr);

public slots:
    // The two buttons' click handlers. Which of them saves and which cancels differs from
    // screen to screen, as the table says.
    void Command1_Click();
    void Command2_Click();

protected:
    // Loads every field into its box, in table order.
    FileResult<> load() override;

private:
    void buttonClicked(const QString& button);
    // Writes every field in table order (see SaveFieldRows), warns about a blank country,
    // confirms and closes. A failure keeps the screen open with its boxes as they are.
    void saveChanges();
    void addRows();
    void addPictureAndButtons();

    const CountryScreen& screen_;
    QString gameFilePath_;
    QList<FieldRow> rows_;
    int leftColumnRight_ = 0;    // right edge of the left column's widest box
    int rightColumnBottom_ = 0;  // bottom of the right column's last box
};
