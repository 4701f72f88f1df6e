#include "window/window1.h"

#include "drawing/paintergfx.h"
#include "drawing/sketch.h"
#include "window/controls.h"
#include "window/dialogs.h"
#include "window/listbox.h"

#include <QCheckBox>
#include <QMetaObject>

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
    PainterGfx g(painter, &canvas->textCache());
    const SketchResult result = DrawBeamSketch(g, snapshot, settings);

    if (result.stoppedAt == SketchStage::Span) {
        // Nothing to size a section for on a beam without length.
        maxQuerkraftWert = 0.0;
        maxMomentWert = 0.0;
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
