#pragma once

#include "model/windowstate.h"

#include <QMainWindow>

// The main window: its controls hold the beam model, WindowState the rest.
class Window1 : public QMainWindow, public WindowState
{
    Q_OBJECT

public:
    explicit Window1(QWidget* parent = nullptr);
    ~Window1() override;
};
