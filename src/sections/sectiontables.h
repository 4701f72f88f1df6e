#pragma once

// The section tables in the folder "Tabellen": the reader of one comma-separated
// table file and the loaders that pick the steel and timber files. Nothing here
// shows a message: each function returns the texts that the window puts into
// its message boxes, in the order they arose.

#include "model/windowstate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One table file read. The first line names the columns; every further line
// with as many fields becomes a row. `message` is empty when the file was read
// to its end, otherwise the one problem that ended the reading; `rows` holds
// what was read until then.
struct SectionTable
{
    QList<SectionRow> rows;
    QString message;
};

// UTF-8 with or without byte-order mark, lines ended by LF or CR LF; a line end
// after the last line adds no line. Nothing is trimmed or unquoted; a header
// name reading "iy" or "iz" in any case becomes "Iy" or "Iz". An empty line is a
// line without fields and so ends the reading like any line of another length.
SectionTable LoadCSVAllColumns(const QString& filePath);

// "Fehler: Der Ordner 'Tabellen' wurde nicht gefunden oder ist leer."
QString MissingTableFolderMessage();

// The steel tables as the folder lists them: one entry per file, with its series.
struct SteelTableFile
{
    QString series; // "HEA", "HEB" or "HEM", the file name before its first "."
    SectionTable table;
};
struct SteelTableFiles
{
    bool folderMissing = false; // no "Tabellen", or it is no folder
    QList<SteelTableFile> files;
};
SteelTableFiles ReadSteelTableFiles(const QString& baseFolder);

// LoadSteelTables: the catalogue (series to the rows of all its files, in file
// order) and the messages to show: the missing folder once, or the reader's.
struct SteelCatalogueLoad
{
    SectionCatalogue catalogue;
    QStringList messages;
};
SteelCatalogueLoad LoadSteelCatalogue(const QString& baseFolder);

// LoadBeamTypesToPopupMenu: series + " " + "Section" text of every row that has
// a "Section" column, in file and row order, and the messages to show.
struct SectionDesignations
{
    QStringList designations;
    QStringList messages;
};
SectionDesignations SteelSectionDesignations(const QString& baseFolder);

// LoadWoodTables: the timber tables of the class chosen in PopupMenu5, keyed by
// the row index: 0 ("C16") reads the tables of "C24", 1 ("C24") those of
// "GL24H"; file names compared without regard to case, the rows of all files
// of the key joined. Every other index gives the log line instead. A missing
// folder is no error here: the steel tables have reported it already.
struct TimberCatalogueLoad
{
    SectionCatalogue catalogue;
    QString logLine;     // the whole new text of the calculation log, or empty
    QStringList messages; // the reader's, and one for a table without "b (mm)" or "h (mm)"
};
TimberCatalogueLoad LoadTimberCatalogue(const QString& baseFolder, int classIndex);
