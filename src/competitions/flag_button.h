#pragma once

#include <QPushButton>

// A flag that opens its country's screen: a picture that reports clicks. It is a button, so it
// also takes the focus by Tab (not by a click) and answers Space; Enter is left to the window.
class FlagButton : public QPushButton {
    Q_OBJECT
public:
    FlagButton(const QPixmap& flag, const QString& countryName, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap flag_;
};
