/*
 * Turns each horizontal load that acts off the first support row's height into a MomentCouple at
 * the load's position, with force times lever arm as its moment. The counterforce becomes a couple
 * too when it also acts off that height. Empty load or support-height lists return no couples
 * before supportHeights[0] is read.
 */
#include "solver/momentcouples.h"

#include "solver/supportreactions.h"

QList<MomentCouple> HorizontalLoadCouples(const QList<double>& horizontalLoads,
                                          const QList<double>& horizontalLoadPositions,
                                          const QList<double>& horizontalLoadHeights,
                                          const QList<double>& supportPositions, const QList<double>& supportHeights)
{
    QList<MomentCouple> couples;
    if (horizontalLoads.isEmpty() || supportHeights.isEmpty())
        return couples;

    // The same products as the moment sum's terms, so each couple is its line.
    const double referenceHeight = supportHeights[0];
    double horizontalSum = 0.0;
    for (qsizetype i = 0; i < horizontalLoads.size(); ++i) {
        horizontalSum += horizontalLoads[i];
        const double leverArm = horizontalLoadHeights[i] - referenceHeight;
        // Example: 5 kN at 0.8 m, with the first support row at 0 m, gives a couple of 4 kNm.
        if (leverArm != 0.0)
            couples.append({horizontalLoadPositions[i], horizontalLoads[i] * leverArm,
                            QStringLiteral("Fx") + QString::number(i + 1)});
    }

    const double counterforceHeight = CounterforceHeight(horizontalLoadHeights, supportHeights);
    const double leverArm = counterforceHeight - referenceHeight;
    if (horizontalSum != 0.0 && leverArm != 0.0) {
        // Off the reference height, the counterforce acts at a support of that height.
        const qsizetype support = supportHeights.indexOf(counterforceHeight);
        // A non-zero leverArm means counterforceHeight differs from supportHeights[0], so
        // CounterforceHeight took it from a load height that is found in supportHeights. indexOf
        // therefore finds a row, the first one with that height.
        couples.append({supportPositions[support], -horizontalSum * leverArm, QStringLiteral("Gegenkraft")});
    }
    return couples;
}
