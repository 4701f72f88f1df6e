// Median time of one full render of the beam sketch into an image of the
// canvas's design size, for growing numbers of point and distributed loads.

#include "drawing/paintergfx.h"
#include "drawing/sketch.h"
#include "model/numbers.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// The image and the sketch inputs are both built from these two values, so the sketch is laid out
// for exactly the pixels it paints into.
constexpr int canvasWidth = 828;
constexpr int canvasHeight = 705;
constexpr double span = 8.5;
// The runs are sorted and times[runs / 2] is printed; with 15 runs that is times[7], the eighth
// fastest and the true median.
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
    // Each call draws three channels from the shared generator, so every colour advances the
    // seeded sequence as well.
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
        // About one row in five gets a set holding the index of its last cell: 3 for the four
        // cells of a point load, 4 for the five cells of a distributed load.
        const QSet<int> pointUplift = uplift(random) ? QSet<int>{3} : QSet<int>{};
        model.pointLoads.addRow({{QStringLiteral("Fz%1").arg(i + 1), text(force(random)), text(points[i]), ""},
                                 pointUplift, colour()});
        // The length is drawn from 0 to span minus the start, so each band ends within the span; a
        // start of 6.0 allows up to 2.5.
        std::uniform_real_distribution<double> length(0, span - starts[i]);
        const QSet<int> bandUplift = uplift(random) ? QSet<int>{4} : QSet<int>{};
        model.distributedLoads.addRow({{QStringLiteral("Qz%1").arg(i + 1), text(force(random)), text(starts[i]),
                                        text(length(random)), ""},
                                       bandUplift, colour()});
    }
    model.horizontalLoads.addRow({{"Fx1", "12", "4", "0.5", ""}, {4}, colour()});
    return model;
}

// The time includes building the painter and ending it, so the work that end() completes is
// counted as well.
double renderMilliseconds(const SketchInputs& inputs, QImage& image)
{
    QElapsedTimer timer;
    timer.start();
    QPainter painter(&image);
    PainterGfx gfx(painter);
    DrawBeamSketch(gfx, inputs);
    painter.end();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // One generator serves all three load counts, so the 100-load model depends on the draws made
    // for the 10-load one.
    std::mt19937 random(20240611);
    QImage image(canvasWidth, canvasHeight, QImage::Format_ARGB32_Premultiplied);
    for (int loads : {10, 100, 1000}) {
        const Model model = randomModel(loads, random);
        const SketchInputs inputs{model.supports, model.pointLoads, model.horizontalLoads, model.distributedLoads,
                                  QStringLiteral("8.5"), QStringLiteral("2"), QStringLiteral("20"),
                                  true, true, true, true, true, true, 218.75, canvasWidth, canvasHeight};
        renderMilliseconds(inputs, image); // warm-up: fonts and glyph caches
        QList<double> times;
        for (int run = 0; run < runs; ++run)
            times.append(renderMilliseconds(inputs, image));
        std::sort(times.begin(), times.end());
        std::printf("sketch %dx%d, %4d point loads + %4d distributed loads: median %8.3f ms over %d renders\n",
                    canvasWidth, canvasHeight, loads, loads, times[runs / 2], runs);
    }
    return 0;
}
