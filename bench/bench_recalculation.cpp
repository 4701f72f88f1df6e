// Median time of one recalculation of the reactions plus one full paint of the
// canvas, in the main window at its design size, for growing numbers of point
// and distributed loads: the sketch alone (the moment diagram's model and
// maxima are computed on every paint), with the shear force diagram, and with
// both diagrams shown.

#include "window/controls.h"
#include "window/listbox.h"
#include "window/window1.h"
#include "model/numbers.h"

#include <QElapsedTimer>
#include <QApplication>
#include <QStyleFactory>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr double span = 8.5;
constexpr int runs = 15;

struct Model
{
    TableData supports, pointLoads, horizontalLoads, distributedLoads;
};

// Random loads, seeded, sorted by position as the window keeps them.
Model randomModel(int loads, std::mt19937& random)
{
    std::uniform_real_distribution<double> position(0, span);
    std::uniform_real_distribution<double> force(0.5, 50);
    std::uniform_int_distribution<int> channel(0, 255);
    std::bernoulli_distribution uplift(0.2);
    const auto colour = [&] { return RowColor{channel(random), channel(random), channel(random), 200}; };
    const auto text = [](double v) { return PlainNumberText(v); };

    Model model;
    model.supports.addRow({{"Az1", "0", "120.5", "0", ""}, {}, colour()});
    model.supports.addRow({{"Az2", text(span), "98.25", "0", ""}, {4}, colour()});

    QList<double> points, starts;
    for (int i = 0; i < loads; ++i) {
        points.append(position(random));
        starts.append(position(random));
    }
    std::sort(points.begin(), points.end());
    std::sort(starts.begin(), starts.end());
    for (int i = 0; i < loads; ++i) {
        const QSet<int> pointUplift = uplift(random) ? QSet<int>{3} : QSet<int>{};
        model.pointLoads.addRow({{QStringLiteral("Fz%1").arg(i + 1), text(force(random)), text(points[i]), ""},
                                 pointUplift, colour()});
        std::uniform_real_distribution<double> length(0, span - starts[i]);
        const QSet<int> bandUplift = uplift(random) ? QSet<int>{4} : QSet<int>{};
        model.distributedLoads.addRow({{QStringLiteral("Qz%1").arg(i + 1), text(force(random)), text(starts[i]),
                                        text(length(random)), ""},
                                       bandUplift, colour()});
    }
    model.horizontalLoads.addRow({{"Fx1", "12", "4", "0.5", ""}, {4}, colour()});
    return model;
}

// Fills the window's tables with the model's rows.
void load(Window1& window, const Model& model)
{
    const auto fill = [](ListBox* table, const TableData& rows, const QList<int>& checkColumns) {
        table->setRowCount(0);
        for (const TableData::Row& row : rows.rows()) {
            const int index = table->addRow(row.cells);
            for (int column : checkColumns)
                table->setCellCheck(index, column, row.checked.contains(column));
            table->setRowTag(index, row.color);
        }
    };
    fill(window.ListBox2(), model.supports, {4, 5});
    fill(window.ListBox1(), model.pointLoads, {3});
    fill(window.ListBox3(), model.horizontalLoads, {4});
    fill(window.ListBox4(), model.distributedLoads, {4});
}

// One recalculation and one full paint of the canvas, as after an edit.
double recalculateAndRenderMilliseconds(Window1& window, QImage& image)
{
    QElapsedTimer timer;
    timer.start();
    window.CalculateSupportReactions();
    window.Canvas1()->render(&image);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    Window1 window; // its control area has the design size 1408 x 800
    window.show();
    QImage image(window.Canvas1()->size(), QImage::Format_ARGB32_Premultiplied);

    struct Display
    {
        const char* name;
        bool moment, shear;
    };
    const Display displays[] = {{"sketch", false, false}, {"shear diagram", false, true}, {"both diagrams", true, true}};

    std::mt19937 random(20240611);
    for (int loads : {10, 100, 1000}) {
        load(window, randomModel(loads, random));
        for (const Display& display : displays) {
            window.MomentenverlaufAnzeigen = display.moment;
            window.QuerkraftverlaufAnzeigen = display.shear;
            recalculateAndRenderMilliseconds(window, image); // warm-up: fonts and glyph caches
            QList<double> times;
            for (int run = 0; run < runs; ++run)
                times.append(recalculateAndRenderMilliseconds(window, image));
            std::sort(times.begin(), times.end());
            std::printf("window 1408x800 (canvas %dx%d), %4d point loads + %4d distributed loads, %-13s: "
                        "recalculation + paint median %8.3f ms over %d runs\n",
                        image.width(), image.height(), loads, loads, display.name, times[runs / 2], runs);
        }
    }
    return 0;
}
