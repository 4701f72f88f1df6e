#include "drawing/diagrams.h"

#include "drawing/momentdiagram.h"
#include "drawing/shearforces.h"

DiagramOutputs DrawDiagrams(Gfx& g, const DiagramInputs& in)
{
    DiagramOutputs out;
    if (in.lastCalculationFailed || in.loads.supports.size() > 2 || !in.frame.usable())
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
    const ShearEntries entries = BuildLoadEntries(in.loads, in.frame, log);
    const ShearModel momentModel = BuildShearModel(entries, in.loads, in.frame, FirstPoint::LeftmostEntry);
    std::optional<ShearModel> ownShearModel;
    if (shear && (log || momentModel.points.first().x != in.frame.beamStartX))
        ownShearModel = BuildShearModel(entries, in.loads, in.frame, FirstPoint::BeamStart, log);
    const ShearModel& shearModel = ownShearModel ? *ownShearModel : momentModel;
    const MomentValues moments = ComputeMomentValues(momentModel, in.frame);
    if (!momentModel.finite || !moments.finite || (shear && !shearModel.finite))
        return out;

    out.drawn = true;
    out.maxQuerkraftWert = momentModel.secondMaxShear;
    out.maxMomentWert = moments.maxMoment;
    DrawMomentDiagram(g, in.frame, momentModel, moments, in.loads.distributedLoads, in.decimals, in.fontSize,
                      in.canvasHeight, in.MomentenverlaufAnzeigen);
    if (in.MomentenverlaufAnzeigen)
        out.calculationLog = MomentLog(moments, out.maxMomentWert, out.maxQuerkraftWert, in.decimals);
    if (shear) {
        DrawShearForces(g, in.frame, shearModel, in.decimals, in.fontSize, in.canvasHeight, log);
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
        if (!row.position.ok || row.reaction.state != ReactionCell::State::Number)
            return std::nullopt;
        loads.supports.append({row.position.value, row.reaction.value});
    }
    return loads;
}
