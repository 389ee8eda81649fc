#include "message_box.h"

namespace MessageBox {

namespace {
Recorder* activeRecorder = nullptr;
}

Recorder::Recorder() {
    activeRecorder = this;
}

Recorder::~Recorder() {
    activeRecorder = nullptr;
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

}  // namespace MessageBox
