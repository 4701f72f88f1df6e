#include "drawing/diagrams.h"

#include "drawing/momentdiagram.h"
#include "drawing/shearforces.h"
#include "model/numbers.h"
#include "model/readers.h"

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

    // One set of entries for both diagrams; the moment diagram's polyline
    // starts at the leftmost entry, which is the beam's start unless an entry
    // lies left or right of it.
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

std::optional<ShearLoads> ReadShearLoads(const TableView& pointLoads, const TableView& distributedLoads,
                                         const TableView& supports)
{
    ShearLoads loads;
    const auto number = [](const TableView& table, int row, int column, double& to) {
        const std::optional<double> value = ParseNumber(table.cellText(row, column));
        if (value)
            to = *value;
        return value.has_value();
    };
    for (int row = 0; row < pointLoads.rowCount(); ++row) {
        ShearLoads::PointLoad load;
        if (!number(pointLoads, row, PointLoadColumn::Force, load.force)
            || !number(pointLoads, row, PointLoadColumn::Position, load.position))
            return std::nullopt;
        load.uplift = pointLoads.cellChecked(row, PointLoadColumn::Uplift);
        loads.pointLoads.append(load);
    }
    for (int row = 0; row < distributedLoads.rowCount(); ++row) {
        ShearLoads::DistributedLoad load;
        if (!number(distributedLoads, row, DistributedLoadColumn::Intensity, load.intensity)
            || !number(distributedLoads, row, DistributedLoadColumn::Start, load.start)
            || !number(distributedLoads, row, DistributedLoadColumn::Length, load.length))
            return std::nullopt;
        load.uplift = distributedLoads.cellChecked(row, DistributedLoadColumn::Uplift);
        loads.distributedLoads.append(load);
    }
    for (int row = 0; row < supports.rowCount(); ++row) {
        ShearLoads::Support support;
        if (!number(supports, row, SupportColumn::Position, support.position)
            || !number(supports, row, SupportColumn::Reaction, support.reaction))
            return std::nullopt;
        loads.supports.append(support);
    }
    return loads;
}
