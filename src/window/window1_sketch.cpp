#include "window/window1.h"

#include "drawing/diagrams.h"
#include "drawing/paintergfx.h"
#include "drawing/sketch.h"
#include "model/numbers.h"
#include "window/controls.h"
#include "window/dialogs.h"
#include "window/listbox.h"
#include "window/window2.h"

#include <QCheckBox>
#include <QMetaObject>
#include <QTextEdit>

namespace {

// The number a popup's selected row reads as; the sketch has drawn only when
// both popups hold one.
qint64 popupInteger(const PopupMenu* popup)
{
    try {
        return ValidateInteger(popup->currentText(), QString());
    } catch (const QuendrixError&) {
        return 0;
    }
}

} // namespace

// The diagrams read the three tables they need once per paint; the reaction
// cells hold what the last calculation wrote.
DiagramOutputs Window1::DrawDiagramsOnCanvas(Gfx& g, const SketchGeometry& geometry)
{
    const std::optional<ShearLoads> loads = ReadShearLoads(*ListBox1(), *ListBox4(), *ListBox2());
    if (!loads)
        return {};
    DiagramInputs in;
    in.loads = *loads;
    in.frame = DiagramFrame{g.width(), g.height(), static_cast<double>(geometry.baselineY),
                            static_cast<double>(geometry.beamStartX), geometry.spanLength};
    in.decimals = popupInteger(PopupMenuDezimalStellen());
    in.fontSize = popupInteger(PopupMenuGrafikSchriftGroesse());
    in.canvasHeight = Canvas1()->height();
    in.MomentenverlaufAnzeigen = MomentenverlaufAnzeigen;
    in.QuerkraftverlaufAnzeigen = QuerkraftverlaufAnzeigen;
    in.QuerkraftverlaufDebug = QuerkraftverlaufDebug;
    in.lastCalculationFailed = lastCalculationFailed;
    return DrawDiagrams(g, in);
}

void Window1::Canvas1_Paint(QPainter& painter)
{
    Canvas* canvas = Canvas1();
    const SketchInputs inputs{*ListBox2(),
                              *ListBox1(),
                              *ListBox3(),
                              *ListBox4(),
                              TextFieldStreckenLaenge()->text(),
                              PopupMenuDezimalStellen()->currentText(),
                              PopupMenuGrafikSchriftGroesse()->currentText(),
                              CheckBoxVertikalKraefte()->isChecked(),
                              CheckBoxStreckenlasten()->isChecked(),
                              CheckBoxAuflager()->isChecked(),
                              AuflagerAnzeigen,
                              EinzellastenAnzeigen,
                              StreckenlastenAnzeigen,
                              SummeVertikalerKraefte,
                              canvas->width(),
                              canvas->height()};
    PainterGfx g(painter);
    const SketchResult result = DrawBeamSketch(g, inputs);

    // The maxima follow the current model on every paint, shown or not; where
    // no diagram can be built (no usable span, stale reactions, a beam on more
    // than two supports) there is nothing to size a section for: both are 0.
    const DiagramOutputs diagrams = result.diagramsAllowed ? DrawDiagramsOnCanvas(g, result.geometry) : DiagramOutputs{};
    maxQuerkraftWert = diagrams.maxQuerkraftWert;
    maxMomentWert = diagrams.maxMomentWert;
    // Every repaint would otherwise lay the same log out again.
    if (diagrams.calculationLog && txtDebug()->toPlainText() != *diagrams.calculationLog)
        txtDebug()->setPlainText(*diagrams.calculationLog);
    if (diagrams.stepLog) {
        // The debugging window may have to be created: not inside a paint.
        QMetaObject::invokeMethod(
            this, [log = *diagrams.stepLog] { Window2::instance()->TextArea1()->setPlainText(log); },
            Qt::QueuedConnection);
    }
    if (result.spanCheckFailed && !m_spanMessagePending) {
        // No modal dialog inside a paint: tell the user once the paint is over,
        // then reset the span, which recalculates and paints again.
        m_spanMessagePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                dialogs().showMessage(
                    QStringLiteral("Bitte geben Sie einen gültigen numerischen Wert in das Textfeld ein."));
                m_spanMessagePending = false;
                TextFieldStreckenLaenge()->setText(QStringLiteral("1"));
            },
            Qt::QueuedConnection);
    }
}
