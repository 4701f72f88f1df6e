#include "window/controls.h"

#include "drawing/bandedpaint.h"
#include "drawing/paintergfx.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QWheelEvent>

Canvas::Canvas(QWidget* parent) : QWidget(parent), m_textCache(std::make_unique<GfxTextCache>())
{
    setFocusPolicy(Qt::NoFocus);
    // Grey anti-aliased text on every desktop: a crowded beam is painted in
    // bands on images, where Qt draws no subpixel text, and the drawing must
    // look the same whatever the number of loads.
    QFont font;
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    setFont(font);
}

Canvas::~Canvas() = default;

BandPainters& Canvas::bandPainters()
{
    if (!m_bandPainters)
        m_bandPainters = std::make_unique<BandPainters>();
    return *m_bandPainters;
}

PaintRecording& Canvas::recording()
{
    if (!m_recording)
        m_recording = std::make_unique<PaintRecording>();
    return *m_recording;
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (paint)
        paint(painter);
}

TextField::TextField(QWidget* parent) : QLineEdit(parent) {}

void TextField::keyPressEvent(QKeyEvent* event)
{
    if (!DealtWith(keyDown, event))
        QLineEdit::keyPressEvent(event);
}

void TextField::wheelEvent(QWheelEvent* event)
{
    if (!DealtWith(mouseWheel, event))
        QLineEdit::wheelEvent(event);
}

PopupMenu::PopupMenu(QWidget* parent) : QComboBox(parent)
{
    // activated is raised only by the user's choices (list, keys), never by setCurrentIndex.
    connect(this, &QComboBox::activated, this, &PopupMenu::selectionChanged);
}

QString PopupMenu::selectedText() const
{
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

void PopupMenu::wheelEvent(QWheelEvent* event)
{
    if (!DealtWith(mouseWheel, event))
        event->ignore();
}

ComboBox::ComboBox(QWidget* parent) : PopupMenu(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
}

TabPanel::TabPanel(QWidget* parent) : QTabWidget(parent) {}

QWidget* TabPanel::addPage(const QString& caption)
{
    auto* page = new QWidget;
    addTab(page, caption);
    return page;
}

QWidget* TabPanel::page(int index) const
{
    return widget(index);
}

QRect TabPanel::pageRect(const QSize& panelSize) const
{
    // The same rectangle that QTabWidget gives its pages once it lays them out.
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), panelSize);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

void TabPanel::fitCaptions(int width)
{
    QFont font = tabBar()->font();
    constexpr qreal Smallest = 6;
    while (tabBar()->sizeHint().width() > width - 4 && font.pointSizeF() > Smallest) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        tabBar()->setFont(font);
    }
}

Separator::Separator(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
}
