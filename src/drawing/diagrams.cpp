/*
 * Turns the input tables into loads and builds, once per paint, the load entries, the shear model
 * and the moment values that both the maxima and the two diagrams read. ComputeDiagramMaxima runs
 * that model with no log and no steps and draws nothing. DrawDiagrams runs the same model, builds
 * a second shear model only when it needs one, and then draws the moment diagram before the shear
 * diagram. ShearLoadsOf gives no loads as soon as any needed cell is not a number.
 */
#include "drawing/diagrams.h"

#include "drawing/momentdiagram.h"
#include "drawing/shearforces.h"

namespace {

// What both maxima come from: the moment diagram's run over the shared entries.
struct MomentRun
{
    // Kept so that a separate shear model can be built from the very same entries.
    ShearEntries entries;
    ShearModel model;
    MomentValues moments;
};

// More than two supports, or an unusable frame, means nothing is built at all.
bool canBuild(const ShearLoads& loads, const DiagramFrame& frame)
{
    return loads.supports.size() <= 2 && frame.usable();
}

// withSteps: the moment log will be written.
MomentRun runMomentModel(const ShearLoads& loads, const DiagramFrame& frame, DiagramLog* log, bool withSteps)
{
    // The model reads run.entries, so it is assigned after the entries are stored, and the moments
    // after the model.
    MomentRun run{BuildLoadEntries(loads, frame, log), {}, {}};
    run.model = BuildShearModel(run.entries, loads, frame, FirstPoint::LeftmostEntry);
    run.moments = ComputeMomentValues(run.model, frame, loads.couples, withSteps);
    return run;
}

// An overflow in either the model or the moments leaves the result empty, with both maxima 0.
bool finite(const MomentRun& run)
{
    return run.model.finite && run.moments.finite;
}

} // namespace

DiagramMaxima ComputeDiagramMaxima(const ShearLoads& loads, const DiagramFrame& frame)
{
    if (!canBuild(loads, frame))
        return {};
    // No log is passed and no steps are kept: only the two maxima are read.
    const MomentRun run = runMomentModel(loads, frame, nullptr, false);
    if (!finite(run))
        return {};
    // The shear maximum is the model's secondMaxShear, the same value that DrawDiagrams reports.
    return {run.model.secondMaxShear, run.moments.maxMoment};
}

DiagramFrame DiagramFrameOf(const SketchGeometry& geometry, double width, double height)
{
    return DiagramFrame{width, height, static_cast<double>(geometry.baselineY),
                        static_cast<double>(geometry.beamStartX), geometry.spanLength};
}

DiagramMaxima ComputeDiagramMaxima(const PaintSnapshot& snapshot, qint64 width, qint64 height)
{
    const std::optional<ShearLoads> loads = ShearLoadsOf(snapshot);
    // A missing span counts as 0. Both loads and geometry are computed before either is checked.
    const SketchGeometry geometry = ComputeSketchGeometry(width, height, snapshot.span.value_or(0));
    if (!loads || !geometry.usable)
        return {};
    return ComputeDiagramMaxima(*loads, DiagramFrameOf(geometry, static_cast<double>(width), static_cast<double>(height)));
}

DiagramOutputs DrawDiagrams(Gfx& g, const DiagramInputs& in)
{
    DiagramOutputs out;
    // A failed calculation is checked first: the reaction cells would be stale.
    if (in.lastCalculationFailed || !canBuild(in.loads, in.frame))
        return out;

    const bool shear = in.QuerkraftverlaufAnzeigen;
    std::optional<DiagramLog> stepLog;
    if (shear && in.QuerkraftverlaufDebug) {
        stepLog.emplace(in.decimals);
        stepLog->line(QStringLiteral("Initialisiere Querkraft-Berechnung..."));
    }
    DiagramLog* log = stepLog ? &*stepLog : nullptr;

    // One set of entries for both diagrams. The moment diagram's polyline
    // starts at the leftmost entry, the shear diagram's at the beam's start:
    // one model serves both when the two are the same place.
    const MomentRun run = runMomentModel(in.loads, in.frame, log, in.MomentenverlaufAnzeigen);
    const ShearModel& momentModel = run.model;
    const MomentValues& moments = run.moments;
    std::optional<ShearModel> ownShearModel;
    // A separate model is needed when the step log must be written, or when the polylines start in
    // different places. For example, with the leftmost entry at x = 40 and beamStartX = 50, the
    // shear model starts at 50.
    if (shear && (log || momentModel.points.first().x != in.frame.beamStartX))
        ownShearModel = BuildShearModel(run.entries, in.loads, in.frame, FirstPoint::BeamStart, log);
    const ShearModel& shearModel = ownShearModel ? *ownShearModel : momentModel;
    // The shear model's finiteness only matters while the shear diagram is shown.
    if (!finite(run) || (shear && !shearModel.finite))
        return out;

    out.drawn = true;
    out.maxQuerkraftWert = momentModel.secondMaxShear;
    out.maxMomentWert = moments.maxMoment;
    // This is called even when the moment diagram is hidden, because it sets anti-aliasing, square
    // caps and the font size for the shear drawing.
    DrawMomentDiagram(g, in.frame, momentModel, moments, in.loads.distributedLoads, in.decimals, in.fontSize,
                      in.canvasHeight, in.MomentenverlaufAnzeigen);
    if (in.MomentenverlaufAnzeigen)
        out.calculationLog = MomentLog(moments, out.maxMomentWert, out.maxQuerkraftWert, in.decimals);
    if (shear) {
        DrawShearForces(g, in.frame, shearModel, in.decimals, in.fontSize, in.canvasHeight, log);
        // When both diagrams are shown, the area log replaces the moment log.
        out.calculationLog = AreaLog(shearModel, in.decimals);
        if (stepLog)
            out.stepLog = stepLog->text();
    }
    return out;
}

std::optional<ShearLoads> ShearLoadsOf(const PaintSnapshot& snapshot)
{
    ShearLoads loads;
    for (const PointLoadRow& row : snapshot.pointLoads.rows) {
        if (!row.force.ok || !row.position.ok)
            return std::nullopt;
        loads.pointLoads.append({row.position.value, row.force.value, row.uplift});
    }
    for (const DistributedLoadRow& row : snapshot.distributedLoads.rows) {
        if (!row.intensity.ok || !row.start.ok || !row.length.ok)
            return std::nullopt;
        loads.distributedLoads.append({row.intensity.value, row.start.value, row.length.value, row.uplift});
    }
    for (const SupportRow& row : snapshot.supports.rows) {
        // A reaction cell that is not a number, such as on a beam with more than two supports,
        // yields no loads.
        if (!row.position.ok || row.reaction.state != ReactionCell::State::Number)
            return std::nullopt;
        loads.supports.append({row.position.value, row.reaction.value});
    }
    // Support heights are required only when horizontal loads exist to form couples.
    if (!snapshot.horizontalLoads.rows.isEmpty()) {
        QList<double> forces, positions, heights, supportPositions, supportHeights;
        for (const HorizontalLoadRow& row : snapshot.horizontalLoads.rows) {
            if (!row.force.ok || !row.position.ok || !row.height.ok)
                return std::nullopt;
            // The row's positive flag gives the force its sign.
            forces.append(row.positive ? row.force.value : -row.force.value);
            positions.append(row.position.value);
            heights.append(row.height.value);
        }
        for (const SupportRow& row : snapshot.supports.rows) {
            if (!row.height.ok)
                return std::nullopt;
            supportPositions.append(row.position.value);
            supportHeights.append(row.height.value);
        }
        loads.couples = HorizontalLoadCouples(forces, positions, heights, supportPositions, supportHeights);
    }
    return loads;
}
