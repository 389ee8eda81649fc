#include "widgets/centre_on_first_show.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Moves a top-level window to the centre of the screen it is on; a window with an opener, which
// is not placed yet when it is first shown, to the centre of its opener's screen.
void centreOnScreen(QWidget* window) {
    QScreen* screen =
        window->parentWidget() ? window->parentWidget()->window()->screen() : window->screen();
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (!screen) {
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

// Watches its window for the first show event, centres it and goes away.
class FirstShowCentring : public QObject {
public:
    explicit FirstShowCentring(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            centreOnScreen(static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void centreOnFirstShow(QWidget* window) {
    new FirstShowCentring(window);
}
