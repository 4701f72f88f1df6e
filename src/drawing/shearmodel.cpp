#include "drawing/shearmodel.h"

#include "model/finite.h"
#include "model/numbers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

namespace {

const RowColor AboveColour{255, 0, 0, 200};
const RowColor BelowColour{0, 0, 255, 200};
constexpr double KeepArea = 0.1; // kNm

double signedMagnitude(double value, bool uplift)
{
    return uplift ? -std::abs(value) : std::abs(value);
}

} // namespace

bool DiagramFrame::usable() const
{
    const double u = diagramWidth();
    return std::isfinite(spanLength) && spanLength > 0 && std::isfinite(u) && u > 0 && std::isfinite(height)
           && std::isfinite(baselineY) && std::isfinite(beamStartX) && std::isfinite(u / spanLength);
}

static bool mergesWith(const LoadEntry& entry, double position)
{
    return std::abs(entry.position - position) < MergeTolerance;
}

static void mergeInto(LoadEntry& entry, double force, const QString& kind)
{
    entry.force += force;
    entry.name += QStringLiteral(", ") + kind;
}

void AddLoadEntry(QList<LoadEntry>& entries, double position, double force, const QString& kind)
{
    for (LoadEntry& entry : entries) {
        if (mergesWith(entry, position)) {
            mergeInto(entry, force, kind);
            return;
        }
    }
    entries.append(LoadEntry{position, force, kind});
}

namespace {

// AddLoadEntry for many forces: the entries near a position are found by
// position instead of by a walk through the whole list. Entries lie at least
// the tolerance apart, so at most two lie near any position; of those the
// first in list order takes the force, as in the walk.
class EntryIndex
{
public:
    explicit EntryIndex(QList<LoadEntry>& entries) : m_entries(entries) {}

    void add(double position, double force, const QString& kind)
    {
        int first = -1;
        // Twice the tolerance either side, so that rounding of the bounds never hides a match.
        for (auto it = m_byPosition.lower_bound(position - 2 * MergeTolerance);
             it != m_byPosition.end() && it->first < position + 2 * MergeTolerance; ++it)
            if (mergesWith(m_entries[it->second], position) && (first < 0 || it->second < first))
                first = it->second;
        if (first >= 0) {
            mergeInto(m_entries[first], force, kind);
            return;
        }
        m_byPosition.emplace(position, static_cast<int>(m_entries.size()));
        m_entries.append(LoadEntry{position, force, kind});
    }

private:
    QList<LoadEntry>& m_entries;
    std::multimap<double, int> m_byPosition;
};

} // namespace

void DiagramLog::line(const QString& text)
{
    m_text += text;
    m_text += LineEnd();
}

QString DiagramLog::number(double value) const
{
    return FormatWithDecimalPlaces(value, m_decimals);
}

DiagramScale::DiagramScale(double maxValue, const DiagramFrame& frame, double topClearance)
{
    if (!(maxValue > 0))
        return;
    unchecked = scale = (frame.height - 50) / (2 * maxValue);
    if (frame.baselineY - maxValue * scale < topClearance) {
        scale = (frame.baselineY - topClearance) / maxValue;
        adjusted = true;
    }
}

// The scale for the largest value, with its three log lines; the first and
// the final scale differ only in clearance and wording.
static double scaleWithLog(double maxValue, const DiagramFrame& frame, double clearance, DiagramLog* log,
                           const QString& stage)
{
    const DiagramScale scale(maxValue, frame, clearance);
    if (log) {
        log->line(QStringLiteral("Maximale Querkraft") + stage + QStringLiteral(": ") + log->number(maxValue));
        log->line(QStringLiteral("Skalierungsfaktor") + stage + QStringLiteral(": ") + log->number(scale.unchecked));
        if (scale.adjusted)
            log->line(QStringLiteral("Angepasster Skalierungsfaktor") + stage + QStringLiteral(": ")
                      + log->number(scale.scale));
    }
    return scale.scale;
}

ShearEntries BuildLoadEntries(const ShearLoads& loads, const DiagramFrame& frame, DiagramLog* log)
{
    ShearEntries result;
    QList<LoadEntry>& entries = result.entries;
    EntryIndex index(entries);
    const auto F = [log](double v) { return log->number(v); };

    if (log)
        log->line(QStringLiteral("Lese Punktlasten und Positionen aus ListBox1 ein..."));
    for (const ShearLoads::PointLoad& load : loads.pointLoads) {
        const double f = signedMagnitude(load.force, load.uplift);
        index.add(load.position, f, QStringLiteral("Punktlast"));
        if (log)
            log->line(QStringLiteral("Punktlast hinzugefügt: Position=") + F(load.position) + QStringLiteral(", Kraft=")
                      + F(f) + QStringLiteral(", Name=Punktlast"));
    }

    if (log)
        log->line(QStringLiteral("Lese Streckenlasten und Positionen aus ListBox4 ein..."));
    for (const ShearLoads::DistributedLoad& load : loads.distributedLoads) {
        const double q = signedMagnitude(load.intensity, load.uplift);
        index.add(load.start, 0, QStringLiteral("StreckenlastStart"));
        index.add(load.start + load.length, load.length * q, QStringLiteral("StreckenlastEnde"));
        if (log)
            log->line(QStringLiteral("Streckenlast hinzugefügt: StartPosition=") + F(load.start)
                      + QStringLiteral(", Länge=") + F(load.length) + QStringLiteral(", Kraft/m=") + F(q)
                      + QStringLiteral(", Name=Streckenlast"));
    }

    if (log)
        log->line(QStringLiteral("Lese Lagerreaktionen aus ListBox2 ein..."));
    for (const ShearLoads::Support& support : loads.supports) {
        index.add(support.position, -support.reaction, QStringLiteral("Lagerreaktion"));
        if (log)
            log->line(QStringLiteral("Lagerreaktion hinzugefügt: Position=") + F(support.position)
                      + QStringLiteral(", Kraft=") + F(support.reaction) + QStringLiteral(", Name=Lagerreaktion"));
    }

    if (log)
        log->line(QStringLiteral("Sortiere Kräfte und Positionen..."));
    for (int i = 0; i < entries.size(); ++i)
        result.entryOrder.append(i);
    std::stable_sort(result.entryOrder.begin(), result.entryOrder.end(),
                     [&](int a, int b) { return entries[a].position < entries[b].position; });

    if (log)
        log->line(QStringLiteral("Berechne Maximalwert der Querkraft..."));
    double running = 0;
    for (int index : result.entryOrder) {
        running += entries[index].force;
        result.firstMaxShear = std::max(result.firstMaxShear, std::abs(running));
    }
    result.firstScale = scaleWithLog(result.firstMaxShear, frame, 50, log, QString());
    return result;
}

QList<AreaPiece> ShearModel::keptPieces() const
{
    QList<AreaPiece> kept;
    for (const AreaPiece& piece : pieces)
        if (piece.kept)
            kept.append(piece);
    return kept;
}

namespace {

class ModelBuilder
{
public:
    ModelBuilder(const ShearEntries& entries, const ShearLoads& loads, const DiagramFrame& frame, DiagramLog* log)
        : entries(entries), loads(loads), frame(frame), log(log), b(frame.baselineY)
    {
    }

    ShearModel build(FirstPoint first)
    {
        placePoints(first);
        spreadDistributedLoads();
        rescale();
        cutAreas();
        m.finite = finite();
        return m;
    }

private:
    QString F(double v) const { return log->number(v); }
    double provisionalY(double value) const { return b - entries.firstScale * value; }

    bool appendUnlessPlaced(double x, double y, double value, double position)
    {
        if (!placed.insert(x, y))
            return false;
        m.points.append(ShearPoint{x, y, value, position});
        return true;
    }

    void placePoints(FirstPoint first)
    {
        const QList<LoadEntry>& list = entries.entries;
        double p0 = 0;
        if (first == FirstPoint::LeftmostEntry && !entries.entryOrder.isEmpty())
            p0 = list[entries.entryOrder.first()].position;
        const double x0 = first == FirstPoint::BeamStart ? frame.beamStartX : frame.xOf(p0);
        m.points.reserve(2 + 2 * list.size());
        appendUnlessPlaced(x0, b, 0, p0);
        if (log)
            log->line(QStringLiteral("Punkt hinzugefügt: X=") + F(x0) + QStringLiteral(", Y=") + F(b)
                      + QStringLiteral(", Kraft=") + F(0) + QStringLiteral(", Name=Startpunkt"));

        m.diagramEndX = frame.xOf(frame.spanLength);
        double v = 0;
        for (int index : entries.entryOrder) {
            const LoadEntry& entry = list[index];
            const double x = frame.xOf(entry.position);
            if (!(x < m.diagramEndX))
                continue;
            const double before = v;
            const double yBefore = provisionalY(before);
            if (appendUnlessPlaced(x, yBefore, before, entry.position) && log)
                log->line(QStringLiteral("Punkt hinzugefügt: X=") + F(x) + QStringLiteral(", Y=") + F(yBefore)
                          + QStringLiteral(", Kraft=") + F(before) + QStringLiteral(" (vor Last: ") + F(before)
                          + QStringLiteral("), Name=") + entry.name);
            v += entry.force;
            const double yAfter = provisionalY(v);
            if (appendUnlessPlaced(x, yAfter, v, entry.position) && log)
                log->line(QStringLiteral("Punkt hinzugefügt: X=") + F(x) + QStringLiteral(", Y=") + F(yAfter)
                          + QStringLiteral(", Kraft=") + F(v) + QStringLiteral(" (nach Last: ") + F(entry.force)
                          + QStringLiteral("), Name=") + entry.name);
            if (log)
                log->line(QStringLiteral("Punkte hinzugefügt: X1=") + F(x) + QStringLiteral(", Y1=") + F(yBefore)
                          + QStringLiteral(", Kraft1=") + F(before) + QStringLiteral(", X2=") + F(x)
                          + QStringLiteral(", Y2=") + F(yAfter) + QStringLiteral(", Kraft2=") + F(v)
                          + QStringLiteral(", Name=") + entry.name);
        }
        if (!std::isnan(m.diagramEndX) && m.diagramEndX != m.points.last().x) {
            const double y = provisionalY(v);
            m.points.append(ShearPoint{m.diagramEndX, y, v, frame.spanLength});
            if (log)
                log->line(QStringLiteral("Endpunkt hinzugefügt: X=") + F(m.diagramEndX) + QStringLiteral(", Y=") + F(y)
                          + QStringLiteral(", Kraft=") + F(v) + QStringLiteral(", Name=Endpunkt"));
        }
    }

    // Each load adds to the points under it its intensity times their distance
    // from its start. Start and end are decided in metres with the merge
    // tolerance, as the entries were merged: the point that holds the value
    // just before a load's end entry always gets the whole load, however the
    // end position was summed and however wide the canvas is.
    void spreadDistributedLoads()
    {
        if (log)
            log->line(QStringLiteral("Berücksichtige Streckenlasten im zweiten Durchgang..."));
        // Along a polyline whose positions ascend, a load of positive length
        // cannot end its walk before its start is reached: its walk may begin
        // at the first point that reaches the start.
        const bool ascending = std::is_sorted(m.points.begin(), m.points.end(),
                                              [](const ShearPoint& a, const ShearPoint& b) { return a.position < b.position; });
        for (const ShearLoads::DistributedLoad& load : loads.distributedLoads) {
            const double q = signedMagnitude(load.intensity, load.uplift);
            const double s = load.start;
            const double e = load.start + load.length;
            const double longest = std::max(load.length, 0.0);
            bool reached = false;
            auto from = m.points.begin();
            if (ascending && load.length >= 0)
                from = std::partition_point(m.points.begin(), m.points.end(),
                                            [&](const ShearPoint& point) { return !(point.position > s - MergeTolerance); });
            for (auto it = from; it != m.points.end(); ++it) {
                ShearPoint& point = *it;
                const double p = point.position;
                if (!reached && p > s - MergeTolerance)
                    reached = true;
                const bool atEnd = std::abs(p - e) < MergeTolerance;
                if (reached && (p <= e || atEnd)) {
                    const double d = std::clamp(p - s, 0.0, longest);
                    point.value += q * d;
                    if (log)
                        log->line(QStringLiteral("Aktualisierter Punkt: X=") + F(point.x) + QStringLiteral(", Y=")
                                  + F(provisionalY(point.value)) + QStringLiteral(", Kraft=") + F(point.value)
                                  + QStringLiteral(" (nach Streckenlast: ") + F(q) + QStringLiteral(" * ") + F(d)
                                  + QStringLiteral("), Name=Streckenlast"));
                }
                if (atEnd) {
                    if (log)
                        log->line(QStringLiteral("Ignoriere Punkt am Ende der Streckenlast: X=") + F(point.x)
                                  + QStringLiteral(", Y=") + F(provisionalY(point.value)));
                    break;
                }
                if (p >= e)
                    break;
            }
        }
        if (log)
            log->line(QStringLiteral("Berechne Maximalwert der Querkraft nach Streckenlasten..."));
    }

    void rescale()
    {
        for (const ShearPoint& point : m.points)
            m.secondMaxShear = std::max(m.secondMaxShear, std::abs(point.value));
        m.finalScale = scaleWithLog(m.secondMaxShear, frame, 70, log, QStringLiteral(" nach Streckenlasten"));
        for (ShearPoint& point : m.points)
            point.y = b - point.value * m.finalScale;
    }

    // Areas come from the values and the positions in metres, the same
    // quantities that the pixels show, without their rounding.
    void addPiece(AreaPiece::Shape shape, QList<QPointF> corners, bool above, double from, double width, double area,
                  double labelX, double labelY, double rightEndX, double drawnLeft, double drawnRight)
    {
        AreaPiece piece;
        piece.shape = shape;
        piece.leftPosition = from;
        piece.rightPosition = from + width;
        piece.corners = std::move(corners);
        piece.colour = above ? AboveColour : BelowColour;
        piece.width = width;
        piece.area = width > 0 ? (above ? -0.5 : 0.5) * std::abs(area) : 0;
        piece.labelX = labelX;
        piece.labelY = labelY;
        piece.rightEndX = rightEndX;
        piece.drawnLeft = drawnLeft;
        piece.drawnRight = drawnRight;
        piece.kept = width > 0 && std::abs(piece.area) > KeepArea;
        m.pieces.append(piece);
    }

    void cutAreas()
    {
        using Shape = AreaPiece::Shape;
        m.pieces.reserve(2 * m.points.size());
        for (qsizetype k = 1; k < m.points.size(); ++k) {
            const ShearPoint& a = m.points[k - 1];
            const ShearPoint& c = m.points[k];
            const double w = c.position - a.position;
            if ((a.value > 0) == (c.value > 0)) {
                const double ys = a.y + c.y;
                addPiece(Shape::Trapezoid, {QPointF(a.x, a.y), QPointF(c.x, c.y), QPointF(c.x, b), QPointF(a.x, b)},
                         a.value > 0, a.position, w, (a.value + c.value) * w, (a.x + c.x) * 0.5, ys * 0.5 + (ys - 2 * b) * -0.25,
                         c.x, -a.value, -c.value);
                continue;
            }
            // The straight shear line meets the zero line between the two vertices.
            const double t = a.value / (a.value - c.value);
            const double xc = a.x + t * (c.x - a.x);
            const double w1 = t * w;
            addPiece(Shape::LeftOfCrossing, {QPointF(a.x, a.y), QPointF(xc, b), QPointF(a.x, b)}, a.value > 0,
                     a.position, w1, a.value * w1, (a.x + xc) * 0.5, (a.y + b) * 0.5, xc, -a.value, 0);
            addPiece(Shape::RightOfCrossing, {QPointF(xc, b), QPointF(c.x, c.y), QPointF(c.x, b)}, c.value > 0,
                     a.position + w1, w - w1, c.value * (w - w1), (c.x + xc) * 0.5, (c.y + b) * 0.5, c.x, 0, -c.value);
        }
    }

    bool finite() const
    {
        if (!AllFinite({m.diagramEndX, m.secondMaxShear, m.finalScale}))
            return false;
        for (const ShearPoint& point : m.points)
            if (!AllFinite({point.x, point.y, point.value, point.position}))
                return false;
        for (const AreaPiece& piece : m.pieces) {
            if (!AllFinite({piece.labelX, piece.labelY, piece.area, piece.width, piece.rightEndX}))
                return false;
            for (const QPointF& corner : piece.corners)
                if (!AllFinite({corner.x(), corner.y()}))
                    return false;
        }
        return true;
    }

    const ShearEntries& entries;
    const ShearLoads& loads;
    const DiagramFrame& frame;
    DiagramLog* log;
    const double b; // baselineY
    ShearModel m;
    SpotSet placed;
};

} // namespace

ShearModel BuildShearModel(const ShearEntries& entries, const ShearLoads& loads, const DiagramFrame& frame,
                           FirstPoint first, DiagramLog* log)
{
    return ModelBuilder(entries, loads, frame, log).build(first);
}

QString AreaLog(const ShearModel& model, qint64 decimals)
{
    const auto F = [decimals](double v) { return FormatWithDecimalPlaces(v, decimals); };
    QString log = QStringLiteral("Berechnungen der Querkraftflächen:") + LineEnd();
    for (const AreaPiece& piece : model.pieces) {
        if (!piece.kept)
            continue;
        const bool above = piece.area < 0;
        QString line;
        if (piece.shape == AreaPiece::Shape::Trapezoid)
            line = above ? QStringLiteral("   Negativ: (") + F(piece.width) + QStringLiteral(" m * ((") + F(piece.drawnLeft)
                               + QStringLiteral(") + (") + F(piece.drawnRight) + QStringLiteral("))) / 2 = ")
                         : QStringLiteral("   Positiv: (") + F(piece.width) + QStringLiteral(" m * (") + F(piece.drawnLeft)
                               + QStringLiteral(" + ") + F(piece.drawnRight) + QStringLiteral(")) / 2 = ");
        else
            line = (above ? QStringLiteral("   Negativ (Schnittpunkt): (") : QStringLiteral("   Positiv (Schnittpunkt): ("))
                   + F(piece.width) + QStringLiteral(" m * (")
                   + F(piece.shape == AreaPiece::Shape::LeftOfCrossing ? piece.drawnLeft : piece.drawnRight)
                   + QStringLiteral(")) / 2 = ");
        log += line + F(piece.area) + QStringLiteral(" kNm") + LineEnd();
    }
    return log;
}

namespace {

// Walks the pieces from the left, adding each area to the running moment and
// the couples where they act. Every running value is a moment that the beam
// carries, and only those count for the maximum.
class MomentWalk
{
public:
    MomentWalk(MomentValues& result, const DiagramFrame& frame, const QList<MomentCouple>& couples, bool withSteps)
        : r(result), frame(frame), couples(couples), withSteps(withSteps)
    {
        order.resize(couples.size());
        std::iota(order.begin(), order.end(), qsizetype{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return couples[a].position < couples[b].position; });
    }

    // The couples on an overhang left of the curve act before it begins, each
    // where it stands; the curve starts with their moment.
    void start(const ShearPoint& first)
    {
        x = first.x;
        const double leftOfFirst = first.position - MergeTolerance;
        while (next < size() && position(next) < leftOfFirst)
            actTogether(nearNext(leftOfFirst), false);
        actTogether(upTo(first.position + MergeTolerance), false);
        r.points.append(MomentPoint{x, moment});
        marked = true;
    }

    // A couple inside a piece splits its area: the area up to the couple under
    // the straight shear line, the couple, the rest of the area.
    void piece(const AreaPiece& piece)
    {
        actTogether(upTo(piece.leftPosition + MergeTolerance), true);
        const double inside = piece.rightPosition - MergeTolerance;
        double taken = 0;                  // kNm of the piece's area added so far
        double from = 0;                   // m from the piece's start, where that area ends
        double drawnFrom = piece.drawnLeft; // kN, the shear there
        while (next < size() && position(next) < inside) {
            const double d = position(next) - piece.leftPosition;
            const double drawn = piece.drawnLeft + (piece.drawnRight - piece.drawnLeft) * (d / piece.width);
            const double part = 0.5 * (drawnFrom + drawn) * (d - from);
            addArea(part);
            taken += part;
            from = d;
            drawnFrom = drawn;
            x = frame.xOf(position(next));
            marked = false;
            actTogether(nearNext(inside), true);
        }
        addArea(piece.area - taken);
        x = piece.rightEndX;
        marked = piece.kept;
        if (marked)
            r.points.append(MomentPoint{x, moment});
    }

    // What is left stands at or right of the curve's end and acts there.
    void end(const ShearPoint& last)
    {
        if (next == size())
            return;
        if (last.x != x) {
            x = last.x;
            marked = false;
        }
        actTogether(size(), true);
    }

private:
    qsizetype size() const { return order.size(); }
    const MomentCouple& couple(qsizetype k) const { return couples[order[k]]; }
    double position(qsizetype k) const { return couple(k).position; }

    // The end of the couples from next on that lie at or left of the limit.
    qsizetype upTo(double limit) const
    {
        qsizetype end = next;
        while (end < size() && position(end) <= limit)
            ++end;
        return end;
    }

    // The end of the couples from next on that lie closer than the tolerance
    // to the first of them and left of the limit.
    qsizetype nearNext(double limit) const
    {
        const double within = position(next) + MergeTolerance;
        qsizetype end = next + 1;
        while (end < size() && position(end) < within && position(end) < limit)
            ++end;
        return end;
    }

    void reach(double value)
    {
        r.finite = r.finite && std::isfinite(value);
        r.maxMoment = std::max(r.maxMoment, std::abs(value));
    }

    void addArea(double area)
    {
        const double before = moment;
        moment += area;
        reach(moment);
        if (withSteps && moment != before)
            r.steps.append(MomentStep{{}, before, area, moment});
    }

    // The couples from next to end act at x as one, by their sum in the order
    // of the moment sum: drawn, the curve steps there unless the sum is 0.
    void actTogether(qsizetype end, bool drawn)
    {
        if (end == next)
            return;
        std::sort(order.begin() + next, order.begin() + end);
        double sum = 0;
        for (qsizetype k = next; k < end; ++k)
            sum += couple(k).moment;
        const bool steps = drawn && sum != 0;
        if (steps && !marked)
            r.points.append(MomentPoint{x, moment});
        const double before = moment;
        moment += sum;
        reach(moment);
        if (withSteps) {
            QString names = couple(next).label;
            for (qsizetype k = next + 1; k < end; ++k)
                names += QStringLiteral(" + ") + couple(k).label;
            r.steps.append(MomentStep{names, before, sum, moment});
        }
        if (steps) {
            r.points.append(MomentPoint{x, moment});
            marked = true;
        }
        next = end;
    }

    MomentValues& r;
    const DiagramFrame& frame;
    const QList<MomentCouple>& couples;
    const bool withSteps;
    std::vector<qsizetype> order; // indices of the couples by position; a group in the order of the moment sum
    qsizetype next = 0;           // the first couple in order not yet added
    double moment = 0;            // kNm, the running moment at x
    double x = 0;                 // px, where the walk stands
    bool marked = false;          // a moment point stands at x with the running moment
};

} // namespace

MomentValues ComputeMomentValues(const ShearModel& model, const DiagramFrame& frame,
                                 const QList<MomentCouple>& couples, bool withSteps)
{
    MomentValues result;
    if (model.points.isEmpty())
        return result;
    if (withSteps)
        result.steps.reserve(model.pieces.size() + 2 * couples.size());
    MomentWalk walk(result, frame, couples, withSteps);
    walk.start(model.points.first());
    for (const AreaPiece& piece : model.pieces)
        if (piece.width > 0)
            walk.piece(piece);
    walk.end(model.points.last());
    result.scale = DiagramScale(result.maxMoment, frame, 50).scale;
    result.finite = result.finite && AllFinite({result.maxMoment, result.scale});
    return result;
}
