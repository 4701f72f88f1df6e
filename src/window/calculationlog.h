#pragma once

class QString;
class QTextEdit;

// Gives the calculation log the font size chosen in the log font size popup.
// A text that is no whole number above 0 (no row selected, for one) leaves the
// size unchanged, silently.
void ApplyLogFontSize(QTextEdit& log, const QString& sizeText);
