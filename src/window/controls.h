#pragma once

// The control kinds of the main window's form that need more than a plain Qt
// widget. Each kind carries hooks for the events whose answer decides whether
// Qt's own handling follows (true: the event is dealt with); the window binds
// them to its handlers. A hook left empty means Qt's own handling.

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QTabWidget>

#include <functional>
#include <memory>

class BandPainters;
class PaintRecording;
class GfxTextCache;
class QKeyEvent;
class QPainter;
class QWheelEvent;

// Asks a control's hook about an event; true (the event then counts as
// accepted) when the hook has dealt with it and Qt's own handling is left out.
template <class Hook, class Event>
bool DealtWith(const Hook& hook, Event* event)
{
    if (!hook || !hook(*event))
        return false;
    event->accept();
    return true;
}

// The canvas of the beam sketch: everything it shows comes from its paint hook.
class Canvas : public QWidget
{
    Q_OBJECT

public:
    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    std::function<void(QPainter&)> paint;

    // The fonts and shaped labels of the paints, kept from one paint to the next.
    GfxTextCache& textCache() { return *m_textCache; }
    // The threads that paint a crowded canvas in bands, made when first asked for.
    BandPainters& bandPainters();
    // Where the calls of a crowded canvas are kept, from one paint to the next.
    PaintRecording& recording();

private:
    std::unique_ptr<GfxTextCache> m_textCache;
    std::unique_ptr<BandPainters> m_bandPainters;
    std::unique_ptr<PaintRecording> m_recording;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Single-line text field with a key filter and a wheel hook.
class TextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit TextField(QWidget* parent = nullptr);

    std::function<bool(const QKeyEvent&)> keyDown;
    std::function<bool(const QWheelEvent&)> mouseWheel;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// A closed popup menu. The wheel never changes its selection by itself (so a
// turn of the wheel on the way through the form changes no setting); only its
// wheel hook may. Selection changes are reported by selectionChanged for the
// user's choices only, so that clearing one popup from code never sets off the
// handlers of another.
class PopupMenu : public QComboBox
{
    Q_OBJECT

public:
    explicit PopupMenu(QWidget* parent = nullptr);

    std::function<bool(const QWheelEvent&)> mouseWheel;

    // The text of the selected row, "" when no row is selected.
    QString selectedText() const;

signals:
    void selectionChanged(int index);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// A popup menu whose field the user may also type into. Typing neither adds a
// row nor completes from the rows; the typed text is the control's value.
class ComboBox : public PopupMenu
{
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent = nullptr);
};

// A tab panel whose pages hold controls at fixed positions. The page area
// follows from the panel's size alone, so controls on a page that has never
// been shown can be placed as well.
class TabPanel : public QTabWidget
{
    Q_OBJECT

public:
    explicit TabPanel(QWidget* parent = nullptr);

    // Adds an empty page that takes controls as its children.
    QWidget* addPage(const QString& caption);
    QWidget* page(int index) const;
    // Where a page lies inside a panel of the given size.
    QRect pageRect(const QSize& panelSize) const;
    // Makes the tab captions' font smaller where the captions would not fit
    // side by side into the given width (with wide system fonts).
    void fitCaptions(int width);
};

// The horizontal line under the toolbar.
class Separator : public QFrame
{
    Q_OBJECT

public:
    explicit Separator(QWidget* parent = nullptr);
};
