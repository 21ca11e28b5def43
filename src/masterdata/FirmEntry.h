#pragma once

// The company quick entry (frmBetrieb) without its window: finding a firm by
// its name and saving the boxes into it, and the filter the search selection
// returns.

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvan {
class AppContext;
}

namespace quorvan::masterdata {

struct FirmFields {
    QString name, strasse, plz, ort, telefon, handy, fax, email, internet, ausbilder, bemerkung;
};

// The firm stored under exactly that name (scrambled comparison), or nothing.
std::optional<FirmFields> findFirmByName(AppContext& ctx, const QString& name);

// Saves the boxes: the firm found by the trimmed name ("-" when empty) is
// changed, otherwise a new firm is added; logged for undo, one transaction.
// Returns the firm's ID. Throws InvalidCharacter (nothing written) for a text
// the scrambler cannot store; database errors reach the caller.
int saveFirmEntry(AppContext& ctx, const FirmFields& fields);

// The WHERE clause on t_Schüler that the search selection returns for an entry
// of the table: "WHERE ID = ", "WHERE KlassenID = ", ... + id.
QString searchSelectionFilter(const QString& table, int id);

}  // namespace quorvan::masterdata
