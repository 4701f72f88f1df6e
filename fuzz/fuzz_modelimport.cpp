// The model file import: any bytes either give a model whose export reads back as the same
// model (and is then written again byte for byte), or are refused as a whole, so that the
// window's current model stays as it was. Each imported row has exactly its table's columns,
// and only the table's check-box columns can be checked.

#include "fuzzing.h"

#include "modelfile/modelfile.h"

#include <QByteArray>

namespace {

QString shown(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes.toPercentEncoding(" ,\"\r\n"));
}

void checkShape(const ModelFile& model, const QByteArray& input)
{
    for (const InputTable which : ModelFileSections) {
        const TableRules& rules = RulesOf(which);
        for (const TableData::Row& row : model.table(which).rows()) {
            FUZZ_REQUIRE(row.cells.size() == rules.headings.size(), QStringLiteral("row shape: ") + shown(input));
            for (const int column : row.checked)
                FUZZ_REQUIRE(rules.checkBoxColumns.contains(column), QStringLiteral("checked text cell: ") + shown(input));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<ModelFile> imported = ParseModelFile(input);
    if (!imported)
        return 0;
    checkShape(*imported, input);

    const QByteArray exported = ModelFileBytes(*imported);
    const std::optional<ModelFile> again = ParseModelFile(exported);
    FUZZ_REQUIRE(again, QStringLiteral("the export of an imported model is refused: ") + shown(exported));
    FUZZ_REQUIRE(SameModel(*imported, *again),
                 QStringLiteral("read back differently: ") + shown(input) + QStringLiteral(" -> ") + shown(exported));
    FUZZ_REQUIRE(ModelFileBytes(*again) == exported, QStringLiteral("written differently: ") + shown(exported));
    return 0;
}
