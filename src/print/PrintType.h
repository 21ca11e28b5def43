#pragma once

// The print types of the preview: one per report.

#include <QString>

#include <optional>

namespace quorvan::print {

enum class PrintType {
    Karteikarte,
    Klassenbuch,
    Fehlzeitenauflistung,
    Fehlzeitendruck,
    Unterrichtsausfall,
    TabellarischeAuflistung,
};

// The print type of a text such as "Klassenbuch" (any letter case); the texts
// are those of the report registry.
std::optional<PrintType> printTypeFromText(const QString& text);
QString printTypeText(PrintType type);

}  // namespace quorvan::print

namespace quorvan {
// The name as code written before the subsystem had its own namespace uses it.
using print::PrintType;
}  // namespace quorvan
