/*
 * Decides which button, if any, a key event clicks. Enter and Escape are reported as handled even
 * when no button could be pressed, so the caller can keep them from going further.
 */
#include "widgets/button_keys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

bool isPlainEnter(const QKeyEvent* event) {
    const bool enterKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Qt marks the keypad's Enter with this modifier; dropping it lets that key count as plain,
    // while Shift+Enter does not.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return enterKey && modifiers == Qt::NoModifier;
}

void press(QPushButton* button) {
    if (button && button->isVisible() && button->isEnabled()) {
        button->click();
    }
}

}  // namespace

bool applyButtonKeys(QWidget* window, QKeyEvent* event, QPushButton* defaultButton,
                     QPushButton* cancelButton) {
    if (isPlainEnter(event)) {
        // A focused button that is disabled does not hand Enter on to the default button.
        if (auto* focused = qobject_cast<QPushButton*>(window->focusWidget())) {
            press(focused);
        } else {
            press(defaultButton);
        }
        return true;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        press(cancelButton);
        return true;
    }
    return false;
}
