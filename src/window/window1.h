#pragma once

#include "model/errors.h"
#include "model/windowstate.h"
#include "window/anchors.h"
#include "window/calculationlog.h"
#include "window/tableediting.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class Canvas;
class Gfx;
struct DiagramOutputs;
struct PaintSnapshot;
struct SketchGeometry;
class ComboBox;
class Dialogs;
class ListBox;
class MenuBar1;
class PopupMenu;
class RandomSource;
class Separator;
class TabPanel;
class TextField;
class Toolbar1;
class QAction;
class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QStyleOptionViewItem;
class QTextEdit;
class QWheelEvent;

// What the window takes from its surroundings; tests pass fakes.
struct Window1Services
{
    Dialogs* dialogs = nullptr;     // not owned; nullptr: the window's own QtDialogs
    RandomSource* random = nullptr; // not owned; nullptr: the window's own SystemRandomSource
    QString baseFolder;             // holds "Standard.csv" and "Tabellen"; empty: the program's folder
};

// The main window: its controls hold the beam model, WindowState the rest.
//
// Construction: the window's own properties and menu bar, the 49 controls of
// the form in their fixed order with their design-time properties, the event
// bindings, and then the controls' Opening steps in creation order (the four
// tables get their columns, the log its font size, the toolbar its menus).
// No handler runs while the window is built. The window's own Opening event,
// Event_Opening, is not run by the constructor: whoever creates the window
// calls it once, right after construction (the program's main does).
class Window1 : public QMainWindow, public WindowState
{
    Q_OBJECT

public:
    explicit Window1(const Window1Services& services = {}, QWidget* parent = nullptr);
    ~Window1() override;

    // --- Seams -------------------------------------------------------------
    Dialogs& dialogs() const { return *m_dialogs; }
    RandomSource& randomSource() const { return *m_random; }
    const QString& baseFolder() const { return m_baseFolder; }

    // Stored white at construction but never used to fill the window.
    QColor BackgroundColor() const { return m_backgroundColor; }

    // --- Controls by name --------------------------------------------------
    // The control registered under the name (exact spelling), or nullptr.
    QWidget* controlByName(const QString& name) const { return m_controls.value(name); }
    // The control as its kind; QuendrixError (type mismatch) when it is missing
    // or of another kind.
    template <class T>
    T* control(const QString& name) const
    {
        T* found = qobject_cast<T*>(controlByName(name));
        if (!found)
            throw QuendrixError(ErrorKind::TypeMismatch,
                                QStringLiteral("Das Steuerelement \"%1\" fehlt oder hat nicht die erwartete Art.")
                                    .arg(name));
        return found;
    }

    // One accessor per control, in creation order.
    TabPanel* TabPanel2() const;
    Canvas* Canvas1() const;
    CalculationLog* txtDebug() const;
    QGroupBox* GroupBox4() const;
    ComboBox* PopupMenuMindeststreckgrenze() const;
    QLabel* Label2() const;
    QPushButton* Button12() const;
    QGroupBox* GroupBox1() const;
    PopupMenu* PopupMenu5() const;
    PopupMenu* PopupMenuHolzBalkenBreite() const;
    QPushButton* Button13() const;
    PopupMenu* PopupMenuHolzBalkenHoehe() const;
    QLabel* Label12() const;
    QLabel* Label13() const;
    PopupMenu* PopupMenuLogSchriftGroesse() const;
    QLabel* Label8() const;
    PopupMenu* PopupMenuGrafikSchriftGroesse() const;
    QLabel* Label10() const;
    PopupMenu* PopupMenuDezimalStellen() const;
    QLabel* Label7() const;
    PopupMenu* PopupMenu1() const;
    QPushButton* Button14() const;
    QGroupBox* GroupBox3() const;
    TextField* TextFieldStreckenLaenge() const;
    QGroupBox* GroupBox2() const;
    ListBox* ListBox2() const;
    QPushButton* Button2() const;
    QPushButton* Button3() const;
    QCheckBox* CheckBoxDrehpunkt() const;
    QCheckBox* CheckBoxAuflager() const;
    TabPanel* TabPanel1() const;
    QPushButton* Button1() const;
    QPushButton* Button4() const;
    QPushButton* Button7() const;
    ListBox* ListBox1() const;
    QPushButton* Button5() const;
    QPushButton* Button9() const;
    ListBox* ListBox3() const;
    QPushButton* Button8() const;
    QPushButton* Button6() const;
    QPushButton* Button10() const;
    QPushButton* Button11() const;
    ListBox* ListBox4() const;
    QCheckBox* CheckBoxStreckenlasten() const;
    QCheckBox* CheckBoxVertikalKraefte() const;
    QCheckBox* CheckBoxHorizontalKraefte() const;
    QLabel* Label9() const;
    Toolbar1* Toolbar11() const;
    Separator* ToolbarSeparator() const;

    // The menu bar's menus and items by name.
    QMenu* HelpMenu() const;
    QMenu* EditMenu() const;
    QAction* EditSelectAll() const;
    QAction* EditSeparator2() const;
    QAction* EditClear() const;
    QAction* EditPaste() const;
    QAction* EditCopy() const;
    QAction* EditCut() const;
    QAction* EditSeparator1() const;
    QAction* EditUndo() const;
    QMenu* FileMenu() const;
    QAction* FileQuit() const;

    // --- Workers -----------------------------------------------------------
    // The recalculation after every change of the model: reactions, pivot
    // marks, totals and the calculation log. Reports its errors in a message
    // box and always returns normally; the caller requests the redraw.
    virtual void CalculateSupportReactions();

    // The model file (window1_modelfile.cpp). The export writes the span field and the four tables
    // into a file chosen in a save dialog; the import replaces them with a file's content and
    // recalculates. Both report their failures in a message box and return normally; an import
    // that fails changes nothing.
    void ExportAllListBoxesToCSV();
    void ExportAllListBoxes(const QString& path);
    void ImportAllListBoxesFromCSV();
    void ImportAllListBoxes(const QString& path);

    // The section tables of the folder "Tabellen" (window1_sections.cpp); their
    // messages go into message boxes. The steel tables fill `steelbeams`; the
    // timber tables fill `woodbeams` for the class chosen in PopupMenu5.
    void LoadSteelTables();
    void LoadBeamTypesToPopupMenu();
    void LoadWoodTables();
    // The section checks; each replaces the text of txtDebug. The timber check
    // takes the strength class chosen in PopupMenu5 when it runs.
    void FindBeam(double Vd, double Md);
    void FindWoodBeam(double b, double h, double Md, double Vd);
    // The deflection of the point loads for the section chosen in PopupMenu1.
    void CalculateTotalDeflection(const ListBox* pointLoads, const ListBox* supports);

    // --- Event handlers ----------------------------------------------------
    // Named after control and event. Boolean results: true means the event is
    // dealt with and Qt's own handling is left out. Key and wheel handlers get
    // Qt's event; a cell's painter is in the table's viewport coordinates.

    // The beam sketch.
    virtual void Canvas1_Paint(QPainter& g);

    // Opening steps of the controls, run by the constructor in creation order.
    virtual void txtDebug_Opening();
    virtual void ListBox2_Opening();
    virtual void ListBox1_Opening();
    virtual void ListBox3_Opening();
    virtual void ListBox4_Opening();
    virtual void Toolbar11_Opening();
    virtual void ToolbarSeparator_Opening();

    // Result panel, span length and supports.
    virtual void Button12_Pressed();
    virtual void PopupMenu5_SelectionChanged(int index);
    virtual void PopupMenuHolzBalkenBreite_SelectionChanged(int index);
    virtual void Button13_Pressed();
    virtual void PopupMenuHolzBalkenHoehe_SelectionChanged(int index);
    virtual void PopupMenuLogSchriftGroesse_SelectionChanged(int index);
    virtual bool PopupMenuLogSchriftGroesse_MouseWheel(const QWheelEvent& event);
    virtual void PopupMenuGrafikSchriftGroesse_SelectionChanged(int index);
    virtual bool PopupMenuGrafikSchriftGroesse_MouseWheel(const QWheelEvent& event);
    virtual void PopupMenuDezimalStellen_SelectionChanged(int index);
    virtual bool PopupMenuDezimalStellen_MouseWheel(const QWheelEvent& event);
    virtual void Button14_Pressed();
    virtual void TextFieldStreckenLaenge_TextChanged();
    virtual bool TextFieldStreckenLaenge_KeyDown(const QKeyEvent& event);
    virtual bool TextFieldStreckenLaenge_MouseWheel(const QWheelEvent& event);
    virtual void ListBox2_CellAction(int row, int column);
    virtual bool ListBox2_CellPressed(int row, int column, int x, int y);
    virtual bool ListBox2_MouseWheel(const QWheelEvent& event);
    virtual void ListBox2_CellTextChanged(int row, int column);
    virtual bool ListBox2_PaintCellBackground(QPainter& g, int row, int column, const QRect& cell);
    virtual bool ListBox2_PaintCellText(QPainter& g, int row, int column, QStyleOptionViewItem& option);
    virtual bool ListBox2_HeaderPressed(int column);
    virtual bool ListBox2_CellKeyDown(int row, int column, const QKeyEvent& event);
    virtual void Button2_Pressed();
    virtual void Button3_Pressed();
    virtual void CheckBoxDrehpunkt_ValueChanged();
    virtual void CheckBoxAuflager_ValueChanged();

    // Load tables.
    virtual void Button1_Pressed();
    virtual void Button4_Pressed();
    virtual void Button7_Pressed();
    virtual void ListBox1_CellAction(int row, int column);
    virtual bool ListBox1_CellPressed(int row, int column, int x, int y);
    virtual bool ListBox1_CellKeyDown(int row, int column, const QKeyEvent& event);
    virtual bool ListBox1_MouseWheel(const QWheelEvent& event);
    virtual void ListBox1_CellTextChanged(int row, int column);
    virtual bool ListBox1_PaintCellBackground(QPainter& g, int row, int column, const QRect& cell);
    virtual bool ListBox1_PaintCellText(QPainter& g, int row, int column, QStyleOptionViewItem& option);
    virtual bool ListBox1_HeaderPressed(int column);
    virtual void Button5_Pressed();
    virtual void Button9_Pressed();
    virtual void ListBox3_CellAction(int row, int column);
    virtual bool ListBox3_CellPressed(int row, int column, int x, int y);
    virtual bool ListBox3_CellKeyDown(int row, int column, const QKeyEvent& event);
    virtual bool ListBox3_MouseWheel(const QWheelEvent& event);
    virtual void ListBox3_CellTextChanged(int row, int column);
    virtual bool ListBox3_PaintCellBackground(QPainter& g, int row, int column, const QRect& cell);
    virtual bool ListBox3_PaintCellText(QPainter& g, int row, int column, QStyleOptionViewItem& option);
    virtual bool ListBox3_HeaderPressed(int column);
    virtual void Button8_Pressed();
    virtual void Button6_Pressed();
    virtual void Button10_Pressed();
    virtual void Button11_Pressed();
    virtual void ListBox4_CellAction(int row, int column);
    virtual bool ListBox4_CellPressed(int row, int column, int x, int y);
    virtual bool ListBox4_CellKeyDown(int row, int column, const QKeyEvent& event);
    virtual bool ListBox4_MouseWheel(const QWheelEvent& event);
    virtual bool ListBox4_PaintCellBackground(QPainter& g, int row, int column, const QRect& cell);
    virtual bool ListBox4_PaintCellText(QPainter& g, int row, int column, QStyleOptionViewItem& option);
    virtual bool ListBox4_HeaderPressed(int column);
    virtual void ListBox4_CellTextChanged(int row, int column);
    virtual void CheckBoxStreckenlasten_ValueChanged();
    virtual void CheckBoxVertikalKraefte_ValueChanged();
    virtual void CheckBoxHorizontalKraefte_ValueChanged();

    // Toolbar.
    virtual void Toolbar11_Pressed(QAction* item);
    virtual void Toolbar11_MenuItemSelected(QAction* item, QAction* entry);

    // The window's own events: Opening (see the class comment) and Closing,
    // run when the window is about to close.
    virtual void Event_Opening();
    virtual void Event_Closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The event handlers of one table, in the order they are bound.
    struct TableHandlers
    {
        void (Window1::*opening)();
        void (Window1::*cellAction)(int, int);
        bool (Window1::*cellPressed)(int, int, int, int);
        bool (Window1::*mouseWheel)(const QWheelEvent&);
        void (Window1::*cellTextChanged)(int, int);
        bool (Window1::*paintCellBackground)(QPainter&, int, int, const QRect&);
        bool (Window1::*paintCellText)(QPainter&, int, int, QStyleOptionViewItem&);
        bool (Window1::*headerPressed)(int);
        bool (Window1::*cellKeyDown)(int, int, const QKeyEvent&);
    };

    void Layout();
    void CreateControls();
    void BindEvents();
    void SetTabOrder();
    void RunOpeningEvents();

    void bindTable(ListBox* table, const TableHandlers& handlers);
    void bindPopup(PopupMenu* popup, void (Window1::*selectionChanged)(int),
                   bool (Window1::*mouseWheel)(const QWheelEvent&) = nullptr);
    void bindPressed(QPushButton* button, void (Window1::*pressed)());
    void bindValueChanged(QCheckBox* box, void (Window1::*valueChanged)());
    MenuBar1* menuBar1() const;

    // --- Input editing (window1_editing.cpp) ---------------------------------
public:
    // Leaves `row` the only row marked in the "Drehpunkt" column (5) of the
    // table; any other column changes nothing. No recalculation.
    void CheckBoxChanged(ListBox* table, int row, int column);

private:
    EditingMemory m_editing;
    // ------------------------------------------------------------------------

    std::unique_ptr<Dialogs> m_ownedDialogs;
    std::unique_ptr<RandomSource> m_ownedRandom;
    Dialogs* m_dialogs = nullptr;
    RandomSource* m_random = nullptr;
    QString m_baseFolder;
    QColor m_backgroundColor;

    QWidget* m_area = nullptr;
    QHash<QString, QPointer<QWidget>> m_controls;
    Anchors m_anchors;
    QList<void (Window1::*)()> m_openingSteps;
    // Both diagrams over the sketch just drawn on g; the results for the window's properties and texts.
    DiagramOutputs DrawDiagramsOnCanvas(Gfx& g, const PaintSnapshot& snapshot, const SketchGeometry& geometry);

    // A span message is waiting to be shown after the paint that found the span unusable.
    bool m_spanMessagePending = false;
};
