#pragma once

#include <QWidget>

class QTextEdit;

// The "Debugging" window: one editable text area that the shear force diagram
// fills with its step log. At most one exists; a closed one is gone with its text.
class Window2 : public QWidget
{
    Q_OBJECT

public:
    // The open Debugging window; creates one, visible at once, when none is open.
    static Window2* instance();
    // Closes the Debugging window when one is open; creates none.
    static void closeInstance();
    // True while a Debugging window is open.
    static bool isOpen();

    QTextEdit* TextArea1() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Window2();
    void Layout();
    void CreateControls();
};
