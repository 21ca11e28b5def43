#include "QtPlatform.h"
#include "ToolIcons.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setWindowIcon(quorvan::appIcon());
    return 0;
}
