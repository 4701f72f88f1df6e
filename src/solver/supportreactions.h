#pragma once

#include "model/tableview.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What one recalculation of the support reactions yields. Every field that is
// set is to be written into the window; an unset field leaves the window's
// value as it is. The window applies it in this order:
//
//   if (r.totalLoad) TotalLoad = *r.totalLoad;
//   program-write guard: if (r.pivotMarks) column 5 := (*r.pivotMarks)[row];
//                        if (r.reactionTexts) column 2 := (*r.reactionTexts)[row];
//   if (r.summeVertikalerKraefte) SummeVertikalerKraefte = *r.summeVertikalerKraefte;
//   if (r.log) txtDebug := *r.log;
//   if (r.outcome == Failed) show r.errorMessage;
struct ReactionResult
{
    enum class Outcome {
        Completed,  // reactions, totals and log are new
        NoSupports, // the supports table is empty: only TotalLoad changes, no message
        Failed,     // errorMessage goes into a message box; what is set had been reached before the error
    };

    Outcome outcome = Outcome::Failed;
    std::optional<double> totalLoad;
    std::optional<double> summeVertikalerKraefte;
    // "Drehpunkt" check state of every support row, when the pivot was chosen automatically.
    std::optional<QList<bool>> pivotMarks;
    // "Kraft (kN)" text of every support row: plain number text that reads back as
    // the same double, or empty where no reaction can be computed.
    std::optional<QStringList> reactionTexts;
    QList<double> reactions; // the numbers behind reactionTexts, where there are any
    std::optional<QString> log;
    QString errorMessage;
};

// The whole recalculation, from the four input tables, the text of the selected
// decimals row and the state of "Drehpunkt automatisch". Never throws: every
// error becomes a Failed result, and so does a value that overflows or is not
// a number before it would be written into a cell or the log.
ReactionResult ComputeSupportReactions(const TableView& distributedLoads, const TableView& pointLoads,
                                       const TableView& supports, const TableView& horizontalLoads,
                                       const QString& decimalsText, bool automaticPivot);

// The solver steps. Arrays are in table row order, one element per row.

// The support with the smallest sum of absolute point-load moments about it;
// the automatic choice takes the support at the mirrored row instead. Fills
// pivotMarks with the "Drehpunkt" state of every support row (only the chosen
// one set) and returns the chosen row.
qsizetype ChoosePivotIndex(const QList<double>& supportPositions, const QList<double>& pointLoadPositions,
                           const QList<double>& pointLoads, const QList<double>& horizontalLoads,
                           const QList<double>& horizontalLoadPositions, const QList<double>& horizontalLoadHeights,
                           bool automaticPivot, QList<bool>& pivotMarks);

// Sums all horizontal loads (those off every support height are also listed on
// their own) and appends the "∑H:" block. The counterforce acts at a support:
// counterforceHeight is the height of the last load at a support height, else
// the height of the first support row (0 without supports).
void CalculateHorizontalSum(const QList<double>& horizontalLoads, const QList<double>& horizontalLoadPositions,
                            const QList<double>& horizontalLoadHeights, const QList<double>& supportHeights,
                            QString& log, qint64 decimals, double& horizontalSum, double& counterforceHeight);

// The height at which the counterforce acts: that of the last load, in row
// order, at a support height, else the first support row's (0 without supports).
double CounterforceHeight(const QList<double>& horizontalLoadHeights, const QList<double>& supportHeights);

// Moment sum of all loads about the pivot, clockwise positive; horizontal lever
// arms are taken from the height of the first support row. Appends one line per
// term and the sum line to momentLines. termMagnitude, when given, receives the
// sum of the terms' absolute values: the scale against which the sum is zero.
void CalculateMoments(const QList<double>& pointLoads, const QList<double>& pointLoadPositions,
                      const QList<double>& distributedLoads, const QList<double>& distributedLoadPositions,
                      const QList<double>& distributedLoadLengths, const QList<bool>& upliftFlags, double pivotPosition,
                      double& momentSum, QString& momentLines, qint64 decimals, const QList<double>& horizontalLoads,
                      const QList<double>& horizontalLoadHeights, const QList<double>& supportHeights,
                      double horizontalSum, double counterforceHeight, double* termMagnitude = nullptr);

// Reactions of one or two supports, upward positive: the other support balances
// the moment sum, the pivot takes the rest of the total load. Appends the
// "Resultate:" block and puts the "∑V: " line in front of the log. Two supports
// at one position raise an error instead of an infinite reaction. More than two
// supports are statically indeterminate and must not be passed.
void CalculateReactions(double momentSum, const QList<double>& supportPositions, double pivotPosition,
                        const QStringList& supportNames, double totalLoad, qsizetype pivotIndex,
                        QList<double>& reactions, QString& log, qint64 decimals, double counterforceHeight,
                        double horizontalSum);

// The reaction texts of rows 0 to lastRow.
QStringList DisplayReactions(const QList<double>& reactions, qsizetype lastRow);
