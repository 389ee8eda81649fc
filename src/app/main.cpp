#include "application.h"
#include "open_form.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    setUpApplication(application);
    auto* fileSelection = new OpenForm();
    fileSelection->show();
    return application.exec();
}
