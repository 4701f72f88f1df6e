#include "drawing/paintergfx.h"
#include "sketchmodel.h"

#include <QImage>
#include <QTest>

using namespace GfxColors;

namespace {

QImage paintSketch(const SketchModel& model, SketchResult* result = nullptr)
{
    QImage image(static_cast<int>(model.width), static_cast<int>(model.height), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PainterGfx gfx(painter);
    const SketchResult drawn = DrawBeamSketch(gfx, model.inputs());
    if (result)
        *result = drawn;
    return image;
}

} // namespace

// A few pixels of a real image prove that the adapter paints what the
// recorder tests assume: colours with transparency, square caps, the background.
class TestPainterGfx : public QObject
{
    Q_OBJECT

private slots:
    void alphaIsOpacity()
    {
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            PainterGfx gfx(painter);
            QCOMPARE(gfx.width(), 20.0);
            gfx.setColor(RowColor{255, 0, 0, 200});
            gfx.fillRect(0, 0, 10, 10);
        }
        QCOMPARE(qAlpha(image.pixel(5, 5)), 55);
        QCOMPARE(qRed(image.pixel(5, 5)), 255);
        QCOMPARE(qAlpha(image.pixel(15, 15)), 0);
    }

    void shapesFillTheirInside()
    {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            PainterGfx gfx(painter);
            gfx.setColor(RowColor{0, 0, 255, 0});
            gfx.fillOval(0, 0, 20, 20);
            QPainterPath path(QPointF(20, 0));
            path.cubicTo(QPointF(40, 0), QPointF(40, 20), QPointF(20, 20)); // a half disc, closed by the fill
            gfx.fillPath(path);
        }
        QCOMPARE(image.pixel(10, 10), qRgba(0, 0, 255, 255));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(image.pixel(25, 10), qRgba(0, 0, 255, 255));
        QCOMPARE(qAlpha(image.pixel(39, 1)), 0);
    }

    void sketchPixels()
    {
        // A band 10 kN/m from 2 m over 3 m in a translucent red: (302, 255), 300 x 40.
        SketchModel model;
        model.distributedLoads = {{{"Qz1", "10", "2", "3", ""}, {}, RowColor{255, 0, 0, 200}}};
        SketchResult result;
        const QImage image = paintSketch(model, &result);
        QVERIFY(result.diagramsAllowed);

        // White background, opaque.
        QCOMPARE(image.pixel(700, 50), qRgba(255, 255, 255, 255));

        // Inside the band, clear of its outline and arrows: red at alpha 55 over white.
        const QRgb band = image.pixel(310, 265);
        QCOMPARE(qRed(band), 255);
        QVERIFY2(qAbs(qGreen(band) - 200) <= 1 && qAbs(qBlue(band) - 200) <= 1, qPrintable(QString::number(band, 16)));

        // The beam line from 102 to 948 with pen 4 and square caps covers 100 to 950.
        for (int y = 298; y <= 301; ++y) {
            QCOMPARE(image.pixel(100, y), qRgba(0, 0, 0, 255));
            QCOMPARE(image.pixel(949, y), qRgba(0, 0, 0, 255));
        }
        QCOMPARE(image.pixel(99, 299), qRgba(255, 255, 255, 255));
        QCOMPARE(image.pixel(950, 299), qRgba(255, 255, 255, 255));
        QCOMPARE(image.pixel(500, 297), qRgba(255, 255, 255, 255));
    }

    void textMetricsFollowFontSizeAndWeight()
    {
        QImage image(100, 100, QImage::Format_ARGB32);
        QPainter painter(&image);
        PainterGfx gfx(painter);
        gfx.setFontSize(20);
        const double regular = gfx.textWidth(QStringLiteral("Az1 12.50 kN"));
        const double height = gfx.textHeight();
        QVERIFY(regular > 0 && height >= 20 && gfx.textAscent() < height);
        gfx.setBold(true);
        QVERIFY(gfx.textWidth(QStringLiteral("Az1 12.50 kN")) > regular);
        gfx.setBold(false);
        gfx.setFontSize(40);
        QVERIFY(gfx.textHeight() > 1.5 * height);
    }
};

QTEST_MAIN(TestPainterGfx)
#include "tst_paintergfx.moc"
