/*
 * Runs the support-reaction calculation over the four input tables and copies its result into the
 * window. Any part that the result leaves absent keeps its earlier value, and a failed run ends in
 * a message dialog.
 */
#include "window/window1.h"

#include "model/readers.h"
#include "solver/supportreactions.h"
#include "window/calculationlog.h"
#include "window/controls.h"
#include "window/dialogs.h"
#include "window/listbox.h"

#include <QCheckBox>

void Window1::CalculateSupportReactions()
{
    // Every run, also one that fails, brings the sketch to the front.
    TabPanel2()->setCurrentIndex(0);

    ListBox* supports = ListBox2();
    const ReactionResult result =
        ComputeSupportReactions(*ListBox4(), *ListBox1(), *supports, *ListBox3(),
                                PopupMenuDezimalStellen()->currentText(), CheckBoxDrehpunkt()->isChecked());

    // Paints and the section buttons read this flag, and the checks then write a refusal instead
    // of sizing.
    lastCalculationFailed = result.outcome == ReactionResult::Outcome::Failed;
    if (result.totalLoad)
        TotalLoad = *result.totalLoad;
    {
        ProgramWriteGuard guard(*supports);
        if (result.pivotMarks) {
            // Both loops stop at the shorter of the result and the table: 5 marks on 3 rows write
            // rows 0 to 2.
            for (int row = 0; row < result.pivotMarks->size() && row < supports->rowCount(); ++row)
                supports->setCellCheck(row, SupportColumn::Pivot, result.pivotMarks->at(row));
        }
        if (result.reactionTexts) {
            for (int row = 0; row < result.reactionTexts->size() && row < supports->rowCount(); ++row)
                supports->setCellText(row, SupportColumn::Reaction, result.reactionTexts->at(row));
        }
    }
    if (result.summeVertikalerKraefte)
        SummeVertikalerKraefte = *result.summeVertikalerKraefte;
    if (result.log)
        txtDebug()->setPlainText(*result.log);
    if (result.outcome == ReactionResult::Outcome::Failed)
        dialogs().showMessage(result.errorMessage);
}
