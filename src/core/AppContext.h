#pragma once

// What one run of the program holds: the platform, the settings file, the one
// database connection, the scrambler's key, the undo log and the hand-over
// values windows pass to the dialogs they open. Windows get it by reference.

#include "core/Database.h"
#include "core/Platform.h"
#include "core/Scrambler.h"
#include "core/Settings.h"
#include "core/UndoLog.h"

#include <QDate>
#include <QString>

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace quorvan {

// Hand-over values that one window writes and another reads afterwards. A
// window's subject is passed to the window it opens as a typed value; these
// are the values that come back or outlast the window that set them.
struct HandOver {
    // Search selection (frmSuchAuswahl): the table the caller sets, and the
    // WHERE clause for t_Schüler and the class ID the dialog leaves on taking an entry.
    QString searchSelectionTable;
    QString searchSelectionFilter;
    int searchSelectionClassId = 0;
    // Company quick entry (frmBetrieb): the name the pupil panel shows, and the
    // name of the firm the dialog saved.
    QString firmNameHandOver;
    // The period chosen last in the period dialog (frmDatumVonBis); a later
    // report starts from it. Invalid until one has been chosen in this run.
    QDate periodFrom;
    QDate periodTo;
    // The password dialog's answer to the start, and the first password chosen
    // until its slow hash is stored.
    bool passwordAccepted = false;
    QString pendingPassword;
};

class AppContext {
public:
    AppContext(const QString& appDir, const QString& exeBaseName, Platform& platform);

    const QString& appDir() const { return appDir_; }
    QString databasePath() const { return appDir_ + QStringLiteral("/IAS.XLS"); }
    QString folder(const QString& name) const { return appDir_ + QLatin1Char('/') + name; }

    // OpenDatabase; throws DbError on failure.
    void openDatabase();
    // OpenDatabase for the program: on failure the stick message is shown and the
    // end of the program requested; false then.
    bool openDatabaseOrEnd();
    // A file that opens but cannot be used at start: the stick message, the
    // database closed and the end of the program requested.
    void endWithStickMessage();
    void closeDatabase();

    QDate today() { return platform.currentDate(); }

    // Per-run state of a subsystem (for example the holiday year cache or the
    // absence reason list), created on first use and kept while the program runs.
    template <class T>
    T& service()
    {
        auto& slot = services_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>(*this);
        return *static_cast<T*>(slot.get());
    }

    Platform& platform;
    Settings settings;
    Database db;
    Scrambler scrambler;
    UndoLog undo;
    HandOver handOver;

private:
    QString appDir_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace quorvan
