#include "modelfile/modelfile.h"

#include "model/boundedread.h"
#include "model/savefile.h"
#include "model/tablerows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>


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
    // The name as the first field, quoted or not, and nothing in the fields after it: a spreadsheet
    // saves a header with quotes or pads it with separators to the widest line. No exported row
    // looks like that, since every row line ends in state words.
    bool header(const QString& name) const
    {
        return fields.first() == name
               && std::all_of(fields.begin() + 1, fields.end(), [](const QString& field) { return field.isEmpty(); });
    }
};

bool lineEndAt(const QString& text, qsizetype i)
{
    return text.at(i) == u'\n' || (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n');
}

// Cuts the text into lines and fields, one line at a time, so that a file of millions of blank lines
// costs no more than its text. A quoted field may hold separators, quotes (doubled) and line breaks,
// so one line as read may cover several lines of the file; a quote inside a field that does not
// begin with one is plain text.
class LineReader
{
public:
    enum class Outcome
    {
        Line,
        End,
        Broken,       // a quoted field not closed, or followed by anything but a separator or a line end
        FieldTooLong, // the field limit is passed: nothing more of it is held
    };

    LineReader(const QString& text, qsizetype fieldLimit) : m_text(text), m_fieldLimit(fieldLimit) {}

    Outcome next(Record& record);
    // The 1-based line of the file on which the line last read begins.
    qsizetype line() const { return m_line; }

private:
    const QString& m_text;
    const qsizetype m_fieldLimit;
    qsizetype m_at = 0;
    qsizetype m_line = 0;
    qsizetype m_nextLine = 1;
};

LineReader::Outcome LineReader::next(Record& record)
{
    record.fields.clear();
    record.quoted = false;
    const qsizetype size = m_text.size();
    if (m_at >= size)
        return Outcome::End;
    m_line = m_nextLine;
    qsizetype& i = m_at;
    for (;;) {
        if (i < size && m_text.at(i) == u'"') {
            record.quoted = true;
            QString field;
            for (++i;; ++i) {
                if (i >= size)
                    return Outcome::Broken;
                if (m_text.at(i) == u'"') {
                    if (i + 1 < size && m_text.at(i + 1) == u'"')
                        ++i;
                    else
                        break;
                } else if (m_text.at(i) == u'\n') {
                    ++m_nextLine;
                }
                if (field.size() == m_fieldLimit)
                    return Outcome::FieldTooLong;
                field.append(m_text.at(i));
            }
            ++i;
            record.fields.append(field);
        } else {
            const qsizetype start = i;
            while (i < size && m_text.at(i) != u',' && !lineEndAt(m_text, i))
                ++i;
            if (i - start > m_fieldLimit)
                return Outcome::FieldTooLong;
            record.fields.append(m_text.mid(start, i - start));
        }
        if (i >= size)
            return Outcome::Line;
        if (m_text.at(i) == u',') {
            ++i;
            continue;
        }
        if (!lineEndAt(m_text, i))
            return Outcome::Broken;
        i += m_text.at(i) == u'\r' ? 2 : 1;
        ++m_nextLine;
        return Outcome::Line;
    }
}

// The section that the line names as its header, or none.
std::optional<qsizetype> headerOf(const Record& record)
{
    for (qsizetype section = 0; section < qsizetype(ModelFileSections.size()); ++section) {
        if (record.header(RulesOf(ModelFileSections[section]).objectName))
            return section;
    }
    return std::nullopt;
}

// A row line of the table: its cell texts, then one state word per check-box column. The cells
// without a field stay empty and the boxes without a state word unchecked; later fields are ignored.
TableData::Row rowOf(InputTable which, const Record& record)
{
    const QList<int>& checkBoxColumns = RulesOf(which).checkBoxColumns;
    const qsizetype columns = columnCount(which);
    TableData::Row row;
    row.cells = record.fields.first(std::min(columns, record.fields.size()));
    row.cells.resize(columns);
    for (qsizetype k = 0; k < checkBoxColumns.size(); ++k) {
        if (record.fields.value(columns + k) == CheckedWord)
            row.checked.insert(checkBoxColumns.at(k));
    }
    return row;
}

ModelFileImport refused(const QString& message)
{
    return {std::nullopt, false, message};
}

// A bound as the refusals name it: "10.000".
QString boundText(qsizetype bound)
{
    return QLocale(QLocale::German).toString(qlonglong(bound));
}

// Why a file could not be read or written, in the user's words, with the system's own reason.
QString fileFailure(const QString& path, const QString& what, const QString& reason)
{
    return QStringLiteral("Die Datei '%1' %2: %3").arg(QDir::toNativeSeparators(path), what, reason);
}

const QString CannotOpen = QStringLiteral("kann nicht geöffnet werden");
const QString CannotRead = QStringLiteral("kann nicht gelesen werden");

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

ModelFileImport ParseModelFile(const QByteArray& bytes, const ModelFileLimits& limits)
{
    // The decoder drops a byte-order mark at the start.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return refused(ModelFileMessage::NotAModelFile);

    ModelFileImport read{ModelFile(), false, QString()};
    ModelFile& model = *read.model;
    bool hasHeader = false;
    // The first line that would be lost or read into another table than its header names.
    qsizetype misplaced = 0;
    // Counted by the blank lines: -1 before the first, one past the last table after the fourth.
    qsizetype section = -1;
    const qsizetype sections = ModelFileSections.size();
    // Of all four tables: counted as they are read, so that a file of millions of short rows is
    // refused before they take the memory.
    qsizetype rowLines = 0;
    LineReader lines(text, limits.fieldCharacters);
    Record record;
    for (;;) {
        switch (lines.next(record)) {
        case LineReader::Outcome::Line:
            break;
        case LineReader::Outcome::End:
            if (!read.hasSpanLine && !hasHeader)
                return refused(ModelFileMessage::NotAModelFile);
            if (misplaced > 0)
                return refused(ModelFileMessage::NotAModelFileAt(misplaced));
            return read;
        case LineReader::Outcome::Broken:
            return refused(ModelFileMessage::NotAModelFile);
        case LineReader::Outcome::FieldTooLong:
            return refused(ModelFileMessage::ImportFailed
                           + QStringLiteral("Zeile %1 enthält ein Feld mit mehr als %2 Zeichen.")
                                 .arg(lines.line())
                                 .arg(boundText(limits.fieldCharacters)));
        }
        if (record.blank()) {
            section = std::min(section + 1, sections);
        } else if (const std::optional<qsizetype> header = headerOf(record)) {
            hasHeader = true;
            if (*header != section && misplaced == 0)
                misplaced = lines.line();
        } else if (record.fields.size() == 2 && record.fields.first() == SpanKey) {
            model.span = record.fields.at(1);
            read.hasSpanLine = true;
        } else if (section < 0 || section == sections) {
            if (misplaced == 0)
                misplaced = lines.line();
        } else if (misplaced == 0) {
            if (++rowLines > limits.rowLines)
                return refused(ModelFileMessage::ImportFailed
                               + QStringLiteral("Die Datei enthält mehr als %1 Zeilen.").arg(boundText(limits.rowLines)));
            model.tables[section].addRow(rowOf(ModelFileSections[section], record));
        }
        // Once it is a model file, the first misplaced line decides.
        if (misplaced > 0 && (read.hasSpanLine || hasHeader))
            return refused(ModelFileMessage::NotAModelFileAt(misplaced));
    }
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

ModelFileImport ImportModelFile(const QString& path, const ModelFileLimits& limits)
{
    if (path.isEmpty())
        return refused(ModelFileMessage::NoFile);
    // The part after the last "." of the name, or the whole name when it has none.
    if (QFileInfo(path).fileName().section(u'.', -1).compare(u"csv", Qt::CaseInsensitive) != 0)
        return refused(ModelFileMessage::NotCsv);

    const BoundedRead file = ReadRegularFile(path, limits.fileBytes);
    if (file.failure != BoundedRead::Failure::None)
        return refused(ModelFileMessage::ImportFailed
                       + fileFailure(path, file.failure == BoundedRead::Failure::Opening ? CannotOpen : CannotRead,
                                     file.reason));
    return ParseModelFile(file.bytes, limits);
}

QString ExportModelFile(const QString& path, const ModelFile& model)
{
    const QByteArray bytes = ModelFileBytes(model);
    CheckedSaveFile file(path);
    const auto failure = [&](const QString& what) {
        return ModelFileMessage::ExportFailed + fileFailure(path, what, file.reason());
    };
    if (!file.open())
        return failure(QStringLiteral("kann nicht angelegt werden"));
    if (!file.write(bytes) || !file.commit())
        return failure(QStringLiteral("kann nicht geschrieben werden"));
    return {};
}
