#pragma once

#include "widgets/screen_dialog.h"

#include <functional>

class LinkLabel;
class QLabel;
class QUrl;

// Hands an address to the desktop to open; returns whether the desktop took it.
using LinkOpener = std::function<bool(const QUrl&)>;

// The about screen (window "Form2"): name, version, the programmer's mail address and the
// maker's web address, which opens in the desktop's browser when clicked.
class AboutScreen : public ScreenDialog {
    Q_OBJECT
public:
    // opener defaults to the desktop's own handling of the address.
    explicit AboutScreen(QWidget* parent = nullptr, LinkOpener opener = {});

public slots:
    void Label6_Click();
    void Command1_Click();

private:
    QLabel* addLine(const char* name, const QString& caption, QRect geometry);

    LinkOpener opener_;
    LinkLabel* Label6_;
};
