#pragma once

#include "drawing/gfx.h"
#include "drawing/recordinggfx.h"

#include <memory>
#include <vector>

class PainterGfx;
class QPainter;

// The calls of one paint, kept so that they can be painted afterwards, in
// vertical bands on several threads. Every call knows the columns it can
// touch. Text metrics come from another context that draws nothing here,
// the one the calls would otherwise have been painted on.
class PaintRecording final : public Gfx
{
public:
    PaintRecording() = default;
    // Forgets the calls of the last paint (their storage is kept for the
    // next one) and takes metrics, width and height from the given context,
    // whose font size and weight it sets as it asks.
    void restart(Gfx& metrics);

    double width() const override { return m_metrics->width(); }
    double height() const override { return m_metrics->height(); }

    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawRect(double x, double y, double w, double h) override;
    void fillRect(double x, double y, double w, double h) override;
    void drawRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight) override;
    void fillRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight) override;
    void drawOval(double x, double y, double w, double h) override;
    void fillOval(double x, double y, double w, double h) override;
    void drawPolygon(const QList<QPointF>& points) override;
    void fillPolygon(const QList<QPointF>& points) override;
    void drawPath(const QPainterPath& path) override;
    void fillPath(const QPainterPath& path) override;
    void drawText(const QString& text, double x, double y) override;

    double textWidth(const QString& text) const override;
    double textHeight() const override;
    double textAscent() const override;

    qsizetype size() const { return static_cast<qsizetype>(m_ops.size()); }
    // No more calls are kept until the next restart.
    void seal() { m_sealed = true; }
    // Columns from left up to right.
    struct Columns
    {
        double left, right;
    };
    // What one band paints: the columns it paints in every row, and the
    // ranges of columns that it paints in some rows at least, the first of
    // them its own.
    struct Band
    {
        Columns alone;
        std::vector<Columns> ranges;
    };
    // Paints every call that can touch one of the band's ranges, in the
    // order they were made, each asked for only the ranges it touches (from
    // the first of them to the last). A call that lies wholly within the
    // columns the band paints alone is painted with the painter's own clip
    // off, as one painter paints it; every other with the clip on. Several
    // threads may do so at once.
    void replay(PainterGfx& g, const Band& band) const;
    void replay(Gfx& g) const;
    // Column bounds of at most the given number of bands across the width,
    // the first from 0, the last up to the width, that each paint about as
    // much: the calls that touch a band are all painted in it.
    std::vector<int> bandBounds(int bands) const;

private:
    using Kind = GfxCall::Kind;
    struct Op
    {
        Kind kind;
        int item; // into m_shapes, m_paths or m_texts; -1: none
        double v[6];
        double left, right; // the columns it can touch
        GfxState state;
    };
    Op& record(Kind kind, double left, double right);
    void recordBox(Kind kind, double x, double y, double w, double h, double arcWidth = 0, double arcHeight = 0);
    // ownPaths: with copies of the paths, that share nothing with other threads.
    void replay(Gfx& g, const Op& op, bool ownPaths) const;
    int cost(const Op& op) const;
    // How far beyond its geometry a stroke or fill can colour a pixel: pen,
    // caps, miter joins and anti-aliasing.
    double margin() const;
    // The metrics context, with the font size and weight in force here.
    Gfx& metricsInForce() const;

    Gfx* m_metrics = nullptr;
    std::vector<Op> m_ops;
    std::vector<QList<QPointF>> m_shapes;
    std::vector<QPainterPath> m_paths;
    std::vector<QString> m_texts;
    bool m_sealed = false;
    Op m_dropped{}; // where calls go once sealed
};

// Paints recordings on an image, or on a widget whose window is an image in
// memory, in vertical bands on the threads of Qt's global pool. Every band
// paints straight on the target's own pixels, through an image of the same
// size, stride and system clip, clipped to its own columns: device
// coordinates and what Qt cuts off at the device's sides are those of one
// painter, so are the pixels, and no band needs memory of the target's size.
// Each thread of the pool keeps its own fonts and shaped texts.
class BandPainters
{
public:
    // At most the given number of bands; 0: as many as the machine has
    // cores, up to 8.
    explicit BandPainters(int bands = 0);
    ~BandPainters();
    BandPainters(const BandPainters&) = delete;
    BandPainters& operator=(const BandPainters&) = delete;

    // Paints the recording as the painter would have painted it, its calls
    // in order, and true; false, having painted nothing, where the painter
    // does not paint plainly on an image or no second thread is to be had.
    bool paint(const PaintRecording& recording, QPainter& painter);
    // As paint, but returns while the bands are being painted: until finish
    // returns, or the next start, neither the recording nor what the painter
    // paints on may change.
    bool start(const PaintRecording& recording, QPainter& painter);
    void finish();

    int bands() const { return m_bands; }
    // How many paints were painted in bands so far.
    int bandedPaints() const { return m_bandedPaints; }

private:
    struct Job;
    const int m_bands;
    int m_bandedPaints = 0;
    std::unique_ptr<Job> m_job; // being painted
};
