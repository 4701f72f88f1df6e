#include "modelfile/modelfile.h"

#include "model/savefile.h"
#include "model/tablerows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QString SpanKey = QStringLiteral("TextField1");
const QString CheckedWord = QStringLiteral("Checked");
const QString UncheckedWord = QStringLiteral("Unchecked");

#ifdef Q_OS_WIN
const QString LineEnd = QStringLiteral("\r\n");
#else
const QString LineEnd = QStringLiteral("\n");
#endif

qsizetype sectionIndex(InputTable which)
{
    return std::find(ModelFileSections.begin(), ModelFileSections.end(), which) - ModelFileSections.begin();
}

qsizetype columnCount(InputTable which)
{
    return RulesOf(which).headings.size();
}

// Quoted where the text would otherwise split the line or its fields.
QString fieldText(const QString& text)
{
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
    }
    return text;
}

// One line of the file as read: its fields, and whether any of them was quoted.
struct Record
{
    QStringList fields;
    bool quoted = false;

    bool blank() const { return fields.size() == 1 && !quoted && fields.first().trimmed().isEmpty(); }
    bool label(const QString& text) const { return fields.size() == 1 && !quoted && fields.first() == text; }
};

bool lineEndAt(const QString& text, qsizetype i)
{
    return text.at(i) == u'\n' || (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n');
}

// The text cut into lines and fields. A quoted field may hold separators, quotes (doubled) and line
// breaks; a quote inside a field that does not begin with one is plain text. None when a quoted
// field is not closed or is followed by anything but a separator or a line end.
std::optional<QList<Record>> recordsOf(const QString& text)
{
    QList<Record> records;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        Record record;
        for (;;) {
            QString field;
            if (i < size && text.at(i) == u'"') {
                record.quoted = true;
                for (++i;; ++i) {
                    if (i >= size)
                        return std::nullopt;
                    if (text.at(i) == u'"') {
                        if (i + 1 < size && text.at(i + 1) == u'"')
                            ++i;
                        else
                            break;
                    }
                    field.append(text.at(i));
                }
                ++i;
            } else {
                const qsizetype start = i;
                while (i < size && text.at(i) != u',' && !lineEndAt(text, i))
                    ++i;
                field = text.mid(start, i - start);
            }
            record.fields.append(field);
            if (i >= size)
                break;
            if (text.at(i) == u',') {
                ++i;
                continue;
            }
            if (!lineEndAt(text, i))
                return std::nullopt;
            i += text.at(i) == u'\r' ? 2 : 1;
            break;
        }
        records.append(std::move(record));
    }
    return records;
}

// A row line of the table: its cell texts, then one state word per check-box column.
std::optional<TableData::Row> rowOf(InputTable which, const Record& record)
{
    const QList<int>& checkBoxColumns = RulesOf(which).checkBoxColumns;
    const qsizetype columns = columnCount(which);
    if (record.fields.size() != columns + checkBoxColumns.size())
        return std::nullopt;
    TableData::Row row;
    row.cells = record.fields.first(columns);
    for (qsizetype k = 0; k < checkBoxColumns.size(); ++k) {
        if (record.fields.at(columns + k) == CheckedWord)
            row.checked.insert(checkBoxColumns.at(k));
    }
    return row;
}

// Why a file could not be read or written, in the user's words, with the system's own reason.
QString fileFailure(const QString& path, const QString& what, const QFileDevice& file)
{
    return QStringLiteral("Die Datei '%1' %2: %3").arg(QDir::toNativeSeparators(path), what, file.errorString());
}

} // namespace

TableData& ModelFile::table(InputTable which)
{
    return tables[sectionIndex(which)];
}

const TableData& ModelFile::table(InputTable which) const
{
    return tables[sectionIndex(which)];
}

bool SameModel(const ModelFile& a, const ModelFile& b)
{
    if (a.span != b.span)
        return false;
    for (qsizetype t = 0; t < qsizetype(a.tables.size()); ++t) {
        const QList<TableData::Row>& x = a.tables[t].rows();
        const QList<TableData::Row>& y = b.tables[t].rows();
        if (x.size() != y.size())
            return false;
        for (qsizetype r = 0; r < x.size(); ++r) {
            if (x[r].cells != y[r].cells || x[r].checked != y[r].checked)
                return false;
        }
    }
    return true;
}

ModelFile ModelOf(const QString& span, const TableView& listBox1, const TableView& listBox2,
                  const TableView& listBox3, const TableView& listBox4)
{
    ModelFile model;
    model.span = span;
    const std::array<const TableView*, 4> views{&listBox1, &listBox2, &listBox3, &listBox4};
    for (qsizetype t = 0; t < qsizetype(views.size()); ++t) {
        const InputTable which = ModelFileSections[t];
        const TableView& view = *views[t];
        for (int row = 0; row < view.rowCount(); ++row) {
            TableData::Row copy;
            for (int column = 0; column < columnCount(which); ++column)
                copy.cells.append(view.cellText(row, column));
            for (const int column : RulesOf(which).checkBoxColumns) {
                if (view.cellChecked(row, column))
                    copy.checked.insert(column);
            }
            model.tables[t].addRow(copy);
        }
    }
    return model;
}

QByteArray ModelFileBytes(const ModelFile& model)
{
    QString text = SpanKey + u',' + fieldText(model.span) + LineEnd;
    for (const InputTable which : ModelFileSections) {
        text += LineEnd;
        text += RulesOf(which).objectName + LineEnd;
        const QList<int>& checkBoxColumns = RulesOf(which).checkBoxColumns;
        const TableData& rows = model.table(which);
        for (int row = 0; row < rows.rowCount(); ++row) {
            for (int column = 0; column < columnCount(which); ++column) {
                if (column > 0)
                    text += u',';
                text += fieldText(rows.cellText(row, column));
            }
            for (const int column : checkBoxColumns)
                text += u',' + (rows.cellChecked(row, column) ? CheckedWord : UncheckedWord);
            text += LineEnd;
        }
    }
    return text.toUtf8();
}

std::optional<ModelFile> ParseModelFile(const QByteArray& bytes)
{
    // The decoder drops a byte-order mark at the start.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    const std::optional<QList<Record>> records = recordsOf(text);
    if (!records || records->isEmpty())
        return std::nullopt;

    const Record& spanLine = records->first();
    if (spanLine.fields.size() != 2 || spanLine.fields.first() != SpanKey)
        return std::nullopt;
    ModelFile model;
    model.span = spanLine.fields.at(1);

    // Every section is an empty line, its header and its rows; the rows end at the next empty line.
    qsizetype at = 1;
    const qsizetype count = records->size();
    for (const InputTable which : ModelFileSections) {
        if (at + 1 >= count || !records->at(at).blank() || !records->at(at + 1).label(RulesOf(which).objectName))
            return std::nullopt;
        for (at += 2; at < count && !records->at(at).blank(); ++at) {
            const std::optional<TableData::Row> row = rowOf(which, records->at(at));
            if (!row)
                return std::nullopt;
            model.table(which).addRow(*row);
        }
    }
    // Empty lines after the last table add nothing.
    for (; at < count; ++at) {
        if (!records->at(at).blank())
            return std::nullopt;
    }
    return model;
}

void ColorRows(ModelFile& model, RandomSource& random)
{
    UsedColors used;
    for (TableData& table : model.tables) {
        for (TableData::Row& row : table.rows()) {
            row.color = GenerateUniqueColor(used, random);
            used.append(row.color);
        }
    }
}

ModelFileImport ImportModelFile(const QString& path)
{
    if (path.isEmpty())
        return {std::nullopt, ModelFileMessage::NoFile};
    // The part after the last "." of the name, or the whole name when it has none.
    if (QFileInfo(path).fileName().section(u'.', -1).compare(u"csv", Qt::CaseInsensitive) != 0)
        return {std::nullopt, ModelFileMessage::NotCsv};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt,
                ModelFileMessage::ImportFailed + fileFailure(path, QStringLiteral("kann nicht geöffnet werden"), file)};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt,
                ModelFileMessage::ImportFailed + fileFailure(path, QStringLiteral("kann nicht gelesen werden"), file)};

    std::optional<ModelFile> model = ParseModelFile(bytes);
    if (!model)
        return {std::nullopt, ModelFileMessage::NotAModelFile};
    return {std::move(model), QString()};
}

QString ExportModelFile(const QString& path, const ModelFile& model)
{
    const QByteArray bytes = ModelFileBytes(model);
    CheckedSaveFile file(path);
    const auto failure = [&](const QString& what) {
        return ModelFileMessage::ExportFailed
               + QStringLiteral("Die Datei '%1' %2: %3").arg(QDir::toNativeSeparators(path), what, file.reason());
    };
    if (!file.open())
        return failure(QStringLiteral("kann nicht angelegt werden"));
    if (!file.write(bytes) || !file.commit())
        return failure(QStringLiteral("kann nicht geschrieben werden"));
    return {};
}
