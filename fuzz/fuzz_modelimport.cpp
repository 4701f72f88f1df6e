// The model file import: any bytes either give a model whose export reads back as the same
// model (and is then written again byte for byte), or are refused as a whole with one of the
// import's messages, so that the window's current model stays as it was. Each imported row has
// exactly its table's columns, only the table's check-box columns can be checked, no field is
// longer than the limit nor are there more rows, and a refusal that names a line names one that
// the input has.

#include "fuzzing.h"

#include "modelfile/modelfile.h"

#include <QByteArray>
#include <QRegularExpression>

namespace {

// Low, so that the fuzzer's short inputs reach them.
const ModelFileLimits limits{1024, 40, 8};

QString shown(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes.toPercentEncoding(" ,\"\r\n"));
}

void checkShape(const ModelFile& model, const QByteArray& input)
{
    FUZZ_REQUIRE(model.span.size() <= limits.fieldCharacters, QStringLiteral("long span: ") + shown(input));
    qsizetype rows = 0;
    for (const TableData& table : model.tables)
        rows += table.rowCount();
    FUZZ_REQUIRE(rows <= limits.rowLines, QStringLiteral("too many rows: ") + shown(input));
    for (const InputTable which : ModelFileSections) {
        const TableRules& rules = RulesOf(which);
        for (const TableData::Row& row : model.table(which).rows()) {
            FUZZ_REQUIRE(row.cells.size() == rules.headings.size(), QStringLiteral("row shape: ") + shown(input));
            for (const QString& cell : row.cells)
                FUZZ_REQUIRE(cell.size() <= limits.fieldCharacters, QStringLiteral("long cell: ") + shown(input));
            for (const int column : row.checked)
                FUZZ_REQUIRE(rules.checkBoxColumns.contains(column), QStringLiteral("checked text cell: ") + shown(input));
        }
    }
}

void checkRefusal(const QString& message, const QByteArray& input)
{
    if (message == ModelFileMessage::NotAModelFile)
        return;
    if (message == ModelFileMessage::ImportFailed + QStringLiteral("Die Datei enthält mehr als 8 Zeilen.")) {
        FUZZ_REQUIRE(input.count('\n') + 1 > limits.rowLines, QStringLiteral("too few lines for '") + message
                                                                    + QStringLiteral("': ") + shown(input));
        return;
    }
    static const QRegularExpression withLine(
        QStringLiteral("^(?:Fehler: Die Datei ist keine gültige Modelldatei \\(Zeile (\\d+)\\)\\.|Fehler beim "
                       "Importieren der Datei: Zeile (\\d+) enthält ein Feld mit mehr als 40 Zeichen\\.)$"));
    const QRegularExpressionMatch match = withLine.match(message);
    FUZZ_REQUIRE(match.hasMatch(), QStringLiteral("unknown refusal '") + message + QStringLiteral("': ") + shown(input));
    const qsizetype line = (match.captured(1) + match.captured(2)).toLongLong();
    FUZZ_REQUIRE(line >= 1 && line <= input.count('\n') + 1,
                 QStringLiteral("no such line in '") + message + QStringLiteral("': ") + shown(input));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ModelFileImport imported = ParseModelFile(input, limits);
    if (!imported.model) {
        checkRefusal(imported.message, input);
        return 0;
    }
    checkShape(*imported.model, input);

    const QByteArray exported = ModelFileBytes(*imported.model);
    const ModelFileImport again = ParseModelFile(exported, limits);
    FUZZ_REQUIRE(again.model && again.hasSpanLine,
                 QStringLiteral("the export of an imported model is refused: ") + shown(exported));
    FUZZ_REQUIRE(SameModel(*imported.model, *again.model),
                 QStringLiteral("read back differently: ") + shown(input) + QStringLiteral(" -> ") + shown(exported));
    FUZZ_REQUIRE(ModelFileBytes(*again.model) == exported, QStringLiteral("written differently: ") + shown(exported));
    return 0;
}
