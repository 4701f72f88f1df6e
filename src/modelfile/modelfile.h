#pragma once

// The model file: the span text and the four input tables as one comma-separated
// text file. Writing it, reading it back and the checks of an import, without a
// widget: the window hands in what its controls hold and writes back what comes out.
//
// Layout, line by line:
//   TextField1,<span text>
//   <empty line>
//   ListBox1
//   <one line per point load: 4 cell texts, 1 state word>
//   <empty line>
//   ListBox2
//   <one line per support: 6 cell texts, 2 state words>
//   <empty line>
//   ListBox3
//   <one line per horizontal load: 5 cell texts, 1 state word>
//   <empty line>
//   ListBox4
//   <one line per distributed load: 5 cell texts, 1 state word>
// A state word is "Checked" or "Unchecked". A field that holds ",", '"' or a line
// break is written in double quotes, its quotes doubled.

#include "model/editing.h"
#include "model/randomsource.h"
#include "model/tableview.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The input tables in the order of their sections in the file.
inline constexpr std::array<InputTable, 4> ModelFileSections{InputTable::PointLoads, InputTable::Supports,
                                                              InputTable::HorizontalLoads,
                                                              InputTable::DistributedLoads};

// The whole input of the beam model. Each table is indexed as ModelFileSections; its rows hold one
// text per column (check-box cells included) and their checked check-box columns. Row colours are
// not part of a model file.
struct ModelFile
{
    QString span;
    std::array<TableData, 4> tables;

    TableData& table(InputTable which);
    const TableData& table(InputTable which) const;
};

// Texts and check states equal; colours are not compared.
bool SameModel(const ModelFile& a, const ModelFile& b);

// What the export writes: the span text and each table's cell texts and check-box states.
ModelFile ModelOf(const QString& span, const TableView& listBox1, const TableView& listBox2,
                  const TableView& listBox3, const TableView& listBox4);

// The file's bytes: UTF-8 without byte-order mark, every line ended by the platform's line end.
QByteArray ModelFileBytes(const ModelFile& model);

// What an import reads at most: a larger file, a longer field or more rows are refused. The
// defaults are the program's; tests lower them.
struct ModelFileLimits
{
    qint64 fileBytes = 64 * 1024 * 1024;
    qsizetype fieldCharacters = 10000;
    qsizetype rowLines = 100000; // of all four tables together; no beam has more loads
};

struct ModelFileImport
{
    std::optional<ModelFile> model; // none: nothing may change, message says why
    bool hasSpanLine = false;       // without one the span text stays as it is
    QString message;
};

// Reads the whole file into a model, line by line, or refuses it with a message:
// - A blank line (nothing but white space) opens the next section: the first one the point loads,
//   then the supports, the horizontal loads and the distributed loads.
// - A line whose first field, quoted or not, is exactly "ListBox1" ... "ListBox4" and whose other
//   fields, if any, are empty is a section header, a label that must name the table that the
//   blank lines selected. Headers may be left out.
// - A line of two fields whose first is "TextField1" sets the span text, wherever it stands; the
//   last one wins. Without one the import keeps the span text it had.
// - Every other line is a row of the section: the table's cell texts, then one state word per
//   check-box column ("Checked" checks it, anything else leaves it unchecked). A short line fills
//   the cells it has; fields after the state words are ignored.
// Refused: no span line and no section header at all; a row before the first blank line or after
// the fourth section and a header that names another table (both with the line's number); an
// unclosed quoted field, text that is not UTF-8, a field over the limit, more row lines than the
// limit. LF or CR LF line ends and a UTF-8 byte-order mark are accepted.
ModelFileImport ParseModelFile(const QByteArray& bytes, const ModelFileLimits& limits = {});

// A row colour for every row, drawn against one used-colour collection in file order.
void ColorRows(ModelFile& model, RandomSource& random);

// Messages of the import and the export.
namespace ModelFileMessage {
inline const QString NoFile = QStringLiteral("Ungültige Datei ausgewählt.");
inline const QString NotCsv = QStringLiteral("Ungültige Datei ausgewählt. Bitte wählen Sie eine CSV-Datei.");
inline const QString NotAModelFile = QStringLiteral("Fehler: Die Datei ist keine gültige Modelldatei.");
// The 1-based line of the file that would be lost or read into the wrong table.
inline QString NotAModelFileAt(qsizetype line)
{
    return QStringLiteral("Fehler: Die Datei ist keine gültige Modelldatei (Zeile %1).").arg(line);
}
inline const QString ImportFailed = QStringLiteral("Fehler beim Importieren der Datei: ");
inline const QString ExportFailed = QStringLiteral("Fehler beim Exportieren der Datei: ");
} // namespace ModelFileMessage

// The file type of both file dialogs.
inline const QString ModelFileFilter = QStringLiteral("Comma Separated Values (.csv) (*.csv)");
inline const QString ModelFileSuggestedName = QStringLiteral("Neu.csv");
inline const QString DefaultModelFileName = QStringLiteral("Standard.csv");

// Reads the model file at `path` whole, before anything of the current model is replaced. Refused
// with a message: no path, a name whose last "."-part is not "csv" (in any letter case), what is
// not a regular file (after following links), a file over the limit, a file that cannot be read,
// and a file that ParseModelFile refuses.
ModelFileImport ImportModelFile(const QString& path, const ModelFileLimits& limits = {});

// Writes the model file atomically: the file at `path` is replaced only by a complete new one, so
// that a failed write leaves an older file as it was. The message on failure, empty on success.
QString ExportModelFile(const QString& path, const ModelFile& model);
