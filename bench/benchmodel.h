#pragma once

// The beam that every benchmark measures: a span of 8.5 m, two supports, one
// horizontal load (above the supports, so that it steps the moment curve) and
// n point loads plus n distributed loads at random (seeded) positions, sorted
// by position as the window keeps them.

#include "model/numbers.h"
#include "model/tableview.h"
#include "window/listbox.h"
#include "window/window1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStyleFactory>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace Bench {

constexpr double span = 8.5;

struct Model
{
    TableData supports, pointLoads, horizontalLoads, distributedLoads;
};

inline Model randomModel(int loads, bool horizontalLoad = true)
{
    std::mt19937 random(20240611u + static_cast<unsigned>(loads));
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
    if (horizontalLoad)
        model.horizontalLoads.addRow({{"Fx1", "12", "4", "0.5", ""}, {4}, colour()});
    return model;
}

// Fills the window's tables with the model's rows.
inline void load(Window1& window, const Model& model)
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

// What the display shows while it is measured: the sketch alone (the moment
// diagram's model and maxima are computed on every paint all the same), with
// the shear force diagram, and with both diagrams.
struct DisplayMode
{
    const char* name;
    std::function<void(Window1&)> apply;
};

inline QList<DisplayMode> displayModes()
{
    const auto show = [](bool moment, bool shear) {
        return [moment, shear](Window1& w) {
            w.MomentenverlaufAnzeigen = moment;
            w.QuerkraftverlaufAnzeigen = shear;
        };
    };
    return {{"sketch", show(false, false)}, {"shear", show(false, true)}, {"both", show(true, true)}};
}

struct Spread
{
    double median, low, high; // median and the quartiles around it
};

inline Spread spreadOf(QList<double> times)
{
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) { return times[static_cast<qsizetype>(q * static_cast<double>(times.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.25), at(0.75)};
}

// Runs the step `runs` times after one warm-up and gives its times in ms.
inline Spread measure(int runs, const std::function<void()>& step)
{
    step();
    QList<double> times;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        step();
        times.append(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return spreadOf(times);
}

// The command line: load counts (10, 100, 1000 and 3000 when none is given),
// "--runs n" for a fixed number of runs and "--no-horizontal-load" for the
// beam without its horizontal load.
struct Options
{
    QList<int> loads;
    int runs = 0; // 0: fewer runs where one run takes long
    bool horizontalLoad = true;

    int runsFor(int count) const { return runs > 0 ? runs : count <= 100 ? 41 : count <= 1000 ? 15 : 7; }
};

inline Options parseOptions(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--runs") && i + 1 < arguments.size())
            options.runs = arguments[++i].toInt();
        else if (arguments[i] == QStringLiteral("--no-horizontal-load"))
            options.horizontalLoad = false;
        else if (const int count = arguments[i].toInt(); count > 0)
            options.loads.append(count);
    }
    if (options.loads.isEmpty())
        options.loads = {10, 100, 1000, 3000};
    return options;
}

// The application of a benchmark: offscreen unless told otherwise, the
// program's style, and the options of its command line.
struct Offscreen
{
    Offscreen()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
inline qint64 statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// From here on VmHWM counts the peak anew.
inline void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

class Application : Offscreen, public QApplication
{
public:
    Application(int& argc, char** argv) : QApplication(argc, argv), options(parseOptions(arguments()))
    {
        setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    const Options options;
};

} // namespace Bench
