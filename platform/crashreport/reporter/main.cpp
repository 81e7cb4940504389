#include "platform/crashreport/reporter/reporter_main.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return RunReporter(QApplication::arguments().mid(1));
}
