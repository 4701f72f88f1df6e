#include "window/window1.h"

#include "drawing/bandedpaint.h"
#include "drawing/diagrams.h"
#include "drawing/paintergfx.h"
#include "drawing/sketch.h"
#include "window/calculationlog.h"
#include "window/controls.h"
#include "window/dialogs.h"
#include "window/listbox.h"
#include "window/window2.h"

#include <QCheckBox>
#include <QMetaObject>
#include <QTextEdit>

namespace {

// From this many point and distributed loads together the canvas is painted
// in bands on several threads.
constexpr int LoadsForBandedPaint = 40;

} // namespace

// The diagrams take the loads and reactions from the paint's snapshot; the
// reaction cells hold what the last calculation wrote.
DiagramOutputs Window1::DrawDiagramsOnCanvas(Gfx& g, const PaintSnapshot& snapshot, const SketchGeometry& geometry)
{
    const std::optional<ShearLoads> loads = ShearLoadsOf(snapshot);
    if (!loads || !snapshot.decimals || !snapshot.fontSize)
        return {};
    DiagramInputs in;
    in.loads = *loads;
    in.frame = DiagramFrameOf(geometry, g.width(), g.height());
    in.decimals = *snapshot.decimals;
    in.fontSize = *snapshot.fontSize;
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
    // The tables are read once; every stage, and the diagrams, draw from this.
    const PaintSnapshot snapshot = ReadPaintSnapshot(
        *ListBox2(), *ListBox1(), *ListBox3(), *ListBox4(), TextFieldStreckenLaenge()->text(),
        PopupMenuDezimalStellen()->currentText(), PopupMenuGrafikSchriftGroesse()->currentText());
    const SketchSettings settings{CheckBoxVertikalKraefte()->isChecked(),
                                  CheckBoxStreckenlasten()->isChecked(),
                                  CheckBoxAuflager()->isChecked(),
                                  AuflagerAnzeigen,
                                  EinzellastenAnzeigen,
                                  StreckenlastenAnzeigen,
                                  SummeVertikalerKraefte,
                                  canvas->width(),
                                  canvas->height()};
    PainterGfx direct(painter, &canvas->textCache());
    // A crowded beam is recorded and then painted in bands on several
    // threads; a few loads are painted at once, sooner than threads wake.
    PaintRecording* recording = nullptr;
    if (snapshot.pointLoads.size() + snapshot.distributedLoads.size() >= LoadsForBandedPaint) {
        recording = &canvas->recording();
        recording->restart(direct);
    }
    Gfx& g = recording ? static_cast<Gfx&>(*recording) : direct;
    const SketchResult result = DrawBeamSketch(g, snapshot, settings);
    // Hidden diagrams draw nothing: the bands need not wait for their maxima.
    bool banded = false;
    if (recording && !MomentenverlaufAnzeigen && !QuerkraftverlaufAnzeigen) {
        recording->seal();
        banded = canvas->bandPainters().start(*recording, painter);
    }

    // The maxima follow the current model on every paint, shown or not; where
    // no diagram can be built (no usable span, stale reactions, a beam on more
    // than two supports) there is nothing to size a section for: both are 0.
    const DiagramOutputs diagrams =
        result.diagramsAllowed ? DrawDiagramsOnCanvas(g, snapshot, result.geometry) : DiagramOutputs{};
    if (banded)
        canvas->bandPainters().finish();
    else if (recording && !canvas->bandPainters().paint(*recording, painter))
        recording->replay(direct);
    maxQuerkraftWert = diagrams.maxQuerkraftWert;
    maxMomentWert = diagrams.maxMomentWert;
    // The log's page is hidden while the canvas paints: the text waits there unlaid.
    if (diagrams.calculationLog)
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
