#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on each modal window as it comes to the top, while the test runs code that opens windows
// with exec() and would otherwise wait for a user. The action runs from the event loop of the
// window it is given, so it may open further modal windows itself.
class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QWidget* modal)> action) : action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_) {
            return;
        }
        last_ = modal;
        QTimer::singleShot(0, modal, [this, window = QPointer<QWidget>(modal)] {
            if (window) {
                action_(window);
            }
        });
    }

    std::function<void(QWidget*)> action_;
    QTimer timer_;
    QPointer<QWidget> last_;
};
