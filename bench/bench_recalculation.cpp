// Time of one recalculation of the reactions plus one full paint of the canvas,
// in the main window at its design size, for growing numbers of point and
// distributed loads: median and quartiles.
//
//   bench_recalculation [loads ...] [--runs n] [--no-horizontal-load]
//
// Under callgrind, --toggle-collect='*recalculateAndRender*' counts the
// measured step only.

#include "benchmodel.h"

#include "window/controls.h"

#include <QImage>

namespace {

// One recalculation and one full paint of the canvas, as after an edit.
[[gnu::noinline]] void recalculateAndRender(Window1& window, QImage& image)
{
    window.CalculateSupportReactions();
    window.Canvas1()->render(&image);
}

} // namespace

int main(int argc, char** argv)
{
    Bench::Application app(argc, argv);
    const Bench::Options& options = app.options;

    Window1 window; // its control area has the design size 1408 x 800
    window.show();
    QImage image(window.Canvas1()->size(), QImage::Format_ARGB32_Premultiplied);

    for (const Bench::DisplayMode& mode : Bench::displayModes()) {
        mode.apply(window);
        for (int loads : options.loads) {
            Bench::load(window, Bench::randomModel(loads, options.horizontalLoad));
            const Bench::Spread t = Bench::measure(options.runsFor(loads), [&] { recalculateAndRender(window, image); });
            std::printf("recalculation + paint, %-6s canvas %dx%d, %4d point + %4d distributed loads: "
                        "median %8.3f ms  (quartiles %8.3f .. %8.3f)\n",
                        mode.name, image.width(), image.height(), loads, loads, t.median, t.low, t.high);
            std::fflush(stdout);
        }
    }
    return 0;
}
