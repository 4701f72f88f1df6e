/*
 * Reads the CSV section tables from the "Tabellen" folder under a base folder and gathers them
 * into the steel and timber catalogues that the checks use. LoadCSVAllColumns turns one file into
 * rows keyed by header, with at most one message. The steel loaders pick files named after HEA,
 * HEB or HEM through ReadSteelTableFiles, and the timber loader picks the files of one of two
 * classes. Files are visited in name order, and the rows of a series from several files are
 * appended in that order, which matters because the steel check proposes the first sufficient row.
 */
#include "sections/sectiontables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Only these exact, case-sensitive keys select a steel file; "hea.csv" or "HEA.CSV" is ignored.
const QString kSteelSeries[] = {QStringLiteral("HEA"), QStringLiteral("HEB"), QStringLiteral("HEM")};

QString readError(const QString& reason)
{
    return QStringLiteral("Fehler beim Lesen der Datei: ") + reason;
}

// A line with no text has no field; otherwise every "," separates two.
QStringList fieldsOf(const QString& line)
{
    // Because of this, a blank line between data rows has zero fields and fails the column-count
    // test.
    return line.isEmpty() ? QStringList() : line.split(u',');
}

// The items of "Tabellen", none when the folder is missing or no folder. They
// are sorted by name (plain character order, so "HEA.2.csv" comes before
// "HEA.csv"): the platform lists a folder in no fixed order, and the rows of a
// series split over several files must come out the same on every machine.
std::optional<QFileInfoList> tableFolderItems(const QString& baseFolder)
{
    const QFileInfo folder(QDir(baseFolder).filePath(QStringLiteral("Tabellen")));
    if (!folder.exists() || !folder.isDir())
        return std::nullopt;
    // Hidden entries, system entries and subfolders are listed too. A subfolder whose name ends in
    // ".csv" reaches LoadCSVAllColumns, which reports it as a folder.
    return QDir(folder.filePath())
        .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The text before the first "." of a name that ends in ".csv"; none otherwise.
std::optional<QString> tableKeyOf(const QString& fileName, Qt::CaseSensitivity cs)
{
    if (!fileName.endsWith(QStringLiteral(".csv"), cs))
        return std::nullopt;
    // The name ends in ".csv", so a "." is always found: "GL24h.csv" gives "GL24h" and "HEA.2.csv"
    // gives "HEA". The case setting applies only to the extension test.
    return fileName.left(fileName.indexOf(u'.'));
}

} // namespace

SectionTable LoadCSVAllColumns(const QString& filePath)
{
    SectionTable result;
    const QFileInfo info(filePath);
    // Each early return leaves rows empty and puts one message in the result.
    if (filePath.isEmpty() || !info.exists()) {
        result.message = QStringLiteral("Fehler: Die Datei existiert nicht oder ist ungültig.");
        return result;
    }
    if (info.isDir()) {
        result.message = readError(info.fileName() + QStringLiteral(" ist ein Ordner, keine Datei."));
        return result;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        // A permission failure is named as such, and any other open failure gets a general
        // message.
        result.message = readError(file.error() == QFileDevice::PermissionsError
                                       ? QStringLiteral("Keine Berechtigung zum Lesen von ") + info.fileName()
                                             + QStringLiteral(".")
                                       : info.fileName() + QStringLiteral(" kann nicht geöffnet werden."));
        return result;
    }
    const QByteArray bytes = file.readAll();
    // A read error is only noted here: the bytes that were read are still parsed, and the message
    // is set at the end next to the rows.
    const bool readFailed = file.error() != QFileDevice::NoError;

    // The decoder drops a leading byte-order mark.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // Splitting on "\n" and chopping a trailing "\r" accepts both Unix and Windows line ends.
    // Without dropping the final empty piece, a last line end would leave an empty line that fails
    // the column count.
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);

    // value(0) yields an empty string when there is no text, so an empty file or an empty first
    // line stops here.
    QStringList columns = fieldsOf(lines.value(0));
    if (columns.isEmpty()) {
        result.message = QStringLiteral("Fehler: Die CSV-Datei enthält keine gültigen Spaltenüberschriften.");
        return result;
    }
    for (QString& name : columns) {
        // Headers "iy" and "iz" in any case become "Iy" and "Iz"; every other header is kept
        // exactly as written.
        if (name.compare(QStringLiteral("iy"), Qt::CaseInsensitive) == 0)
            name = QStringLiteral("Iy");
        else if (name.compare(QStringLiteral("iz"), Qt::CaseInsensitive) == 0)
            name = QStringLiteral("Iz");
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = fieldsOf(lines.at(i));
        // Reading stops at a row with the wrong field count, and the rows read before it stay in
        // the result next to the message.
        if (fields.size() != columns.size()) {
            result.message = QStringLiteral("Fehler: Eine Zeile enthält eine inkonsistente Anzahl von Spalten.");
            return result;
        }
        SectionRow row;
        for (qsizetype column = 0; column < columns.size(); ++column)
            row.insert(columns.at(column), fields.at(column));
        result.rows.append(row);
    }
    if (readFailed)
        result.message = readError(info.fileName() + QStringLiteral(" konnte nicht vollständig gelesen werden."));
    return result;
}

QString MissingTableFolderMessage()
{
    return QStringLiteral("Fehler: Der Ordner 'Tabellen' wurde nicht gefunden oder ist leer.");
}

SteelTableFiles ReadSteelTableFiles(const QString& baseFolder)
{
    SteelTableFiles result;
    const std::optional<QFileInfoList> items = tableFolderItems(baseFolder);
    if (!items) {
        // The missing folder is flagged rather than stored as a message, so messagesOf reports it
        // once.
        result.folderMissing = true;
        return result;
    }
    for (const QFileInfo& item : *items) {
        const std::optional<QString> series = tableKeyOf(item.fileName(), Qt::CaseSensitive);
        if (series && std::find(std::begin(kSteelSeries), std::end(kSteelSeries), *series) != std::end(kSteelSeries))
            result.files.append({*series, LoadCSVAllColumns(item.filePath())});
    }
    return result;
}

namespace {

// The missing folder once, then every file's own message in folder order.
QStringList messagesOf(const SteelTableFiles& files)
{
    if (files.folderMissing)
        return {MissingTableFolderMessage()};
    QStringList messages;
    for (const SteelTableFile& file : files.files)
        if (!file.table.message.isEmpty())
            messages.append(file.table.message);
    return messages;
}

} // namespace

SteelCatalogueLoad LoadSteelCatalogue(const QString& baseFolder)
{
    const SteelTableFiles files = ReadSteelTableFiles(baseFolder);
    SteelCatalogueLoad result;
    result.messages = messagesOf(files);
    // A series is present as soon as one of its files was read, also without rows.
    for (const SteelTableFile& file : files.files)
        result.catalogue[file.series].append(file.table.rows);
    return result;
}

SectionDesignations SteelSectionDesignations(const QString& baseFolder)
{
    const SteelTableFiles files = ReadSteelTableFiles(baseFolder);
    SectionDesignations result;
    result.messages = messagesOf(files);
    for (const SteelTableFile& file : files.files)
        for (const SectionRow& row : file.table.rows)
            if (row.contains(QStringLiteral("Section")))
                result.designations.append(file.series + u' ' + row.value(QStringLiteral("Section")));
    return result;
}

TimberCatalogueLoad LoadTimberCatalogue(const QString& baseFolder, int classIndex)
{
    TimberCatalogueLoad result;
    // Only index 0 (C24) and index 1 (GL24H) have timber tables here.
    if (classIndex != 0 && classIndex != 1) {
        result.logLine = QStringLiteral("Fehler: Ungültige Holzart ausgewählt.");
        return result;
    }
    const QString key = classIndex == 1 ? QStringLiteral("GL24H") : QStringLiteral("C24");
    const std::optional<QFileInfoList> items = tableFolderItems(baseFolder);
    // A missing folder gives an empty catalogue with no message, unlike the steel loaders.
    if (!items)
        return result;
    for (const QFileInfo& item : *items) {
        const std::optional<QString> fileKey = tableKeyOf(item.fileName(), Qt::CaseInsensitive);
        // Both the extension and the key are compared without case, so "gl24h.CSV" matches
        // "GL24H".
        if (!fileKey || fileKey->compare(key, Qt::CaseInsensitive) != 0)
            continue;
        const SectionTable table = LoadCSVAllColumns(item.filePath());
        if (!table.message.isEmpty())
            result.messages.append(table.message);
        // A table whose sizes cannot be found is left out whole, so that no row without them is ever stored.
        const auto lacking = std::find_if(table.rows.cbegin(), table.rows.cend(), [](const SectionRow& row) {
            return !row.contains(QStringLiteral("b (mm)")) || !row.contains(QStringLiteral("h (mm)"));
        });
        if (lacking != table.rows.cend()) {
            // The first lacking row decides the column named: "h (mm)" when it has a width column,
            // otherwise "b (mm)", also when both are missing.
            const QString column = lacking->contains(QStringLiteral("b (mm)")) ? QStringLiteral("h (mm)")
                                                                                 : QStringLiteral("b (mm)");
            result.messages.append(QStringLiteral("Fehler: In der Holztabelle %1 fehlt die Spalte \"%2\".")
                                       .arg(item.fileName(), column));
            continue;
        }
        // Rows are filed under the fixed key rather than the file's spelling. A table that carries
        // a read error message is still stored when every row has both sizes.
        result.catalogue[key].append(table.rows);
    }
    return result;
}
