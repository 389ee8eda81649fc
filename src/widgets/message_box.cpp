/*
 * Shows the program's modal messages and questions, or, while a Recorder exists, notes them down
 * and answers from its queues without opening a window. Each function settles the title first, so
 * a recorded message carries the title the user would have seen. Recorders nest: the newest one
 * takes every message until it is destroyed.
 */
#include "widgets/message_box.h"

namespace MessageBox {

namespace {
// Null means real boxes are shown. The pointer owns nothing; a Recorder sets and restores it.
Recorder* activeRecorder = nullptr;
}

Recorder::Recorder() : outer_(activeRecorder) {
    activeRecorder = this;
}

Recorder::~Recorder() {
    // Recorders must go in the reverse order of their creation, or this brings back the wrong one.
    activeRecorder = outer_;
}

QStringList Recorder::prompts() const {
    QStringList prompts;
    for (const Shown& message : shown_) {
        prompts.append(message.prompt);
    }
    return prompts;
}

void show(QWidget* parent, const QString& prompt, const QString& title, QMessageBox::Icon icon) {
    const QString shownTitle = title.isEmpty() ? kApplicationTitle : title;
    if (activeRecorder) {
        activeRecorder->shown_.append(Shown{prompt, shownTitle, icon});
        return;
    }
    QMessageBox box(icon, shownTitle, prompt, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}

bool ask(QWidget* parent, const QString& prompt, const QString& title, QMessageBox::Icon icon) {
    const QString shownTitle = title.isEmpty() ? kApplicationTitle : title;
    if (activeRecorder) {
        activeRecorder->shown_.append(Shown{prompt, shownTitle, icon, true});
        // Runs before the answer is taken, so it acts while the question is still open.
        if (!activeRecorder->whileAsked_.isEmpty()) {
            activeRecorder->whileAsked_.takeFirst()();
        }
        // With one queued answer, true, the first question returns true and the next false: an
        // empty queue means No.
        return !activeRecorder->answers_.isEmpty() && activeRecorder->answers_.takeFirst();
    }
    QMessageBox box(icon, shownTitle, prompt, QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setDefaultButton(QMessageBox::No);
    // Escape and the close button count as No, so only a deliberate Yes returns true.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Unsaved askToSave(QWidget* parent, const QString& prompt, const QString& title,
                  QMessageBox::Icon icon) {
    const QString shownTitle = title.isEmpty() ? kApplicationTitle : title;
    if (activeRecorder) {
        activeRecorder->shown_.append(Shown{prompt, shownTitle, icon, true});
        // With no answer queued, Cancel is given, which neither saves nor discards.
        return activeRecorder->unsavedAnswers_.isEmpty()
                   ? Unsaved::Cancel
                   : activeRecorder->unsavedAnswers_.takeFirst();
    }
    QMessageBox box(icon, shownTitle, prompt,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer == QMessageBox::Save) {
        return Unsaved::Save;
    }
    // The window's close button stands for Escape.
    return answer == QMessageBox::Discard ? Unsaved::Discard : Unsaved::Cancel;
}

}  // namespace MessageBox
