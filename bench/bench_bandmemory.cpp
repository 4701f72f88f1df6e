// Memory of the window painting a crowded canvas (100 point and 100
// distributed loads) at 1100 x 884, at the given size, and at 1100 x 884
// again: the process's peak (VmHWM) after the paint at the given size, and
// what it holds (VmRSS) after the paint back at 1100 x 884. Run one process per size;
// under `taskset -c 0` Qt sees one core and the canvas is painted by one
// painter, which is what the bands are measured against.
//
//   bench_bandmemory width height

#include "benchmodel.h"

#include "drawing/bandedpaint.h"
#include "window/controls.h"

#include <QFile>
#include <QImage>

namespace {

// A field of /proc/self/status in MiB.
double statusMiB(const char* field)
{
    return Bench::statusKilobytes(field) / 1024.0;
}

void paintCanvas(Window1& window, QSize size)
{
    window.Canvas1()->resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    window.Canvas1()->render(&image);
}

} // namespace

int main(int argc, char** argv)
{
    Bench::Application app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    const QSize size(arguments[1].toInt(), arguments[2].toInt());

    Window1 window;
    window.show();
    const QSize design(1100, 884);
    Bench::load(window, Bench::randomModel(100));
    window.CalculateSupportReactions();
    paintCanvas(window, design);
    paintCanvas(window, size);
    const double peak = statusMiB("VmHWM");
    paintCanvas(window, design);
    std::printf("canvas %dx%d, %d bands: peak %.1f MiB; back at %dx%d it holds %.1f MiB\n", size.width(),
                size.height(), window.Canvas1()->bandPainters().bands(), peak, design.width(), design.height(),
                statusMiB("VmRSS"));
    return 0;
}
