#pragma once

#include "model/tableview.h"
#include "solver/momentcouples.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <unordered_set>

// The shear model behind both diagrams: the loads and reactions merged into
// load entries, the shear polyline over the beam, its vertical scales and the
// area pieces between the polyline and the zero line, from which the moments
// follow. Plain numbers in, plain numbers out; nothing is drawn here.
//
// Signs: a shear value is the sum of the forces from the left end, downward
// loads positive, uplift loads and reactions negative; a positive value lies
// above the zero line. An area piece above the zero line has a negative area.

// The loads as read from the tables, one element per row in row order.
struct ShearLoads
{
    struct PointLoad
    {
        double position = 0; // m
        double force = 0;    // kN as typed: only its magnitude counts, the direction comes from uplift
        bool uplift = false;
    };
    struct DistributedLoad
    {
        double intensity = 0; // kN/m as typed: only its magnitude counts
        double start = 0;     // m
        double length = 0;    // m, as typed (an import may give a negative one)
        bool uplift = false;
    };
    struct Support
    {
        double position = 0; // m
        double reaction = 0; // kN, upward positive, as the reaction calculation wrote it
    };

    QList<PointLoad> pointLoads;
    QList<DistributedLoad> distributedLoads;
    QList<Support> supports;
    // The couples of horizontal loads off the beam axis: steps of the moment, no shear.
    QList<MomentCouple> couples;
};

// Where the diagrams lie on the graphics context.
struct DiagramFrame
{
    double width = 0;      // W of the graphics context
    double height = 0;     // H of the graphics context
    double baselineY = 0;  // the zero line
    double beamStartX = 0; // the left end of the diagrams
    double spanLength = 0; // m

    // U: the diagrams span W - 2 * beamStartX pixels, whatever the sketch's scale.
    double diagramWidth() const { return width - 2 * beamStartX; }
    // The pixel x of a position in metres; the quotient first, so that the
    // span itself maps exactly onto the right end.
    double xOf(double metres) const { return diagramWidth() * (metres / spanLength) + beamStartX; }
    // A frame on a span that is zero, negative or not finite, or on a canvas
    // without room for the diagrams, is never divided by.
    bool usable() const;
};

// Pixel positions compared exactly (no tolerance): the diagrams never place a
// point twice at one spot.
class SpotSet
{
public:
    // False when the spot was there already.
    bool insert(double x, double y) { return m_spots.insert(Spot{x, y}).second; }

private:
    struct Spot
    {
        double x, y;
        bool operator==(const Spot& o) const { return x == o.x && y == o.y; }
    };
    struct Hash
    {
        // + 0.0 makes -0 and 0, which compare equal, hash alike.
        size_t operator()(const Spot& s) const { return std::hash<double>()(s.x + 0.0) * 31 + std::hash<double>()(s.y + 0.0); }
    };
    std::unordered_set<Spot, Hash> m_spots;
};

// Forces closer than this share one load entry.
inline constexpr double MergeTolerance = 0.00001; // m

// One position at which forces act.
struct LoadEntry
{
    double position = 0; // m, of the first force placed here; a merge never moves it
    double force = 0;    // kN, the sum of the merged forces
    QString name;        // the kind words of the merged forces, joined by ", "
};

// Adds the force to the first entry (in list order) closer than MergeTolerance,
// appending ", " and the kind to its name, or appends a new entry.
void AddLoadEntry(QList<LoadEntry>& entries, double position, double force, const QString& kind);

// The lines that the shear model and the shear diagram write, formatted at
// one number of decimals, each followed by the platform's line end.
class DiagramLog
{
public:
    explicit DiagramLog(qint64 decimals) : m_decimals(decimals) {}
    void line(const QString& text);
    void append(const QString& text) { m_text += text; }
    QString number(double value) const;
    qint64 decimals() const { return m_decimals; }
    const QString& text() const { return m_text; }

private:
    qint64 m_decimals;
    QString m_text;
};

// The entries, their order by position and the provisional scale; both
// diagrams share them.
struct ShearEntries
{
    QList<LoadEntry> entries; // in the order of creation
    QList<int> entryOrder;    // indices of the entries by ascending position
    double firstMaxShear = 0; // kN, largest absolute running sum in entry order
    double firstScale = 1;    // px per kN, keeps 50 px clear of the top
};

// Reads the point loads, then the distributed loads (start with force 0, end
// with the whole load), then the reactions (negated) into entries, orders them
// and computes the first scale. A log, when given, gets the reading and
// ordering lines.
ShearEntries BuildLoadEntries(const ShearLoads& loads, const DiagramFrame& frame, DiagramLog* log = nullptr);

// One vertex of the shear polyline.
struct ShearPoint
{
    double x = 0;        // px
    double y = 0;        // px, baselineY - value * finalScale
    double value = 0;    // kN
    double position = 0; // m, of the entry (or beam end) the vertex stands for
};

// One piece of the area between the polyline and the zero line: a trapezoid
// over a segment, or one of the two triangles of a segment that crosses the
// zero line.
struct AreaPiece
{
    double labelX = 0;    // px, the middle of the piece
    double labelY = 0;    // px
    double area = 0;      // kNm, negative above the zero line; 0 for a piece without width
    RowColor colour;      // red above, blue on or below the zero line
    double width = 0;     // m; zero or negative pieces (vertical jumps, entries left of the start) have no area
    double rightEndX = 0; // px
    double leftPosition = 0;  // m, where the piece begins
    double rightPosition = 0; // m, where it ends
    QList<QPointF> corners; // the outline that the shear diagram fills
    // For the area log: a trapezoid over a whole segment, or the triangle left
    // or right of a zero crossing, with the drawn values (positive below the
    // zero line) of the vertices it stands on.
    enum class Shape { Trapezoid, LeftOfCrossing, RightOfCrossing } shape = Shape::Trapezoid;
    double drawnLeft = 0;  // kN, of the segment's left vertex (trapezoid and left triangle)
    double drawnRight = 0; // kN, of the segment's right vertex (trapezoid and right triangle)
    // Wider than 0 and more than 0.1 kNm: the piece is labelled, logged and marked in
    // the dimension chain. The moments add every piece, kept or not.
    bool kept = false;
};

// Where the polyline begins: the shear diagram starts at the left beam end,
// the moment diagram at the leftmost load entry.
enum class FirstPoint { BeamStart, LeftmostEntry };

struct ShearModel
{
    QList<ShearPoint> points;
    double diagramEndX = 0;     // px, the right end of both diagrams
    double secondMaxShear = 0;  // kN, largest absolute value with the distributed loads spread
    double finalScale = 1;      // px per kN, keeps 70 px clear of the top
    QList<AreaPiece> pieces;    // every piece, left to right
    bool finite = true;         // false: a value overflowed; nothing of the model may be shown

    QList<AreaPiece> keptPieces() const;
};

// The polyline with its points at the loads, the distributed loads spread over
// it, the final scale and the area pieces. A log, when given, gets the
// polyline and distributed-load lines.
ShearModel BuildShearModel(const ShearEntries& entries, const ShearLoads& loads, const DiagramFrame& frame,
                           FirstPoint first, DiagramLog* log = nullptr);

// "Berechnungen der Querkraftflächen:" and the calculation of every kept piece.
QString AreaLog(const ShearModel& model, qint64 decimals);

// One point of the moment diagram.
struct MomentPoint
{
    double x = 0;      // px
    double moment = 0; // kNm, positive sagging
};

// One change of the running moment, as the moment log adds it up.
struct MomentStep
{
    QString couples;   // empty for (a part of) an area piece, else the names of the couples acting together, joined by " + "
    double before = 0; // kNm
    double change = 0; // kNm, the area or the sum of the couples
    double after = 0;  // kNm
};

struct MomentValues
{
    // The curve's points: its start, with the moment after the couples at or
    // left of it; one point at the right end of every kept piece; and where
    // couples step the curve, the moment just left of them (unless a point
    // stands there already) and just right of them, both at their x.
    QList<MomentPoint> points;
    // Every change of the running moment, in the order added; only when asked
    // for, since only the moment log reads them. Each running value is a
    // moment that the beam carries.
    QList<MomentStep> steps;
    double maxMoment = 0; // kNm, the largest absolute running value
    double scale = 1;     // px per kNm, keeps 50 px clear of the top
    bool finite = true;   // false: a sum overflowed; nothing may be shown
};

// Moments as running sums of the signed areas from the left, stepping by the
// couples where they act. Couples closer than MergeTolerance to each other or
// to the end of a piece act together there, by their sum; a couple inside a
// piece splits its area at the couple's x. Those at or left of the polyline's
// first point act before the curve begins, those at or right of its last point
// at its end. withSteps: list the steps as well.
MomentValues ComputeMomentValues(const ShearModel& model, const DiagramFrame& frame,
                                 const QList<MomentCouple>& couples, bool withSteps = false);

// The rule of all three scales: half of H - 50 for the largest value, but the
// largest value drawn above the zero line keeps the given clearance to the top.
struct DiagramScale
{
    DiagramScale(double maxValue, const DiagramFrame& frame, double topClearance);
    double unchecked = 1; // before the top check
    double scale = 1;     // px per kN or kNm
    bool adjusted = false; // the top check lowered it
};
