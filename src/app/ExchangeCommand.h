#pragma once

// "import" and "export": a CSV file into a table of the stick, or a table of the
// stick into a CSV file, by the same code as the windows "Import von Daten" and
// "Export von Daten". The mapping is preset as those windows preset it: from the
// file's header names, or from a foreign system's definition in ImportExport/.
// An export takes every pupil (the windows' three lists at "Alle").

#include "app/Command.h"
#include "exchange/CsvExport.h"
#include "exchange/ImportMapping.h"

#include <optional>

namespace quorvan {

class ExchangeCommand : public Command {
public:
    enum class Direction { Import, Export };
    explicit ExchangeCommand(Direction direction) : direction_(direction) {}

    QString name() const override;
    QString usage() const override;
    bool parse(const QStringList& args, QString* error) override;
    int run(AppContext& ctx, QTextStream& out, QTextStream& err) override;

    // The import target or export source of a word: its caption or its table's
    // name, without regard to case, umlauts also written ae/oe/ue/ss.
    static std::optional<exchange::ImportTarget> importTargetOf(const QString& word);
    static std::optional<exchange::ExportSource> exportSourceOf(const QString& word);

private:
    Direction direction_;
    exchange::ImportTarget target_ = exchange::ImportTarget::Pupils;
    exchange::ExportSource source_ = exchange::ExportSource::Pupils;
    QString file_;
    QString system_;
};

}  // namespace quorvan
