#pragma once

// What one run of the program holds: the platform, the settings file, the one
// database connection, the scrambler's key, the undo log and the hand-over
// values windows pass to the dialogs they open. Windows get it by reference.

#include "Database.h"
#include "Platform.h"
#include "Scrambler.h"
#include "Settings.h"
#include "UndoLog.h"

#include <QDate>
#include <QString>

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace quorvan {

// Hand-over values set by a window before it opens a dialog or preview.
struct HandOver {
    int selectedPupilId = 0;
    int selectedClassId = 0;
    int evaluationScopeKind = 0;
    int evaluationScopeId = 0;
    int printPupilId = 0;
    QString karteikartePupilKey;
    QString firmNameHandOver;
    QString searchSelectionTable;
    QString searchSelectionFilter;
    int searchSelectionClassId = 0;
    QDate presetAbsenceDate;
    int presetReasonPosition = 0;
    int eventDialogMode = 0;
    QDate eventDialogDate;
    std::vector<QDate> selectedDays;
    int calendarMode = 0;
    QDate periodFrom;
    QDate periodTo;
    QString periodTitle;
    bool passwordAccepted = false;
    QString pendingPassword;  // the chosen first password, stored only as its slow hash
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
