/*
 * Computes the support reactions of a beam from the four load and support tables and writes the
 * calculation log. ComputeSupportReactions reads the tables, sums the vertical loads, writes the
 * horizontal sum and picks a pivot, either a checked row or one from ChoosePivotIndex. It sums the
 * moments about that pivot with CalculateMoments and passes the sum to CalculateReactions, which
 * gives every other support momentSum over its arm and the pivot the rest of the load. Horizontal
 * loads add moments only through their height relative to the first support row. With three or
 * more supports the work stops after the horizontal sum, and every failure ends in a Failed result
 * rather than an exception.
 */
#include "solver/supportreactions.h"

#include "model/errors.h"
#include "model/finite.h"
#include "model/numbers.h"
#include "model/readers.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

QString glyph(char16_t codePoint)
{
    return QString(QChar(codePoint));
}

const QString kSigma = glyph(0x2211);

QString rightOrLeft(bool right)
{
    return glyph(right ? 0x2192 : 0x2190);
}

// Clockwise positive; a moment of exactly 0 has no arrow.
QString momentArrow(double moment)
{
    if (moment > 0.0)
        return glyph(0x21B7);
    if (moment < 0.0)
        return glyph(0x21B6);
    return {};
}

// A reaction of exactly 0 gets the same arrow as a positive one.
QString reactionArrow(double reaction)
{
    return glyph(reaction >= 0.0 ? 0x2191 : 0x2193);
}

QString F(double value, qint64 decimals)
{
    return FormatWithDecimalPlaces(value, decimals);
}

// Each value is passed to RequireFinite before it is formatted; the lever arm is written with
// PlainNumberText and so is not cut to `decimals`.
QString momentTerm(const QString& label, double force, double leverArm, double moment, qint64 decimals)
{
    RequireFinite({force, leverArm, moment});
    return label + QStringLiteral(": ") + F(force, decimals) + QStringLiteral(" kN * ") + PlainNumberText(leverArm)
           + QStringLiteral(" m = ") + F(moment, decimals) + QStringLiteral(" kNm ") + momentArrow(moment) + LineEnd();
}

const QString kTooManySupports = QStringLiteral("Achtung: Die Berechnungen unterstützen derzeit nicht mehr als zwei Auflager.");

} // namespace

// Picks the support about which the loads have the least leverage: each support's cost is the sum
// of |P·(x_load − x_support)| over the point loads. Example: supports at 0 m and 6 m with 10 kN at
// 1 m cost 10 and 50, so row 0 is chosen.
qsizetype ChoosePivotIndex(const QList<double>& supportPositions, const QList<double>& pointLoadPositions,
                           const QList<double>& pointLoads, const QList<double>& horizontalLoads,
                           const QList<double>& horizontalLoadPositions, const QList<double>& horizontalLoadHeights,
                           bool automaticPivot, QList<bool>& pivotMarks)
{
    // A cost that reaches infinity never beats this start value, so row 0 stays chosen when every
    // cost overflows.
    double bestCost = 1e308;
    qsizetype chosen = 0;
    for (qsizetype i = 0; i < supportPositions.size(); ++i) {
        double cost = 0.0;
        for (qsizetype j = 0; j < pointLoadPositions.size(); ++j)
            cost += std::fabs(pointLoads[j] * (pointLoadPositions[j] - supportPositions[i]));
        // The horizontal part is the same for every support, so it moves every cost by the same
        // amount.
        for (qsizetype k = 0; k < horizontalLoadPositions.size(); ++k)
            cost += std::fabs(horizontalLoads[k] * horizontalLoadHeights[k]);
        // Strictly smaller: on a tie the lower row stays; NaN never wins.
        if (bestCost > cost) {
            chosen = i;
            bestCost = cost;
        }
    }
    // With automatic pivot the index is mirrored from the other end, so with two supports the
    // other support is taken: row 1 in the example above. With no supports the result is −1, which
    // the range check below leaves unmarked.
    if (automaticPivot)
        chosen = supportPositions.size() - 1 - chosen;

    // The marks are rebuilt to one per support, so at most the chosen row is set.
    pivotMarks = QList<bool>(supportPositions.size(), false);
    if (chosen >= 0 && chosen < pivotMarks.size())
        pivotMarks[chosen] = true;
    return chosen;
}

// Starts from the first support's height and is replaced by every load height that exactly equals
// some support height, so the last such load wins. Example: support heights 0 m and 0.5 m with
// loads at 0.5 m and 1.2 m give 0.5 m.
double CounterforceHeight(const QList<double>& horizontalLoadHeights, const QList<double>& supportHeights)
{
    // The supports take the whole horizontal load at their own height, so the
    // counterforce adds no moment that no force causes.
    double height = supportHeights.isEmpty() ? 0.0 : supportHeights[0];
    for (const double loadHeight : horizontalLoadHeights)
        if (supportHeights.contains(loadHeight))
            height = loadHeight;
    return height;
}

// Resets and fills horizontalSum, sets counterforceHeight, and appends the horizontal-sum block to
// log; both output values then feed CalculateMoments and CalculateReactions.
void CalculateHorizontalSum(const QList<double>& horizontalLoads, const QList<double>& horizontalLoadPositions,
                            const QList<double>& horizontalLoadHeights, const QList<double>& supportHeights,
                            QString& log, qint64 decimals, double& horizontalSum, double& counterforceHeight)
{
    horizontalSum = 0.0;
    counterforceHeight = CounterforceHeight(horizontalLoadHeights, supportHeights);
    log += LineEnd() + kSigma + QStringLiteral("H:") + LineEnd();

    // Wherever a load acts, the supports must take it; its height only gives it a
    // moment. A load off every support height is also listed on its own line.
    QStringList terms;
    for (qsizetype i = 0; i < horizontalLoads.size(); ++i) {
        horizontalSum += horizontalLoads[i];
        terms.append(PlainNumberText(horizontalLoads[i]) + QStringLiteral(" kN"));
        if (!supportHeights.contains(horizontalLoadHeights[i]))
            log += QStringLiteral("  Fx") + QString::number(i + 1) + QStringLiteral(": ")
                   + PlainNumberText(horizontalLoads[i]) + QStringLiteral(" kN @ ")
                   + PlainNumberText(horizontalLoadPositions[i]) + QStringLiteral(" m ") + LineEnd();
    }

    // Only the sum is checked; a single non-finite load makes the sum non-finite as well.
    RequireFinite({horizontalSum});
    log += QStringLiteral("  Summe aller horizontalen Kräfte: ") + terms.join(QStringLiteral(" + "))
           + QStringLiteral(" = ") + F(horizontalSum, decimals) + QStringLiteral(" kN ")
           + rightOrLeft(horizontalSum >= 0.0) + LineEnd();
    // The counterforce line is written only when the loads don't cancel, and its arrow points
    // against the sum.
    if (horizontalSum != 0.0)
        log += QStringLiteral("  Resultierende Gegenkraft: ") + F(-horizontalSum, decimals)
               + QStringLiteral(" kN bei Höhe ") + F(counterforceHeight, decimals) + QStringLiteral(" m ")
               + rightOrLeft(horizontalSum < 0.0) + LineEnd();
}

// Sums the moments of all loads about pivotPosition, in the order point loads, horizontal loads,
// counterforce, distributed loads, and writes one line per term into momentLines. termMagnitude,
// when given, receives the sum of the terms' absolute values, which the caller uses as the scale
// for rounding.
void CalculateMoments(const QList<double>& pointLoads, const QList<double>& pointLoadPositions,
                      const QList<double>& distributedLoads, const QList<double>& distributedLoadPositions,
                      const QList<double>& distributedLoadLengths, const QList<bool>& upliftFlags, double pivotPosition,
                      double& momentSum, QString& momentLines, qint64 decimals, const QList<double>& horizontalLoads,
                      const QList<double>& horizontalLoadHeights, const QList<double>& supportHeights,
                      double horizontalSum, double counterforceHeight, double* termMagnitude)
{
    momentSum = 0.0;
    double magnitude = 0.0;
    const auto add = [&](double moment) {
        momentSum += moment;
        magnitude += std::fabs(moment);
    };

    for (qsizetype j = 0; j < pointLoads.size(); ++j) {
        const double leverArm = pointLoadPositions[j] - pivotPosition;
        const double moment = pointLoads[j] * leverArm;
        add(moment);
        momentLines += momentTerm(QStringLiteral("  Fz") + QString::number(j + 1), pointLoads[j], leverArm, moment,
                                  decimals);
    }

    // Horizontal lever arms are measured from the first support row's height.
    for (qsizetype i = 0; i < horizontalLoads.size(); ++i) {
        // supportHeights[0] is read whenever there is a horizontal load or horizontalSum is not 0,
        // so supportHeights must not be empty then. A load at the reference height adds neither a
        // term nor a line.
        const double leverArm = horizontalLoadHeights[i] - supportHeights[0];
        if (leverArm == 0.0)
            continue;
        const double moment = horizontalLoads[i] * leverArm;
        add(moment);
        momentLines += momentTerm(QStringLiteral("  Fx") + QString::number(i + 1), horizontalLoads[i], leverArm,
                                  moment, decimals);
    }

    // Unlike the loads, this term and its line are written whenever the sum is not 0, even when
    // counterforceHeight equals the reference height and the moment is 0.
    if (horizontalSum != 0.0) {
        const double force = -horizontalSum;
        const double leverArm = counterforceHeight - supportHeights[0];
        const double moment = force * leverArm;
        add(moment);
        momentLines += momentTerm(QStringLiteral("  Horizontale Gegenkraft"), force, leverArm, moment, decimals);
    }

    for (qsizetype j = 0; j < distributedLoads.size(); ++j) {
        // The resultant acts at the middle of the loaded length.
        const double leverArm = distributedLoadPositions[j] + distributedLoadLengths[j] * 0.5 - pivotPosition;
        // Example: 2 kN/m from 1 m over 4 m gives a resultant of 8 kN at 3 m, which is 24 kNm
        // about a pivot at 0 m; uplift turns the sign.
        const double resultant = distributedLoads[j] * distributedLoadLengths[j] * (upliftFlags[j] ? -1.0 : 1.0);
        const double moment = resultant * leverArm;
        add(moment);
        momentLines += momentTerm(QStringLiteral("  q") + QString::number(j + 1), resultant, leverArm, moment, decimals);
    }

    RequireFinite({momentSum});
    momentLines += QStringLiteral("  Summe aller Lasten: ") + F(momentSum, decimals) + QStringLiteral(" kNm ")
                   + momentArrow(momentSum) + LineEnd();
    if (termMagnitude)
        *termMagnitude = magnitude;
}

// Every non-pivot support takes momentSum divided by its distance from the pivot, and the pivot
// takes what is left of totalLoad. Example: pivot at 0 m, other support at 6 m and 10 kN at 3 m
// give M = 30 kNm, so 30 / 6 = 5 kN, and the pivot takes 10 − 5 = 5 kN.
void CalculateReactions(double momentSum, const QList<double>& supportPositions, double pivotPosition,
                        const QStringList& supportNames, double totalLoad, qsizetype pivotIndex,
                        QList<double>& reactions, QString& log, qint64 decimals, double counterforceHeight,
                        double horizontalSum)
{
    const qsizetype count = supportPositions.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Rejecting a support at the pivot's position keeps every arm in the division below
        // non-zero; the two names are given in row order.
        if (i != pivotIndex && supportPositions[i] == pivotPosition) {
            const qsizetype first = std::min(i, pivotIndex);
            const qsizetype second = std::max(i, pivotIndex);
            throw QuendrixError(
                ErrorKind::InvalidArgument,
                QStringLiteral("Die Auflager ") + supportNames[first] + QStringLiteral(" und ") + supportNames[second]
                    + QStringLiteral(" stehen an derselben Position (") + F(pivotPosition, decimals)
                    + QStringLiteral(" m)."),
                QStringLiteral("Zwei Auflager an derselben Stelle ergeben keine eindeutigen Auflagerkräfte. "
                               "Bitte verschieben Sie eines der beiden Auflager."));
        }
    }

    reactions = QList<double>(count, 0.0);
    log += LineEnd() + QStringLiteral("Resultate:") + LineEnd();
    QString summary = kSigma + QStringLiteral("V: ");

    // NaN compares unequal to 0, so it has to be excluded separately.
    if (horizontalSum != 0.0 && !std::isnan(horizontalSum))
        log += QStringLiteral("  Horizontale Gegenkraft erforderlich: ") + F(-horizontalSum, decimals)
               + QStringLiteral(" kN bei Höhe ") + F(counterforceHeight, decimals) + QStringLiteral(" m ")
               + rightOrLeft(horizontalSum < 0.0) + LineEnd();

    for (qsizetype i = 0; i < count; ++i) {
        if (i == pivotIndex)
            continue;
        const double arm = supportPositions[i] - pivotPosition;
        reactions[i] = momentSum / arm;
        RequireFinite({arm, reactions[i]});
        log += QStringLiteral("  ") + supportNames[i] + QStringLiteral(": ") + F(momentSum, decimals)
               + QStringLiteral(" kNm / ") + F(arm, decimals) + QStringLiteral(" m = ") + F(reactions[i], decimals)
               + QStringLiteral(" kN ") + reactionArrow(reactions[i]) + LineEnd();
        summary += supportNames[i] + QStringLiteral(" + ");
    }

    // With a single support there is no other reaction, so the pivot takes the whole totalLoad.
    double pivotReaction = totalLoad;
    for (qsizetype j = 0; j < count; ++j)
        if (j != pivotIndex)
            pivotReaction -= reactions[j];
    RequireFinite({pivotReaction, totalLoad - pivotReaction});
    reactions[pivotIndex] = pivotReaction;
    log += QStringLiteral("  ") + supportNames[pivotIndex] + QStringLiteral(": ") + F(totalLoad, decimals)
           + QStringLiteral(" kN - ") + F(totalLoad - pivotReaction, decimals) + QStringLiteral(" kN = ")
           + F(pivotReaction, decimals) + QStringLiteral(" kN ") + reactionArrow(pivotReaction) + LineEnd();

    summary += supportNames[pivotIndex] + QStringLiteral(" - ") + F(totalLoad, decimals) + QStringLiteral(" kN = ")
               + QChar(0x00D8) + LineEnd();
    // The summary line goes in front of everything the log already holds, including the
    // horizontal-sum block the caller wrote earlier.
    log.prepend(summary);
}

// lastRow must be less than reactions.size(); rows 0 to lastRow are written.
QStringList DisplayReactions(const QList<double>& reactions, qsizetype lastRow)
{
    QStringList texts;
    for (qsizetype i = 0; i <= lastRow; ++i)
        texts.append(PlainNumberText(reactions[i]));
    return texts;
}

// Any QuendrixError or std::exception from the steps below is caught and turned into a Failed
// outcome with errorMessage; result.log is filled only on the Completed paths.
ReactionResult ComputeSupportReactions(const TableView& distributedLoadTable, const TableView& pointLoadTable,
                                       const TableView& supportTable, const TableView& horizontalLoadTable,
                                       const QString& decimalsText, bool automaticPivot)
{
    ReactionResult result;
    try {
        // Read first, so an invalid decimal count fails before any table is read.
        const qint64 decimals = ValidateInteger(decimalsText, QStringLiteral("Dezimalstellen"));

        QList<double> distributedLoads, distributedLoadPositions, distributedLoadLengths;
        QList<bool> upliftFlags;
        ReadDistributedLoadsAndPositions(distributedLoadTable, distributedLoads, distributedLoadPositions,
                                         distributedLoadLengths, upliftFlags);
        double totalLoad = 0.0;
        for (qsizetype i = 0; i < distributedLoads.size(); ++i)
            totalLoad += distributedLoads[i] * distributedLoadLengths[i] * (upliftFlags[i] ? -1.0 : 1.0);
        RequireFinite({totalLoad});
        // totalLoad is stored after each partial sum, so if a later step fails, result.totalLoad
        // still holds what was summed up to then.
        result.totalLoad = totalLoad;

        QList<double> pointLoads, pointLoadPositions;
        QString pointLoadLog;
        ReadPointLoadsAndPositions(pointLoadTable, pointLoads, pointLoadPositions, pointLoadLog, decimals);
        for (const double force : pointLoads)
            totalLoad += force;
        RequireFinite({totalLoad});
        result.totalLoad = totalLoad;

        QList<double> supportPositions, supportHeights;
        QStringList supportNames;
        ReadSupportPositions(supportTable, supportPositions, supportNames, supportHeights);

        QList<double> horizontalLoads, horizontalLoadPositions, horizontalLoadHeights;
        ReadHorizontalLoadsAndPositions(horizontalLoadTable, horizontalLoads, horizontalLoadPositions,
                                        horizontalLoadHeights);

        QString log;
        double horizontalSum = 0.0;
        double counterforceHeight = 0.0;
        // Runs before the support check, so an empty support table still reaches this step; the
        // NoSupports return below then drops the log.
        CalculateHorizontalSum(horizontalLoads, horizontalLoadPositions, horizontalLoadHeights, supportHeights, log,
                               decimals, horizontalSum, counterforceHeight);

        if (supportPositions.isEmpty()) {
            result.outcome = ReactionResult::Outcome::NoSupports;
            return result;
        }

        // Three or more supports on a rigid beam are statically indeterminate:
        // any number written would be wrong, so none is. The marks stay as they are.
        if (supportPositions.size() > 2) {
            log += LineEnd() + kTooManySupports + LineEnd();
            // One empty text per support row; reactions is left unfilled.
            result.reactionTexts = QStringList(supportPositions.size());
            result.summeVertikalerKraefte = totalLoad;
            result.log = log;
            result.outcome = ReactionResult::Outcome::Completed;
            return result;
        }

        qsizetype pivotIndex = -1;
        if (!automaticPivot) {
            // With manual pivot the first row whose Pivot cell is checked is taken, and its row
            // index is used directly as the index into the support lists.
            for (int row = 0; row < supportTable.rowCount() && pivotIndex < 0; ++row)
                if (supportTable.cellChecked(row, SupportColumn::Pivot))
                    pivotIndex = row;
        }
        // When no row is checked, or with automatic pivot, the pivot is computed;
        // result.pivotMarks is set only here.
        if (pivotIndex < 0) {
            QList<bool> marks;
            pivotIndex = ChoosePivotIndex(supportPositions, pointLoadPositions, pointLoads, horizontalLoads,
                                          horizontalLoadPositions, horizontalLoadHeights, automaticPivot, marks);
            result.pivotMarks = marks;
        }
        const QString& pivotName = supportNames[pivotIndex];
        const double pivotPosition = supportPositions[pivotIndex];

        log += LineEnd();
        log += kSigma + QStringLiteral("M (DP: ") + pivotName + QStringLiteral("):") + LineEnd();
        log += QStringLiteral("Drehpunkt: ") + pivotName + QStringLiteral(" bei ") + F(pivotPosition, decimals)
               + QStringLiteral(" m") + LineEnd();

        double momentSum = 0.0;
        double momentMagnitude = 0.0;
        QString momentLines;
        CalculateMoments(pointLoads, pointLoadPositions, distributedLoads, distributedLoadPositions,
                         distributedLoadLengths, upliftFlags, pivotPosition, momentSum, momentLines, decimals,
                         horizontalLoads, horizontalLoadHeights, supportHeights, horizontalSum, counterforceHeight,
                         &momentMagnitude);
        log += momentLines;

        QList<double> reactions;
        CalculateReactions(momentSum, supportPositions, pivotPosition, supportNames, totalLoad, pivotIndex, reactions,
                           log, decimals, counterforceHeight, horizontalSum);
        // One support holds the vertical load but no moment: a moment sum that is
        // more than rounding leaves the beam out of equilibrium.
        if (supportPositions.size() == 1 && std::fabs(momentSum) > 1e-9 * momentMagnitude)
            log += LineEnd() + QStringLiteral("Achtung: Ein einzelnes Auflager kann das Moment von ")
                   + F(momentSum, decimals)
                   + QStringLiteral(" kNm nicht aufnehmen; der Balken ist nicht im Gleichgewicht.") + LineEnd();
        // A roller takes no horizontal force: with rollers only, a horizontal sum that is more than
        // rounding of its terms has nothing to hold it.
        double horizontalMagnitude = 0.0;
        for (const double force : horizontalLoads)
            horizontalMagnitude += std::fabs(force);
        bool rollersOnly = true;
        // Checked over every table row. With no horizontal loads both sides of the test are 0, so
        // no warning is written.
        for (int row = 0; row < supportTable.rowCount(); ++row)
            rollersOnly = rollersOnly && supportTable.cellChecked(row, SupportColumn::Roller);
        if (rollersOnly && std::fabs(horizontalSum) > 1e-9 * horizontalMagnitude)
            log += LineEnd() + QStringLiteral("Achtung: Alle Auflager sind Loslager; die horizontale Kraft von ")
                   + F(horizontalSum, decimals)
                   + QStringLiteral(" kN kann nicht aufgenommen werden; der Balken ist nicht im Gleichgewicht.")
                   + LineEnd();

        // One text per support row, in row order.
        result.reactionTexts = DisplayReactions(reactions, supportPositions.size() - 1);
        result.reactions = reactions;
        result.summeVertikalerKraefte = totalLoad;
        result.log = log;
        result.outcome = ReactionResult::Outcome::Completed;
    } catch (const QuendrixError& error) {
        result.outcome = ReactionResult::Outcome::Failed;
        result.errorMessage = QStringLiteral("Ein Fehler ist aufgetreten in der Methode CalculateSupportReactions: ")
                              + error.message() + QStringLiteral(" | Grund: ") + error.reason();
    } catch (const std::exception& error) {
        result.outcome = ReactionResult::Outcome::Failed;
        result.errorMessage = QStringLiteral("Ein Fehler ist aufgetreten in der Methode CalculateSupportReactions: ")
                              + QString::fromLocal8Bit(error.what()) + QStringLiteral(" | Grund: ");
    }
    return result;
}
