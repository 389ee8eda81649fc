#pragma once

#include <QLabel>
#include <QLineEdit>

// A path too long for its box is drawn with its middle left out ("/home/…/tc2e.exe"), so the
// start and the file name both stay in sight; text() keeps the whole path.

class PathLabel : public QLabel {
    Q_OBJECT
public:
    explicit PathLabel(QWidget* parent = nullptr);
    void setPath(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A disabled, read-only box that shows a path: it takes no focus, so the user could not
// scroll it, and it shows a long path elided instead of cut.
class PathBox : public QLineEdit {
    Q_OBJECT
public:
    explicit PathBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
