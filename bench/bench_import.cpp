// Time of one model file import into the main window at its design size: the
// file read and checked, the four tables replaced with newly coloured rows, the
// recalculation, and then one full paint of the canvas (and, apart, of the
// whole window with its tables). Then the largest files the import accepts,
// 100,000 rows, with the peak memory above the empty window's, and
// what refusing a larger one costs.

#include "benchmodel.h"

#include "model/numbers.h"
#include "modelfile/modelfile.h"
#include "window/controls.h"
#include "window/window1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace {

constexpr double span = 8.5;
constexpr int runs = 15;

// A model of `rows` rows per table, seeded; loads sorted by position as the window keeps them.
ModelFile randomModel(int rows, bool twoSupports, std::mt19937& random)
{
    std::uniform_real_distribution<double> position(0, span);
    std::uniform_real_distribution<double> force(0.5, 50);
    std::bernoulli_distribution checked(0.2);
    const auto text = [](double v) { return PlainNumberText(v); };
    const auto sortedPositions = [&] {
        QList<double> positions;
        for (int i = 0; i < rows; ++i)
            positions.append(position(random));
        std::sort(positions.begin(), positions.end());
        return positions;
    };

    ModelFile model;
    model.span = text(span);
    const QList<double> points = sortedPositions();
    const QList<double> starts = sortedPositions();
    const int supports = twoSupports ? 2 : rows;
    for (int i = 0; i < supports; ++i)
        model.table(InputTable::Supports)
            .addRow({{QStringLiteral("Az%1").arg(i + 1), text(i * span / std::max(1, supports - 1)), "0", "0", "", ""},
                     checked(random) ? QSet<int>{4} : QSet<int>{}});
    for (int i = 0; i < rows; ++i) {
        model.table(InputTable::PointLoads)
            .addRow({{QStringLiteral("Fz%1").arg(i + 1), text(force(random)), text(points[i]), ""},
                     checked(random) ? QSet<int>{3} : QSet<int>{}});
        model.table(InputTable::HorizontalLoads)
            .addRow({{QStringLiteral("Fx%1").arg(i + 1), text(force(random)), text(position(random)), "0.5", ""},
                     checked(random) ? QSet<int>{4} : QSet<int>{}});
        std::uniform_real_distribution<double> length(0, span - starts[i]);
        model.table(InputTable::DistributedLoads)
            .addRow({{QStringLiteral("Qz%1").arg(i + 1), text(force(random)), text(starts[i]), text(length(random)), ""},
                     checked(random) ? QSet<int>{4} : QSet<int>{}});
    }
    return model;
}

// Two supports and `rows` point loads: all rows in one table.
ModelFile pointLoadModel(int rows, std::mt19937& random)
{
    std::uniform_real_distribution<double> position(0, span);
    std::uniform_real_distribution<double> force(0.5, 50);
    ModelFile model;
    model.span = PlainNumberText(span);
    model.table(InputTable::Supports).addRow({{"Az1", "0", "0", "0", "", ""}});
    model.table(InputTable::Supports).addRow({{"Az2", PlainNumberText(span), "0", "0", "", ""}});
    QList<double> positions;
    for (int i = 0; i < rows; ++i)
        positions.append(position(random));
    std::sort(positions.begin(), positions.end());
    for (int i = 0; i < rows; ++i)
        model.table(InputTable::PointLoads)
            .addRow({{QStringLiteral("Fz%1").arg(i + 1), PlainNumberText(force(random)), PlainNumberText(positions[i]),
                      ""}});
    return model;
}

double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void report(const char* what, QList<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-58s median %8.3f ms, spread %8.3f .. %8.3f ms over %lld runs\n", what, times[times.size() / 2],
                times.first(), times.last(), static_cast<long long>(times.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QTemporaryDir folder;
    Window1 window; // its control area has the design size 1408 x 800
    window.show();
    QImage canvas(window.Canvas1()->size(), QImage::Format_ARGB32_Premultiplied);
    QImage whole(window.size(), QImage::Format_ARGB32_Premultiplied);

    std::mt19937 random(20240611);
    struct Case
    {
        const char* name;
        int rows;
        bool twoSupports;
    };
    for (const Case& c : {Case{"1000 rows (250 per table)", 250, false},
                          Case{"752 rows (250 per load table, 2 supports)", 250, true}}) {
        const QString path = folder.filePath(QStringLiteral("Modell.csv"));
        if (!ExportModelFile(path, randomModel(c.rows, c.twoSupports, random)).isEmpty())
            return 1;
        const auto import = [&] { window.ImportAllListBoxes(path); };
        import(); // warm-up: fonts and glyph caches
        window.Canvas1()->render(&canvas);
        QList<double> importOnly, withCanvas, withWindow;
        for (int run = 0; run < runs; ++run) {
            importOnly.append(milliseconds(import));
            withCanvas.append(milliseconds([&] {
                import();
                window.Canvas1()->render(&canvas);
            }));
            withWindow.append(milliseconds([&] {
                import();
                window.render(&whole);
            }));
        }
        std::printf("%s:\n", c.name);
        report("  import + recalculation", importOnly);
        report("  import + recalculation + canvas paint", withCanvas);
        report("  import + recalculation + whole window paint", withWindow);
    }

    // Every row's colour is drawn against the colours of all rows before it: the time per row must
    // not grow with the rows. The largest files hold as many rows as the import accepts.
    const int mostRows = ModelFileLimits().rowLines;
    struct Large
    {
        QString name;
        ModelFile model;
    };
    const QList<Large> large{
        {QStringLiteral("10000 rows (9998 point loads, 2 supports)"), pointLoadModel(10000 - 2, random)},
        {QStringLiteral("%1 rows (%2 point loads, 2 supports)").arg(mostRows).arg(mostRows - 2),
         pointLoadModel(mostRows - 2, random)},
        {QStringLiteral("%1 rows (%2 per load table, 2 supports)").arg(3 * ((mostRows - 2) / 3) + 2).arg((mostRows - 2) / 3),
         randomModel((mostRows - 2) / 3, true, random)},
    };
    const QString empty = folder.filePath(QStringLiteral("Leer.csv"));
    if (!ExportModelFile(empty, ModelFile()).isEmpty())
        return 1;
    for (const Large& c : large) {
        const QString path = folder.filePath(QStringLiteral("Modell.csv"));
        if (!ExportModelFile(path, c.model).isEmpty())
            return 1;
        QList<double> importOnly;
        double peak = 0;
        for (int run = 0; run < 3; ++run) {
            window.ImportAllListBoxes(empty);
            const qint64 before = Bench::statusKilobytes("VmRSS");
            Bench::resetPeakMemory();
            importOnly.append(milliseconds([&] { window.ImportAllListBoxes(path); }));
            peak = std::max(peak, (Bench::statusKilobytes("VmHWM") - before) / 1024.0);
        }
        std::printf("%s, %.1f MB:\n", qPrintable(c.name), QFileInfo(path).size() / 1e6);
        report("  import + recalculation", importOnly);
        std::printf("  peak memory above the empty window's: %.0f MiB\n", peak);
    }

    // A file of the largest size the import reads, all short rows: refused by their number while
    // they are read, before the window is touched.
    QByteArray crowded = ModelFileBytes(ModelFile());
    const QByteArray shortRow = "Fz,1,1,,Unchecked\n";
    crowded.reserve(ModelFileLimits().fileBytes);
    while (crowded.size() + shortRow.size() <= ModelFileLimits().fileBytes)
        crowded += shortRow;
    const QString crowdedPath = folder.filePath(QStringLiteral("Voll.csv"));
    {
        QFile file(crowdedPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(crowded) != crowded.size())
            return 1;
    }
    const qsizetype crowdedRows = crowded.count('\n') - 9;
    crowded = QByteArray();
    QList<double> refusal;
    double peak = 0;
    for (int run = 0; run < 3; ++run) {
        const qint64 before = Bench::statusKilobytes("VmRSS");
        Bench::resetPeakMemory();
        refusal.append(milliseconds([&] {
            if (ImportModelFile(crowdedPath).model)
                std::abort();
        }));
        peak = std::max(peak, (Bench::statusKilobytes("VmHWM") - before) / 1024.0);
    }
    std::printf("%lld short rows in %.1f MB, refused:\n", static_cast<long long>(crowdedRows),
                QFileInfo(crowdedPath).size() / 1e6);
    report("  read and refused", refusal);
    std::printf("  peak memory above the window's: %.0f MiB\n", peak);
    return 0;
}
