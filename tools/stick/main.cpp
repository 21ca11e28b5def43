// quorvan-stick: makes a new IAS.XLS (or one of the older kind) for a stick folder.
#include "Schema.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    bool older = false;
    bool force = false;
    QString ini;
    QString path;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--older")) older = true;
        else if (args[i] == QLatin1String("--force")) force = true;
        else if (args[i] == QLatin1String("--ini") && i + 1 < args.size()) ini = args[++i];
        else path = args[i];
    }
    if (path.isEmpty()) {
        std::fprintf(stderr, "usage: quorvan-stick [--older] [--force] [--ini SETTINGS] PATH/IAS.XLS\n");
        return 2;
    }
    if (QFileInfo::exists(path)) {
        if (!force) {
            std::fprintf(stderr, "%s exists; use --force to replace it\n", qPrintable(path));
            return 1;
        }
        QFile::remove(path);
    }
    try {
        const quorvan::Settings settings(ini);
        quorvan::schema::createNewDatabase(path, settings, older);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvan-stick: %s\n", e.what());
        return 1;
    }
    std::printf("%s written%s\n", qPrintable(path), older ? " (older kind)" : "");
    return 0;
}
