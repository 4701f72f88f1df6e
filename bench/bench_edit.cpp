// What the user feels: the force of a point load typed into its cell and
// committed, to the end of the window's repaint (the reactions, the table and
// the canvas), for growing numbers of point and distributed loads: median and
// quartiles.
//
//   bench_edit [loads ...] [--runs n] [--no-horizontal-load]
//
// Under callgrind, --toggle-collect='*commitAndRepaint*' counts the measured
// step only.

#include "benchmodel.h"

#include "window/controls.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Counts the paints of one widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The open editor's text goes into its cell, as when the user leaves the
// cell; then the event loop runs until the window has repainted.
[[gnu::noinline]] void commitAndRepaint(ListBox& table, PaintCounter& canvas)
{
    const int before = canvas.paints;
    table.finishEdit();
    for (int round = 0; round < 100 && canvas.paints == before; ++round)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    Bench::Application app(argc, argv);
    const Bench::Options& options = app.options;

    Window1 window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    PaintCounter canvas(window.Canvas1());
    ListBox& table = *window.ListBox1();

    for (const Bench::DisplayMode& mode : Bench::displayModes()) {
        mode.apply(window);
        for (int loads : options.loads) {
            Bench::load(window, Bench::randomModel(loads, options.horizontalLoad));
            window.CalculateSupportReactions();
            QCoreApplication::processEvents();
            const int row = loads / 2;
            int edits = 0;
            QList<double> times;
            const auto edit = [&] {
                // Typing happens before the measured step: open the cell, put in a
                // new force, and let the window show it.
                table.editCell(row, 1);
                table.cellEditor()->setText(++edits % 2 ? QStringLiteral("12.5") : QStringLiteral("13.5"));
                QCoreApplication::processEvents();
                QElapsedTimer timer;
                timer.start();
                commitAndRepaint(table, canvas);
                times.append(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            };
            edit(); // warm-up
            times.clear();
            for (int run = 0; run < options.runsFor(loads); ++run)
                edit();
            const Bench::Spread t = Bench::spreadOf(times);
            std::printf("edit -> window repaint, %-6s %4d point + %4d distributed loads: "
                        "median %8.3f ms  (quartiles %8.3f .. %8.3f)\n",
                        mode.name, loads, loads, t.median, t.low, t.high);
            std::fflush(stdout);
        }
    }
    return 0;
}
