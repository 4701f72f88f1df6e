// Empty bodies of the input editing handlers (keys, wheel, clamping, rows,
// painting, buttons and check boxes). Each answers as Qt's own handling
// would go on, except that a header press never sorts. The editing handlers
// replace this file.

#include "window/window1.h"

// Button12_Pressed, Button13_Pressed, Button14_Pressed and PopupMenu5_SelectionChanged also have
// bodies in window1_sections.cpp, so a build links that file or this one, not both.
void Window1::Button12_Pressed() {}
void Window1::PopupMenu5_SelectionChanged(int) {}
// The beam width and height popups need no handler of their own: Button13_Pressed reads their
// selected texts when it is pressed.
void Window1::PopupMenuHolzBalkenBreite_SelectionChanged(int) {}
void Window1::Button13_Pressed() {}
void Window1::PopupMenuHolzBalkenHoehe_SelectionChanged(int) {}
// txtDebug_Opening applies the log's font size from this popup's current text, so with this body a
// new choice reaches the log only when it opens again.
void Window1::PopupMenuLogSchriftGroesse_SelectionChanged(int) {}
bool Window1::PopupMenuLogSchriftGroesse_MouseWheel(const QWheelEvent&) { return false; }
// Every Canvas1_Paint reads the graphic font size from this popup's text, so a change shows at the
// next repaint.
void Window1::PopupMenuGrafikSchriftGroesse_SelectionChanged(int) {}
bool Window1::PopupMenuGrafikSchriftGroesse_MouseWheel(const QWheelEvent&) { return false; }
// CalculateSupportReactions and each paint read the decimal places from this popup's text, so the
// reaction cells keep the old number of places until the next calculation.
void Window1::PopupMenuDezimalStellen_SelectionChanged(int) {}
bool Window1::PopupMenuDezimalStellen_MouseWheel(const QWheelEvent&) { return false; }
void Window1::Button14_Pressed() {}
// With this body a typed span does not recalculate; the import sets the span with signals blocked
// and recalculates once on its own.
void Window1::TextFieldStreckenLaenge_TextChanged() {}
bool Window1::TextFieldStreckenLaenge_KeyDown(const QKeyEvent&) { return false; }
bool Window1::TextFieldStreckenLaenge_MouseWheel(const QWheelEvent&) { return false; }

void Window1::ListBox2_CellAction(int, int) {}
bool Window1::ListBox2_CellPressed(int, int, int, int) { return false; }
bool Window1::ListBox2_MouseWheel(const QWheelEvent&) { return false; }
void Window1::ListBox2_CellTextChanged(int, int) {}
bool Window1::ListBox2_PaintCellBackground(QPainter&, int, int, const QRect&) { return false; }
bool Window1::ListBox2_PaintCellText(QPainter&, int, int, QStyleOptionViewItem&) { return false; }
// The header handlers are the only bool handlers here that return true.
bool Window1::ListBox2_HeaderPressed(int) { return true; }
bool Window1::ListBox2_CellKeyDown(int, int, const QKeyEvent&) { return false; }
void Window1::Button2_Pressed() {}
void Window1::Button3_Pressed() {}
// CalculateSupportReactions reads this box on each run, so a toggle takes effect only at the next
// calculation.
void Window1::CheckBoxDrehpunkt_ValueChanged() {}
void Window1::CheckBoxAuflager_ValueChanged() {}

void Window1::Button1_Pressed() {}
void Window1::Button4_Pressed() {}
void Window1::Button7_Pressed() {}
void Window1::ListBox1_CellAction(int, int) {}
bool Window1::ListBox1_CellPressed(int, int, int, int) { return false; }
bool Window1::ListBox1_CellKeyDown(int, int, const QKeyEvent&) { return false; }
bool Window1::ListBox1_MouseWheel(const QWheelEvent&) { return false; }
void Window1::ListBox1_CellTextChanged(int, int) {}
bool Window1::ListBox1_PaintCellBackground(QPainter&, int, int, const QRect&) { return false; }
bool Window1::ListBox1_PaintCellText(QPainter&, int, int, QStyleOptionViewItem&) { return false; }
bool Window1::ListBox1_HeaderPressed(int) { return true; }
void Window1::Button5_Pressed() {}
void Window1::Button9_Pressed() {}
void Window1::ListBox3_CellAction(int, int) {}
bool Window1::ListBox3_CellPressed(int, int, int, int) { return false; }
bool Window1::ListBox3_CellKeyDown(int, int, const QKeyEvent&) { return false; }
bool Window1::ListBox3_MouseWheel(const QWheelEvent&) { return false; }
void Window1::ListBox3_CellTextChanged(int, int) {}
bool Window1::ListBox3_PaintCellBackground(QPainter&, int, int, const QRect&) { return false; }
bool Window1::ListBox3_PaintCellText(QPainter&, int, int, QStyleOptionViewItem&) { return false; }
bool Window1::ListBox3_HeaderPressed(int) { return true; }
void Window1::Button8_Pressed() {}
void Window1::Button6_Pressed() {}
void Window1::Button10_Pressed() {}
void Window1::Button11_Pressed() {}
void Window1::ListBox4_CellAction(int, int) {}
bool Window1::ListBox4_CellPressed(int, int, int, int) { return false; }
bool Window1::ListBox4_CellKeyDown(int, int, const QKeyEvent&) { return false; }
bool Window1::ListBox4_MouseWheel(const QWheelEvent&) { return false; }
bool Window1::ListBox4_PaintCellBackground(QPainter&, int, int, const QRect&) { return false; }
bool Window1::ListBox4_PaintCellText(QPainter&, int, int, QStyleOptionViewItem&) { return false; }
bool Window1::ListBox4_HeaderPressed(int) { return true; }
void Window1::ListBox4_CellTextChanged(int, int) {}
// Every Canvas1_Paint reads these three boxes into the sketch settings, so with these bodies a
// toggle shows at the next repaint.
void Window1::CheckBoxStreckenlasten_ValueChanged() {}
void Window1::CheckBoxVertikalKraefte_ValueChanged() {}
void Window1::CheckBoxHorizontalKraefte_ValueChanged() {}
