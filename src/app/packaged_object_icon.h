#pragma once

#include <QLabel>

// An icon that stands for a program packaged into the main menu: a double-click, or Enter
// while it has the focus, starts it.
class PackagedObjectIcon : public QLabel {
    Q_OBJECT
public:
    explicit PackagedObjectIcon(QWidget* parent = nullptr);

signals:
    void activated();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
