// quorvan-startprobe FOLDER [--list]: the program started on the data in FOLDER
// as the teacher starts it, for the start benchmark. The password is typed as
// soon as its dialog shows. When the main window has been painted the probe
// prints "shown <peak resident kB>"; with --list it then opens the list of all
// pupils, paints it and prints "list <peak resident kB>". Then it ends.
#include "BigSchool.h"
#include "app/Program.h"
#include "app/frmStart.h"
#include "masterdata/gui/MasterDataPane.h"
#include "masterdata/gui/NavTree.h"
#include "security/gui/frmPasswort.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <cstring>

namespace {

long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorvan-startprobe FOLDER [--list]\n");
        return 2;
    }
    const bool list = argc > 2 && std::strcmp(argv[2], "--list") == 0;
    QApplication app(argc, argv);
    QTimer typist;
    typist.setInterval(1);
    QObject::connect(&typist, &QTimer::timeout, [&typist] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<quorvan::security::frmPasswort*>(top);
            if (!d || !d->isVisible()) continue;
            typist.stop();
            d->findChild<QLineEdit*>(QStringLiteral("txtPasswort"))->setText(quorvan::kBigSchoolPassword);
            d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            return;
        }
    });
    typist.start();
    return quorvan::runProgram(app, QString::fromLocal8Bit(argv[1]), QStringLiteral("quorvan"),
                               [list](quorvan::frmStart& w) {
                                   w.repaint();
                                   std::printf("shown %ld\n", peakResidentKb());
                                   std::fflush(stdout);
                                   if (list) {
                                       auto* pane = w.pane();
                                       Q_EMIT pane->tree()->nodeClicked(pane->tree()->topLevelItem(0)->child(1));
                                       pane->listView()->viewport()->repaint();
                                       std::printf("list %ld %d\n", peakResidentKb(),
                                                   pane->listView()->model()->rowCount());
                                       std::fflush(stdout);
                                   }
                                   QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
                               });
}
