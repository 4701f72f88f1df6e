// The section tables and the section checks of the main window.

#include "window/window1.h"

#include "drawing/diagrams.h"
#include "model/editing.h"
#include "model/paintsnapshot.h"
#include "model/tablerows.h"
#include "sections/sectionchecks.h"
#include "sections/sectiontables.h"
#include "solver/deflection.h"
#include "window/controls.h"
#include "window/dialogs.h"
#include "window/listbox.h"

#include <QTextEdit>

namespace {

// The paint stores the maxima, but the checks cannot wait for one: the canvas
// does not paint while the log's page is in front, and an edit that the press
// on a check's button commits is calculated before any paint. So the checks
// take them from the tables as they are now, on the canvas's frame, as the
// next paint will find them.
void updateMaxima(Window1& window)
{
    const PaintSnapshot snapshot = ReadPaintSnapshot(
        *window.ListBox2(), *window.ListBox1(), *window.ListBox3(), *window.ListBox4(),
        window.TextFieldStreckenLaenge()->text(), QString(), QString());
    const DiagramMaxima maxima = ComputeDiagramMaxima(snapshot, window.Canvas1()->width(), window.Canvas1()->height());
    window.maxQuerkraftWert = maxima.maxQuerkraftWert;
    window.maxMomentWert = maxima.maxMomentWert;
}

// What a check writes instead of sizing, empty when it can size. More than two supports draw no
// diagrams: their maxima of 0 would only trip the check's own guard against zero.
QString refusal(Window1& window)
{
    if (window.lastCalculationFailed)
        return LastCalculationFailedMessage();
    return SupportCountWarning(*window.ListBox2());
}

} // namespace

void Window1::LoadSteelTables()
{
    const SteelCatalogueLoad load = LoadSteelCatalogue(baseFolder());
    steelbeams = load.catalogue;
    for (const QString& message : load.messages)
        dialogs().showMessage(message);
}

void Window1::LoadBeamTypesToPopupMenu()
{
    PopupMenu* popup = PopupMenu1();
    popup->clear();
    const SectionDesignations list = SteelSectionDesignations(baseFolder());
    popup->addItems(list.designations);
    popup->setCurrentIndex(-1); // the list is offered, not chosen from
    for (const QString& message : list.messages)
        dialogs().showMessage(message);
}

void Window1::LoadWoodTables()
{
    const TimberCatalogueLoad load = LoadTimberCatalogue(baseFolder(), PopupMenu5()->currentIndex());
    woodbeams = load.catalogue;
    if (!load.logLine.isEmpty())
        txtDebug()->setPlainText(load.logLine);
    for (const QString& message : load.messages)
        dialogs().showMessage(message);
}

void Window1::PopupMenu5_SelectionChanged(int)
{
    LoadWoodTables();
}

void Window1::FindBeam(double Vd, double Md)
{
    txtDebug()->setPlainText(SteelSectionLog(Vd, Md, PopupMenuMindeststreckgrenze()->currentText(),
                                             PopupMenuDezimalStellen()->currentText(),
                                             steelbeams.value_or(SectionCatalogue())));
}

void Window1::Button12_Pressed()
{
    if (const QString refused = refusal(*this); !refused.isEmpty())
        txtDebug()->setPlainText(refused);
    else {
        updateMaxima(*this);
        FindBeam(maxQuerkraftWert, maxMomentWert);
    }
}

void Window1::FindWoodBeam(double b, double h, double Md, double Vd)
{
    txtDebug()->setPlainText(TimberSizingLog(b, h, Md, Vd, PopupMenu5()->currentIndex()));
}

void Window1::Button13_Pressed()
{
    if (const QString refused = refusal(*this); !refused.isEmpty())
        txtDebug()->setPlainText(refused);
    else {
        updateMaxima(*this);
        FindWoodBeam(TimberSizeValue(PopupMenuHolzBalkenBreite()->selectedText()),
                     TimberSizeValue(PopupMenuHolzBalkenHoehe()->selectedText()), maxMomentWert, maxQuerkraftWert);
    }
}

void Window1::CalculateTotalDeflection(const ListBox* pointLoads, const ListBox* supports)
{
    txtDebug()->setPlainText(DeflectionLog(*pointLoads, *supports, PopupMenu1()->selectedText(),
                                           steelbeams.value_or(SectionCatalogue())));
}

// The button stays hidden and disabled, as does its section popup.
void Window1::Button14_Pressed()
{
    CalculateTotalDeflection(ListBox1(), ListBox2());
}
