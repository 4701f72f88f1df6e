// The four table readers and the whole reaction computation on tables cut from the input.
//
// Input, one line each:
//     <decimals>|<1 for "Drehpunkt automatisch">
//     S<checked columns>|<cells>      a support row
//     P<checked columns>|<cells>      a vertical point load
//     H<checked columns>|<cells>      a horizontal load
//     D<checked columns>|<cells>      a distributed load
// Other lines are left out. The names (column 0) lose every "n" and "N", so that a name
// never spells what the computation must not show.

#include "fuzzing.h"

#include "model/errors.h"
#include "model/finite.h"
#include "model/readers.h"
#include "solver/supportreactions.h"

#include <QList>
#include <functional>

namespace {

constexpr int kMaxRows = 40;

struct Tables
{
    QString decimals;
    bool automaticPivot = false;
    TableData supports, pointLoads, horizontalLoads, distributedLoads;
};

Tables cutTables(const QString& text)
{
    QStringList lines = text.split(u'\n');
    Tables tables;
    const QStringList settings = lines.takeFirst().split(u'|');
    tables.decimals = settings.value(0);
    tables.automaticPivot = settings.value(1) == u'1';

    QStringList rows[4];
    const QString kinds = QStringLiteral("SPHD");
    for (const QString& line : lines) {
        const qsizetype kind = line.isEmpty() ? -1 : kinds.indexOf(line.at(0));
        if (kind >= 0 && rows[kind].size() < kMaxRows)
            rows[kind].append(line.mid(1));
    }
    TableData* targets[4] = {&tables.supports, &tables.pointLoads, &tables.horizontalLoads, &tables.distributedLoads};
    for (int k = 0; k < 4; ++k) {
        *targets[k] = FuzzTable(rows[k]);
        for (TableData::Row& row : targets[k]->rows())
            if (!row.cells.isEmpty())
                row.cells[0].remove(QChar(u'n'), Qt::CaseInsensitive);
    }
    return tables;
}

// One number column as a reader sees it: its column and the start of its field name.
struct NumberColumn
{
    int column;
    QString field;
};

// What a reader must give: every number cell read in row order, columns in the given
// order, and the first cell that is no number named in "Ungültiger Wert für <field><name>.".
// `read` returns the values it read, column by column, each list one element per row.
void checkReader(const TableData& table, const QList<NumberColumn>& columns,
                 const std::function<QList<QList<double>>()>& read, const std::function<double(int, int, double)>& sign)
{
    QString expectedError;
    for (int row = 0; row < table.rowCount() && expectedError.isEmpty(); ++row)
        for (const NumberColumn& c : columns)
            if (!ParseNumber(table.cellText(row, c.column))) {
                expectedError = QStringLiteral("Ungültiger Wert für ") + c.field + table.cellText(row, 0)
                                + QStringLiteral(".");
                break;
            }
    try {
        const QList<QList<double>> values = read();
        FUZZ_REQUIRE(expectedError.isEmpty(), QStringLiteral("read despite: ") + expectedError);
        for (qsizetype k = 0; k < columns.size(); ++k) {
            FUZZ_REQUIRE(values[k].size() == table.rowCount(), QStringLiteral("rows read: %1").arg(values[k].size()));
            for (int row = 0; row < table.rowCount(); ++row) {
                const double typed = *ParseNumber(table.cellText(row, columns[k].column));
                FUZZ_REQUIRE(values[k][row] == sign(row, columns[k].column, typed),
                             QStringLiteral("row %1 column %2 read as %3 from ")
                                     .arg(row)
                                     .arg(columns[k].column)
                                     .arg(values[k][row])
                                 + table.cellText(row, columns[k].column));
            }
        }
    } catch (const QuendrixError& error) {
        FUZZ_REQUIRE(error.message() == expectedError, error.message() + QStringLiteral(" instead of ") + expectedError);
    }
}

double asTyped(int, int, double value)
{
    return value;
}

void checkReaders(const Tables& t, qint64 decimals)
{
    checkReader(t.supports,
                {{SupportColumn::Position, QStringLiteral("Lagerposition ")},
                 {SupportColumn::Height, QStringLiteral("Lagerhöhe ")}},
                [&] {
                    QList<double> positions, heights;
                    QStringList names;
                    ReadSupportPositions(t.supports, positions, names, heights);
                    for (int row = 0; row < t.supports.rowCount(); ++row)
                        FUZZ_REQUIRE(names.value(row) == t.supports.cellText(row, SupportColumn::Name), names.value(row));
                    return QList<QList<double>>{positions, heights};
                },
                asTyped);

    checkReader(t.pointLoads,
                {{PointLoadColumn::Force, QStringLiteral("Punktlast ")},
                 {PointLoadColumn::Position, QStringLiteral("Position der Punktlast ")}},
                [&] {
                    QList<double> forces, positions;
                    QString log;
                    ReadPointLoadsAndPositions(t.pointLoads, forces, positions, log, decimals);
                    RequireShownFinite(log, "point load log");
                    FUZZ_REQUIRE(log.count(LineEnd()) == t.pointLoads.rowCount(), log);
                    return QList<QList<double>>{forces, positions};
                },
                [&](int row, int column, double value) {
                    const bool uplift = t.pointLoads.cellChecked(row, PointLoadColumn::Uplift);
                    return column == PointLoadColumn::Force && uplift ? -value : value;
                });

    checkReader(t.horizontalLoads,
                {{HorizontalLoadColumn::Force, QStringLiteral("Horizontale Last ")},
                 {HorizontalLoadColumn::Position, QStringLiteral("Position der horizontalen Last ")},
                 {HorizontalLoadColumn::Height, QStringLiteral("Höhe der horizontalen Last ")}},
                [&] {
                    QList<double> forces, positions, heights;
                    ReadHorizontalLoadsAndPositions(t.horizontalLoads, forces, positions, heights);
                    return QList<QList<double>>{forces, positions, heights};
                },
                [&](int row, int column, double value) {
                    const bool right = t.horizontalLoads.cellChecked(row, HorizontalLoadColumn::Positive);
                    return column == HorizontalLoadColumn::Force && !right ? -value : value;
                });

    checkReader(t.distributedLoads,
                {{DistributedLoadColumn::Intensity, QStringLiteral("Streckenlast ")},
                 {DistributedLoadColumn::Start, QStringLiteral("Position der Streckenlast ")},
                 {DistributedLoadColumn::Length, QStringLiteral("Länge der Streckenlast ")}},
                [&] {
                    QList<double> intensities, starts, lengths;
                    QList<bool> uplift;
                    ReadDistributedLoadsAndPositions(t.distributedLoads, intensities, starts, lengths, uplift);
                    for (int row = 0; row < t.distributedLoads.rowCount(); ++row)
                        FUZZ_REQUIRE(uplift.value(row)
                                         == t.distributedLoads.cellChecked(row, DistributedLoadColumn::Uplift),
                                     QStringLiteral("uplift of row %1").arg(row));
                    return QList<QList<double>>{intensities, starts, lengths};
                },
                asTyped);
}

// A load of the beam: downward positive, acting at x.
struct Load
{
    double force;
    double x;
};

QList<Load> verticalLoads(const Tables& t)
{
    QList<Load> loads;
    for (int row = 0; row < t.pointLoads.rowCount(); ++row) {
        const double force = *ParseNumber(t.pointLoads.cellText(row, PointLoadColumn::Force));
        const bool uplift = t.pointLoads.cellChecked(row, PointLoadColumn::Uplift);
        loads.append({uplift ? -force : force, *ParseNumber(t.pointLoads.cellText(row, PointLoadColumn::Position))});
    }
    // A distributed load acts as its resultant at the middle of its length.
    for (int row = 0; row < t.distributedLoads.rowCount(); ++row) {
        const double q = *ParseNumber(t.distributedLoads.cellText(row, DistributedLoadColumn::Intensity));
        const double start = *ParseNumber(t.distributedLoads.cellText(row, DistributedLoadColumn::Start));
        const double length = *ParseNumber(t.distributedLoads.cellText(row, DistributedLoadColumn::Length));
        const bool uplift = t.distributedLoads.cellChecked(row, DistributedLoadColumn::Uplift);
        loads.append({(uplift ? -q : q) * length, start + length / 2});
    }
    return loads;
}

// Below this, a moment in kNm is rounding, however small its terms.
constexpr double kNoMoment = 1e-300;

// Without horizontal loads, by statics alone: the total load is the sum of the loads, and two
// supports balance the moment of the loads about any point. One support cannot, and the log
// says so when the moment is more than rounding. Nothing is checked where the sums overflow.
void checkEquilibrium(const Tables& t, const ReactionResult& r)
{
    const double x0 = *ParseNumber(t.supports.cellText(0, SupportColumn::Position));
    // Magnitudes bound the rounding: of the moment terms and of the positions' products.
    double total = 0.0, totalMagnitude = 0.0, moment = 0.0, termMagnitude = 0.0, momentMagnitude = 0.0;
    for (const Load& load : verticalLoads(t)) {
        total += load.force;
        totalMagnitude += std::fabs(load.force);
        moment += load.force * (load.x - x0);
        termMagnitude += std::fabs(load.force * (load.x - x0));
        momentMagnitude += std::fabs(load.force) * (std::fabs(load.x) + std::fabs(x0));
    }
    if (!AllFinite({totalMagnitude, momentMagnitude}))
        return;
    FUZZ_REQUIRE(std::fabs(*r.totalLoad - total) <= 1e-12 * totalMagnitude,
                 QStringLiteral("total load %1 instead of %2").arg(*r.totalLoad).arg(total));

    if (t.supports.rowCount() == 1) {
        const bool warned = r.log->contains(QStringLiteral("Achtung: Ein einzelnes Auflager kann das Moment von "));
        // More than 1e-9 of the terms' magnitudes warns; the band around it is left to rounding.
        if (std::fabs(moment) > 2e-9 * termMagnitude + kNoMoment)
            FUZZ_REQUIRE(warned, QStringLiteral("no warning for a moment of %1").arg(moment));
        if (std::fabs(moment) < 0.5e-9 * termMagnitude)
            FUZZ_REQUIRE(!warned, QStringLiteral("a warning for a moment of %1").arg(moment));
        return;
    }
    const double x1 = *ParseNumber(t.supports.cellText(1, SupportColumn::Position));
    const double held = r.reactions[1] * (x1 - x0);
    const double heldMagnitude = std::fabs(r.reactions[1]) * (std::fabs(x1) + std::fabs(x0));
    if (!std::isfinite(heldMagnitude))
        return;
    FUZZ_REQUIRE(std::fabs(held - moment) <= 1e-9 * (momentMagnitude + heldMagnitude) + kNoMoment,
                 QStringLiteral("the supports hold a moment of %1, the loads give %2").arg(held).arg(moment));
}

void checkReactions(const Tables& t)
{
    const ReactionResult r = ComputeSupportReactions(t.distributedLoads, t.pointLoads, t.supports, t.horizontalLoads,
                                                     t.decimals, t.automaticPivot);
    // Nothing the window would show holds "inf" or "nan", whatever the outcome.
    if (r.totalLoad)
        FUZZ_REQUIRE(std::isfinite(*r.totalLoad), QStringLiteral("total load %1").arg(*r.totalLoad));
    if (r.summeVertikalerKraefte)
        FUZZ_REQUIRE(std::isfinite(*r.summeVertikalerKraefte),
                     QStringLiteral("vertical sum %1").arg(*r.summeVertikalerKraefte));
    if (r.log)
        RequireShownFinite(*r.log, "log");
    RequireShownFinite(r.errorMessage, "error message");
    if (r.reactionTexts)
        for (const QString& text : *r.reactionTexts)
            RequireShownFinite(text, "reaction");

    switch (r.outcome) {
    case ReactionResult::Outcome::Failed:
        FUZZ_REQUIRE(r.errorMessage.startsWith(
                         QStringLiteral("Ein Fehler ist aufgetreten in der Methode CalculateSupportReactions: ")),
                     r.errorMessage);
        return;
    case ReactionResult::Outcome::NoSupports:
        FUZZ_REQUIRE(t.supports.rowCount() == 0, QStringLiteral("no supports reported"));
        return;
    case ReactionResult::Outcome::Completed:
        break;
    }

    const int supports = t.supports.rowCount();
    FUZZ_REQUIRE(r.reactionTexts && r.reactionTexts->size() == supports && r.log && r.totalLoad,
                 QStringLiteral("incomplete result"));
    if (supports > 2) {
        // Statically indeterminate: no number is written.
        for (const QString& text : *r.reactionTexts)
            FUZZ_REQUIRE(text.isEmpty(), text);
        return;
    }
    FUZZ_REQUIRE(r.reactions.size() == supports, QStringLiteral("%1 reactions").arg(r.reactions.size()));
    double sum = 0.0;
    double magnitude = std::fabs(*r.totalLoad);
    for (int i = 0; i < supports; ++i) {
        const QString& text = r.reactionTexts->at(i);
        FUZZ_REQUIRE(RequireNumberText(text, "reaction") == r.reactions[i],
                     text + QStringLiteral(" for %1").arg(r.reactions[i], 0, 'g', 17));
        sum += r.reactions[i];
        magnitude += std::fabs(r.reactions[i]);
    }
    // The supports carry the total load.
    FUZZ_REQUIRE(std::fabs(sum - *r.totalLoad) <= magnitude * 1e-12,
                 QStringLiteral("reactions %1, total load %2").arg(sum).arg(*r.totalLoad));
    if (t.horizontalLoads.rowCount() == 0)
        checkEquilibrium(t, r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Tables tables = cutTables(FuzzText(data, size));
    bool ok = false;
    const qint64 decimals = tables.decimals.toLongLong(&ok);
    checkReaders(tables, ok ? decimals : 2);
    checkReactions(tables);
    return 0;
}
