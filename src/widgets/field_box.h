#pragma once

#include "gamefile/box_text.h"

#include <QString>

class QWidget;

// What every box that shows a field shares: its width n in bytes, and the texts going in and
// out as field text (one character per byte, line breaks as CR LF), whatever the box shows.
class FieldBox {
public:
    FieldBox(int width, BoxLines lines) : width_(width), lines_(lines) {}
    virtual ~FieldBox() = default;

    int fieldWidth() const { return width_; }
    BoxLines lines() const { return lines_; }

    // Puts a text in as the screen does: cut before its first zero byte, then to n bytes.
    void setFieldText(const QString& fieldText);
    // The text to save: at most n bytes, all of them in the game's code page.
    QString fieldText() const;

    virtual QWidget* widget() = 0;
    // What the box shows: control bytes as pictures, a multi-line box's CR LF as '\n'.
    virtual QString shownText() const = 0;

protected:
    virtual void setBoxText(const QString& text) = 0;

    // The first character of text the box refuses, if any, and what to tell the user.
    QString refusal(const QString& text) const;
    QString tooLongMessage() const;

private:
    int width_;
    BoxLines lines_;
};
