// Draws the five toolbar icons (32 x 32 PNG) into src/resources/icons/.
// Build and run once by hand, e.g.:
//   g++ -std=c++20 -fPIC tools/makeicons.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/makeicons
//   QT_QPA_PLATFORM=offscreen /tmp/makeicons src/resources/icons

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const QColor Outline(40, 48, 60);
const QColor ArrowPen(30, 100, 40);
const QColor ArrowFill(78, 170, 70);

// A closed outline through the points, drawn with the current pen and brush.
void drawOutline(QPainter& g, std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.moveTo(*points.begin());
    for (auto point = points.begin() + 1; point != points.end(); ++point)
        path.lineTo(*point);
    path.closeSubpath();
    g.drawPath(path);
}

void save(const QString& folder, const QString& name, const std::function<void(QPainter&)>& draw)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    image.save(QDir(folder).filePath(name));
}

// Export: a disk with an arrow leaving it.
void disk(QPainter& g)
{
    g.setPen(QPen(Outline, 1.5));
    g.setBrush(QColor(52, 101, 164));
    g.drawRoundedRect(QRectF(3.5, 5.5, 21, 23), 2.5, 2.5);
    g.setBrush(QColor(220, 226, 234));
    g.drawRect(QRectF(8.5, 5.5, 11, 8));
    g.setBrush(QColor(52, 101, 164));
    g.setPen(Qt::NoPen);
    g.drawRect(QRectF(15, 7, 3, 5));
    g.setBrush(Qt::white);
    g.setPen(QPen(Outline, 1));
    g.drawRect(QRectF(7.5, 18.5, 13, 9));
    g.setPen(QPen(ArrowPen, 1));
    g.setBrush(ArrowFill);
    drawOutline(g, {{20, 13}, {26, 13}, {26, 9}, {31, 15.5}, {26, 22}, {26, 18}, {20, 18}});
}

// Import: an open folder with an arrow going into it.
void folder(QPainter& g)
{
    g.setPen(QPen(QColor(150, 100, 20), 1.5));
    g.setBrush(QColor(232, 178, 60));
    drawOutline(g, {{2.5, 12.5}, {2.5, 28.5}, {27.5, 28.5}, {27.5, 14.5}, {14.5, 14.5}, {12, 12.5}});
    g.setBrush(QColor(250, 210, 100));
    drawOutline(g, {{2.5, 28.5}, {6.5, 18.5}, {31, 18.5}, {27.5, 28.5}});
    g.setPen(QPen(ArrowPen, 1));
    g.setBrush(ArrowFill);
    drawOutline(g, {{14, 1.5}, {20, 1.5}, {20, 9}, {24, 9}, {17, 16.5}, {10, 9}, {14, 9}});
}

// Shear force and bending moment: a beam line with a moment curve and a step line.
void diagrams(QPainter& g)
{
    g.setPen(QPen(Outline, 2));
    g.drawLine(QPointF(3, 16), QPointF(29, 16));
    QPainterPath moment;
    moment.moveTo(4, 16);
    moment.quadTo(16, 44, 28, 16);
    moment.closeSubpath();
    g.setPen(QPen(QColor(30, 80, 160), 1.5));
    g.setBrush(QColor(90, 150, 230, 170));
    g.drawPath(moment);
    g.setPen(QPen(QColor(200, 40, 40), 2));
    g.setBrush(Qt::NoBrush);
    QPainterPath shear;
    shear.moveTo(4, 16);
    shear.lineTo(4, 6);
    shear.lineTo(16, 6);
    shear.lineTo(16, 16);
    shear.moveTo(16, 16);
    shear.lineTo(16, 24);
    shear.lineTo(28, 24);
    shear.lineTo(28, 16);
    g.drawPath(shear);
}

// Supports and loads: a beam on two supports under a load arrow.
void supportsAndLoads(QPainter& g)
{
    g.setPen(QPen(Outline, 1));
    g.setBrush(QColor(150, 150, 150));
    g.drawRect(QRectF(2.5, 15.5, 27, 4));
    g.setBrush(QColor(78, 170, 70));
    for (const double x : {7.0, 25.0})
        drawOutline(g, {{x, 19.5}, {x - 5, 27.5}, {x + 5, 27.5}});
    g.setPen(QPen(Outline, 1.5));
    g.drawLine(QPointF(1, 29.5), QPointF(31, 29.5));
    g.setPen(QPen(QColor(200, 40, 40), 2.5));
    g.drawLine(QPointF(16, 1.5), QPointF(16, 10));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(200, 40, 40));
    drawOutline(g, {{11, 8}, {21, 8}, {16, 15}});
}

// Debugging: a beetle.
void beetle(QPainter& g)
{
    g.setPen(QPen(Outline, 1.8));
    for (const double y : {13.0, 18.0, 23.0}) {
        g.drawLine(QPointF(9, y), QPointF(3, y - 3 + (y - 13) / 2));
        g.drawLine(QPointF(23, y), QPointF(29, y - 3 + (y - 13) / 2));
    }
    g.drawLine(QPointF(13, 6), QPointF(9, 1.5));
    g.drawLine(QPointF(19, 6), QPointF(23, 1.5));
    g.setPen(QPen(Outline, 1.2));
    g.setBrush(QColor(60, 60, 70));
    g.drawEllipse(QRectF(11, 3.5, 10, 7));
    g.setBrush(QColor(200, 50, 40));
    g.drawEllipse(QRectF(7.5, 8.5, 17, 21));
    g.drawLine(QPointF(16, 9), QPointF(16, 29));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(40, 40, 45));
    for (const QPointF spot : {QPointF(12, 15), QPointF(20, 15), QPointF(12.5, 23), QPointF(19.5, 23)})
        g.drawEllipse(spot, 1.8, 1.8);
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    save(folder, QStringLiteral("pSichern.png"), disk);
    save(folder, QStringLiteral("pHintergrund.png"), ::folder);
    save(folder, QStringLiteral("pSchnitt.png"), diagrams);
    save(folder, QStringLiteral("pSuchen.png"), supportsAndLoads);
    save(folder, QStringLiteral("pDebug1.png"), beetle);
    return 0;
}
