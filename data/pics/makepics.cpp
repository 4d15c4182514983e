// makepics: draws every picture the programs load from the Pic folder beside the executable.
//
//   makepics <out-dir>                     writes <out-dir>/Pic/CN, Pic/EN and Pic/Icons
//   makepics --brellix <out-dir>           writes brellix's <out-dir>/Pic/Logo.bmp and Pic/Res
//   makepics --sheet <file.png> [scale] [filter]
//                                          lays every picture (whose path matches the regular
//                                          expression filter) out on one contact sheet
//
// All pictures come from the drawing code below; nothing is read from disk. Glyphs are drawn on
// a 24 x 24 unit grid and scaled to the size asked for, so strokes keep one weight per size.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Palette and drawing primitives

namespace pal {
const QColor blue{0x1F, 0x5F, 0xA8};
const QColor blueTint{0xDC, 0xE8, 0xF6};
const QColor navy{0x17, 0x36, 0x5C};
const QColor teal{0x13, 0x9A, 0x96};
const QColor tealTint{0xC9, 0xEE, 0xEB};
const QColor tealGlow{0x62, 0xE3, 0xD9};
const QColor orange{0xE5, 0x7C, 0x1E};
const QColor orangeTint{0xFF, 0xE3, 0xC4};
const QColor red{0xD2, 0x45, 0x3C};
const QColor grey{0x6B, 0x77, 0x85};
const QColor greyLight{0xB4, 0xBE, 0xC9};
const QColor white{0xFF, 0xFF, 0xFF};
} // namespace pal

constexpr double kStroke = 1.75; // line weight of every glyph, in grid units
constexpr double kPi = std::numbers::pi;

// Tone of the glyph being drawn: > 0 leans every colour towards white, < 0 towards black.
double g_tone = 0.0;

QColor ink(const QColor& c) {
    if (g_tone == 0.0)
        return c;
    const double t = std::abs(g_tone);
    const double to = g_tone > 0 ? 255.0 : 0.0;
    auto mix = [&](int v) { return static_cast<int>(std::lround(v + (to - v) * t)); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()), c.alpha());
}

QPen pen(const QColor& c, double width = kStroke) {
    return QPen(ink(c), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void stroke(QPainter& p, const QPainterPath& path, const QColor& c, double width = kStroke) {
    p.setPen(pen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void shape(QPainter& p, const QPainterPath& path, const QColor& line, const QColor& fill) {
    p.setPen(pen(line));
    p.setBrush(ink(fill));
    p.drawPath(path);
}

void solid(QPainter& p, const QPainterPath& path, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(ink(c));
    p.drawPath(path);
}

void line(QPainter& p, QPointF a, QPointF b, const QColor& c, double width = kStroke) {
    p.setPen(pen(c, width));
    p.drawLine(a, b);
}

// Clears the area under a path plus a margin, so an overlaid badge stands apart.
void knockout(QPainter& p, const QPainterPath& path, double margin) {
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, 2 * margin, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::black);
    p.drawPath(path);
    p.restore();
}

QPainterPath rrect(double x, double y, double w, double h, double r) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

QPainterPath circle(double cx, double cy, double r) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

QPainterPath poly(std::initializer_list<QPointF> pts, bool closed) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : pts) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    if (closed)
        path.closeSubpath();
    return path;
}

void triangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& col) {
    p.setPen(pen(col, 0.8));
    p.setBrush(ink(col));
    p.drawPolygon(QPolygonF({a, b, c}));
}

// Straight arrow from `from` to the tip `to`.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, double head = 3.0) {
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const QPointF base = to - u * (head * 1.15);
    line(p, from, base + u * 0.4, c);
    triangle(p, to, base + n * head, base - n * head, c);
}

// Arc around `c` from startDeg over spanDeg (counter-clockwise on screen when positive), with an
// arrow head at its end.
void arcArrow(QPainter& p, QPointF c, double r, double startDeg, double spanDeg, const QColor& col,
              double head = 3.0) {
    const double dir = spanDeg > 0 ? 1.0 : -1.0;
    const double headDeg = dir * (head * 0.9 / r) * 180.0 / kPi;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QPainterPath arc;
    arc.arcMoveTo(box, startDeg);
    arc.arcTo(box, startDeg, spanDeg - headDeg);
    stroke(p, arc, col);

    const double a = (startDeg + spanDeg - headDeg) * kPi / 180.0;
    const QPointF base = c + QPointF(std::cos(a), -std::sin(a)) * r;
    const QPointF t = QPointF(-std::sin(a), -std::cos(a)) * dir;
    const QPointF n(-t.y(), t.x());
    triangle(p, base + t * (head * 1.15), base + n * head, base - n * head, col);
}

QPainterPath gearPath(double cx, double cy, double rOut, double rIn, int teeth, double hole,
                      double phaseDeg = 0) {
    QPainterPath path;
    const double step = 2 * kPi / teeth;
    const double ph = phaseDeg * kPi / 180.0;
    QPolygonF pts;
    for (int i = 0; i < teeth; ++i) {
        const double a = ph + i * step;
        const double fr[4] = {-0.30, -0.16, 0.16, 0.30};
        const double rr[4] = {rIn, rOut, rOut, rIn};
        for (int k = 0; k < 4; ++k) {
            const double b = a + fr[k] * step;
            pts << QPointF(cx + rr[k] * std::cos(b), cy + rr[k] * std::sin(b));
        }
    }
    path.addPolygon(pts);
    path.closeSubpath();
    if (hole > 0)
        path.addEllipse(QPointF(cx, cy), hole, hole);
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

// Sheet of paper with a folded top-right corner.
QPainterPath docPath(double x, double y, double w, double h, double fold) {
    return poly({{x, y}, {x + w - fold, y}, {x + w, y + fold}, {x + w, y + h}, {x, y + h}}, true);
}

void doc(QPainter& p, double x, double y, double w, double h, const QColor& line_, const QColor& fill) {
    const double fold = std::min(w, h) * 0.32;
    shape(p, docPath(x, y, w, h, fold), line_, fill);
    stroke(p, poly({{x + w - fold, y}, {x + w - fold, y + fold}, {x + w, y + fold}}, false), line_);
}

// Small round badge in the lower-right corner; `symbol` draws in white on top of it.
void badge(QPainter& p, const QColor& c, const std::function<void(QPainter&, QPointF, double)>& symbol,
           QPointF at = {17.5, 17.5}, double r = 5.6) {
    const QPainterPath disc = circle(at.x(), at.y(), r);
    knockout(p, disc, 1.3);
    solid(p, disc, c);
    symbol(p, at, r);
}

void plusSymbol(QPainter& p, QPointF c, double r) {
    const double a = r * 0.5;
    line(p, c - QPointF(a, 0), c + QPointF(a, 0), pal::white);
    line(p, c - QPointF(0, a), c + QPointF(0, a), pal::white);
}

void playSymbol(QPainter& p, QPointF c, double r) {
    const double a = r * 0.46;
    triangle(p, c + QPointF(-a * 0.75, -a), c + QPointF(-a * 0.75, a), c + QPointF(a * 1.05, 0), pal::white);
}

// ---------------------------------------------------------------------------------------------
// Glyphs, on a 24 x 24 grid

using Glyph = std::function<void(QPainter&)>;

void glyphPlug(QPainter& p) {
    // Plug and socket on a diagonal, just about to meet.
    p.save();
    p.translate(12, 12);
    p.rotate(-45);
    p.translate(-12, -12);
    line(p, {-1, 12}, {3, 12}, pal::blue);
    shape(p, rrect(3, 7.8, 6.5, 8.4, 1.8), pal::blue, pal::blue);
    line(p, {9.5, 9.9}, {13.4, 9.9}, pal::blue);
    line(p, {9.5, 14.1}, {13.4, 14.1}, pal::blue);
    shape(p, rrect(15.2, 6.8, 6, 10.4, 1.6), pal::teal, pal::tealTint);
    line(p, {21.2, 12}, {25, 12}, pal::teal);
    p.restore();
}

void glyphSliders(QPainter& p) {
    const double ys[3] = {5.5, 12, 18.5};
    const double xs[3] = {8, 15.5, 11};
    for (int i = 0; i < 3; ++i) {
        line(p, {3, ys[i]}, {21, ys[i]}, pal::greyLight);
        line(p, {3, ys[i]}, {xs[i], ys[i]}, i == 1 ? pal::teal : pal::blue);
    }
    for (int i = 0; i < 3; ++i) {
        if (i == 1)
            shape(p, circle(xs[i], ys[i], 2.6), pal::teal, pal::teal);
        else
            shape(p, circle(xs[i], ys[i], 2.6), pal::blue, pal::white);
    }
}

// Motor seen from the side: encoder cap, finned body, flange and shaft.
void glyphMotor(QPainter& p) {
    shape(p, rrect(1.8, 9, 2.4, 6, 0.8), pal::teal, pal::tealTint);
    shape(p, rrect(4.2, 6, 11, 12, 1.6), pal::blue, pal::blueTint);
    line(p, {7.8, 9}, {7.8, 15}, pal::blue, 1.2);
    line(p, {11.2, 9}, {11.2, 15}, pal::blue, 1.2);
    shape(p, rrect(15.2, 5, 2.6, 14, 0.8), pal::blue, pal::blue);
    line(p, {17.8, 12}, {22, 12}, pal::grey, 2.2);
}

void glyphRunTest(QPainter& p) {
    p.save();
    p.translate(0, -3);
    glyphMotor(p);
    p.restore();
    badge(p, pal::teal, playSymbol, {16.5, 17.5}, 5.8);
}

// Measurement screen with a trace, on a small stand.
void glyphScope(QPainter& p) {
    shape(p, rrect(2.2, 3.2, 19.6, 14.3, 2), pal::blue, pal::navy);
    p.setPen(QPen(QColor(255, 255, 255, 60), 0.8));
    p.drawLine(QPointF(4, 10.35), QPointF(20, 10.35));
    p.drawLine(QPointF(12, 5), QPointF(12, 15.7));
    QPainterPath wave;
    wave.moveTo(4.5, 10.35);
    wave.cubicTo(6.5, 3.5, 8.5, 3.5, 10, 10.35);
    wave.cubicTo(11.5, 17, 13.5, 17, 15, 10.35);
    wave.cubicTo(16, 6.5, 17.8, 6, 19.5, 8.2);
    stroke(p, wave, pal::tealGlow, 1.5);
    line(p, {12, 17.5}, {12, 20.5}, pal::blue);
    line(p, {7.5, 20.8}, {16.5, 20.8}, pal::blue);
}

void glyphScopeSetting(QPainter& p) {
    glyphScope(p);
    const QPainterPath g = gearPath(17.6, 17.2, 5.6, 4.0, 8, 1.7, 0);
    knockout(p, g, 1.3);
    solid(p, g, pal::teal);
}

void glyphBell(QPainter& p) {
    QPainterPath bell;
    bell.moveTo(12, 4.2);
    bell.cubicTo(8.2, 4.2, 6.3, 7.2, 6.3, 10.8);
    bell.lineTo(6.3, 14.2);
    bell.lineTo(4, 17.5);
    bell.lineTo(20, 17.5);
    bell.lineTo(17.7, 14.2);
    bell.lineTo(17.7, 10.8);
    bell.cubicTo(17.7, 7.2, 15.8, 4.2, 12, 4.2);
    bell.closeSubpath();
    shape(p, bell, pal::orange, pal::orangeTint);
    line(p, {12, 2.2}, {12, 4.2}, pal::orange);
    QPainterPath clapper;
    clapper.moveTo(9.4, 19.2);
    clapper.arcTo(QRectF(9.4, 16.6, 5.2, 5.2), 180, 180);
    clapper.closeSubpath();
    solid(p, clapper, pal::orange);
}

// Closed book whose cover shows a small index tree.
void glyphBook(QPainter& p) {
    shape(p, rrect(4, 2.5, 16, 19, 1.8), pal::blue, pal::blueTint);
    solid(p, rrect(4, 2.5, 3.6, 19, 1.6), pal::blue);
    line(p, {11.2, 8.5}, {11.2, 16}, pal::blue, 1.4);
    line(p, {11.2, 12}, {14.2, 12}, pal::blue, 1.4);
    line(p, {11.2, 16}, {14.2, 16}, pal::blue, 1.4);
    solid(p, rrect(9.6, 5.2, 3.2, 3.2, 0.6), pal::blue);
    solid(p, rrect(14.2, 10.4, 3.2, 3.2, 0.6), pal::teal);
    solid(p, rrect(14.2, 14.4, 3.2, 3.2, 0.6), pal::teal);
}

QPainterPath folderBack() {
    return poly({{2.5, 19.5}, {2.5, 4.5}, {9, 4.5}, {11, 6.8}, {20.5, 6.8}, {20.5, 19.5}}, true);
}

void glyphFolder(QPainter& p) {
    shape(p, folderBack(), pal::blue, pal::blueTint);
    shape(p, rrect(2.5, 9.5, 19, 10, 1.2), pal::blue, pal::blueTint);
}

void glyphOpenFolder(QPainter& p) {
    shape(p, folderBack(), pal::blue, pal::blueTint);
    doc(p, 6.5, 2.8, 10, 12, pal::grey, pal::white);
    line(p, {8.8, 7.5}, {13.5, 7.5}, pal::teal, 1.3);
    shape(p, poly({{5.8, 10.5}, {22.8, 10.5}, {19.5, 19.5}, {2.5, 19.5}}, true), pal::blue, pal::blueTint);
}

void glyphFloppy(QPainter& p) {
    shape(p, poly({{3.5, 3.5}, {17, 3.5}, {20.5, 7}, {20.5, 20.5}, {3.5, 20.5}}, true), pal::blue,
          pal::blueTint);
    shape(p, rrect(7.5, 3.5, 8, 5.5, 0.6), pal::blue, pal::white);
    solid(p, rrect(12.2, 4.9, 1.8, 2.7, 0.3), pal::blue);
    shape(p, rrect(6.5, 12.5, 11, 8, 0.8), pal::blue, pal::white);
    line(p, {9, 16.5}, {15, 16.5}, pal::teal, 1.4);
}

void glyphSaveAs(QPainter& p) {
    p.save();
    p.translate(-1, -1);
    glyphFloppy(p);
    p.restore();
    // Pencil across the lower-right corner.
    p.save();
    p.translate(17.4, 15.6);
    p.rotate(-45);
    QPainterPath body = rrect(-4.2, -1.9, 9.4, 3.8, 0.8);
    QPainterPath tip = poly({{-4.2, -1.9}, {-7.8, 0}, {-4.2, 1.9}}, true);
    knockout(p, body.united(tip), 1.3);
    shape(p, body, pal::teal, pal::teal);
    shape(p, tip, pal::teal, pal::white);
    solid(p, circle(-7.1, 0, 0.7), pal::teal);
    p.restore();
}

// A drive unit (box with a status light), seen from the front.
void driveBox(QPainter& p) {
    shape(p, rrect(3.5, 14.5, 17, 6.5, 1.6), pal::blue, pal::blueTint);
    solid(p, circle(7, 17.75, 1.2), pal::teal);
    line(p, {10.5, 17.75}, {17, 17.75}, pal::blue, 1.2);
}

void glyphUpload(QPainter& p) {
    driveBox(p);
    arrow(p, {12, 12}, {12, 2.2}, pal::teal, 3.6);
}

void glyphDownload(QPainter& p) {
    driveBox(p);
    arrow(p, {12, 2.2}, {12, 12.2}, pal::teal, 3.6);
}

void glyphReset(QPainter& p) {
    arcArrow(p, {12, 12}, 7.6, 100, -300, pal::blue, 3.4);
    solid(p, circle(12, 12, 2.2), pal::teal);
}

void glyphSoftReset(QPainter& p) {
    arcArrow(p, {12, 12}, 7.6, 100, -300, pal::blue, 3.4);
    shape(p, rrect(8.8, 8.8, 6.4, 6.4, 1), pal::teal, pal::tealTint);
}

void glyphCompare(QPainter& p) {
    doc(p, 2, 3, 8.6, 18, pal::blue, pal::blueTint);
    doc(p, 13.4, 3, 8.6, 18, pal::teal, pal::tealTint);
    const double ys[3] = {10, 13.5, 17};
    for (double y : ys) {
        line(p, {4.3, y}, {8.3, y}, pal::blue, 1.3);
        line(p, {15.7, y}, {19.7, y}, y == 13.5 ? pal::orange : pal::teal, 1.3);
    }
}

void glyphHelp(QPainter& p) {
    solid(p, circle(12, 12, 9.5), pal::blue);
    QPainterPath q;
    q.moveTo(8.9, 9.3);
    q.cubicTo(8.9, 7, 10.4, 5.9, 12.1, 5.9);
    q.cubicTo(13.9, 5.9, 15.2, 7.1, 15.2, 8.8);
    q.cubicTo(15.2, 10.5, 13.9, 11.2, 13, 11.9);
    q.cubicTo(12.2, 12.5, 12, 13.1, 12, 14.2);
    stroke(p, q, pal::white, 2.1);
    solid(p, circle(12, 17.4, 1.3), pal::white);
}

void glyphInfo(QPainter& p) {
    solid(p, circle(12, 12, 9.5), pal::blue);
    solid(p, circle(12, 7.2, 1.4), pal::white);
    line(p, {12, 10.8}, {12, 17}, pal::white, 2.2);
}

void pathLine(QPainter& p) {
    const QPointF pts[4] = {{4, 19}, {8, 8.5}, {13.5, 14}, {19.5, 4.5}};
    stroke(p, poly({pts[0], pts[1], pts[2], pts[3]}, false), pal::blue);
    for (int i = 0; i < 4; ++i) {
        if (i == 3)
            solid(p, circle(pts[i].x(), pts[i].y(), 2.5), pal::teal);
        else
            shape(p, circle(pts[i].x(), pts[i].y(), 2.1), pal::blue, pal::white);
    }
}

void glyphPath(QPainter& p) {
    pathLine(p);
}

void glyphNewPath(QPainter& p) {
    pathLine(p);
    badge(p, pal::teal, plusSymbol, {17.5, 17.5}, 5.4);
}

void glyphList(QPainter& p) {
    doc(p, 4, 2.5, 16, 19, pal::blue, pal::white);
    const double ys[3] = {9.5, 13.5, 17.5};
    for (double y : ys) {
        solid(p, rrect(6.6, y - 1.1, 2.2, 2.2, 0.4), pal::teal);
        line(p, {10.8, y}, {17, y}, pal::blue, 1.4);
    }
}

void glyphParamDoc(QPainter& p) {
    doc(p, 4, 2.5, 16, 19, pal::blue, pal::white);
    const double ys[3] = {9.5, 13.5, 17.5};
    const double xs[3] = {13.5, 9.5, 15};
    for (int i = 0; i < 3; ++i) {
        line(p, {7, ys[i]}, {17, ys[i]}, pal::greyLight, 1.3);
        solid(p, circle(xs[i], ys[i], 1.6), pal::teal);
    }
}

void glyphWand(QPainter& p) {
    p.save();
    p.translate(9.5, 14.5);
    p.rotate(-45);
    shape(p, rrect(-8, -1.6, 14.5, 3.2, 1), pal::blue, pal::blue);
    solid(p, rrect(2.8, -1.6, 3.7, 3.2, 0.6), pal::white);
    p.restore();
    auto star = [&](double cx, double cy, double r) {
        const double k = r * 0.28;
        QPainterPath s = poly({{cx, cy - r},
                               {cx + k, cy - k},
                               {cx + r, cy},
                               {cx + k, cy + k},
                               {cx, cy + r},
                               {cx - k, cy + k},
                               {cx - r, cy},
                               {cx - k, cy - k}},
                              true);
        solid(p, s, pal::teal);
    };
    star(17.5, 6.2, 4.2);
    star(20.5, 13.5, 2.3);
    star(11, 3.6, 2.1);
}

void glyphGears(QPainter& p) {
    shape(p, gearPath(9, 9, 6.8, 4.9, 8, 1.9, 0), pal::blue, pal::blueTint);
    solid(p, gearPath(17.4, 17.4, 5.2, 3.7, 7, 1.5, 12), pal::teal);
}

void glyphStepResponse(QPainter& p) {
    stroke(p, poly({{3, 3}, {3, 21}, {21, 21}}, false), pal::grey);
    p.setPen(QPen(ink(pal::greyLight), 1.2, Qt::DashLine, Qt::FlatCap));
    p.drawLine(QPointF(5, 9.5), QPointF(21, 9.5));
    QPainterPath r;
    r.moveTo(4.5, 18.5);
    r.cubicTo(7.5, 18.5, 7.5, 4.5, 10.5, 5);
    r.cubicTo(13, 5.4, 12.8, 11.6, 15, 11.2);
    r.cubicTo(16.6, 10.9, 17.2, 9.5, 20.5, 9.5);
    stroke(p, r, pal::teal);
}

void glyphShield(QPainter& p) {
    QPainterPath s;
    s.moveTo(12, 2.5);
    s.lineTo(19.5, 5.3);
    s.lineTo(19.5, 11);
    s.cubicTo(19.5, 15.8, 16.2, 19.4, 12, 21.5);
    s.cubicTo(7.8, 19.4, 4.5, 15.8, 4.5, 11);
    s.lineTo(4.5, 5.3);
    s.closeSubpath();
    shape(p, s, pal::blue, pal::blueTint);
    stroke(p, poly({{8.4, 11.6}, {11, 14.3}, {15.8, 9}}, false), pal::teal, 2.1);
}

void glyphIO(QPainter& p) {
    shape(p, rrect(8.5, 3.5, 7, 17, 1.6), pal::blue, pal::blueTint);
    solid(p, circle(12, 8, 1.1), pal::blue);
    solid(p, circle(12, 16, 1.1), pal::blue);
    arrow(p, {1.5, 8}, {8.8, 8}, pal::teal, 2.8);
    arrow(p, {15.4, 16}, {22.7, 16}, pal::blue, 2.8);
}

void glyphPlay(QPainter& p) {
    solid(p, circle(12, 12, 9.5), pal::teal);
    playSymbol(p, {12, 12}, 9.5);
}

void glyphUnavailable(QPainter& p) {
    stroke(p, circle(12, 12, 8), pal::greyLight);
    line(p, {6.4, 17.6}, {17.6, 6.4}, pal::greyLight);
}

void glyphExit(QPainter& p) {
    shape(p, poly({{14.5, 8}, {14.5, 3}, {4, 3}, {4, 21}, {14.5, 21}, {14.5, 16}}, false), pal::blue,
          Qt::transparent);
    solid(p, poly({{4, 3}, {10.5, 5.5}, {10.5, 22.2}, {4, 21}}, true), pal::blue);
    arrow(p, {11, 12}, {22, 12}, pal::red, 3.4);
}

void glyphUsb(QPainter& p) {
    line(p, {12, 6}, {12, 18.5}, pal::blue);
    triangle(p, {12, 1.8}, {9.4, 6}, {14.6, 6}, pal::blue);
    stroke(p, poly({{12, 15.5}, {6.8, 12.2}, {6.8, 9.4}}, false), pal::blue);
    solid(p, circle(6.8, 8.2, 1.9), pal::blue);
    stroke(p, poly({{12, 13}, {17.2, 10}, {17.2, 8.6}}, false), pal::blue);
    solid(p, rrect(15.4, 5.4, 3.6, 3.6, 0.4), pal::blue);
    solid(p, circle(12, 19.6, 2.4), pal::blue);
}

void glyphChip(QPainter& p) {
    const double ys[3] = {7.5, 12, 16.5};
    for (double y : ys) {
        line(p, {2.5, y}, {6, y}, pal::grey);
        line(p, {18, y}, {21.5, y}, pal::grey);
    }
    shape(p, rrect(6, 3.5, 12, 17, 1.6), pal::blue, pal::blueTint);
    line(p, {9, 8.5}, {15, 8.5}, pal::teal, 1.5);
    line(p, {9, 12}, {15, 12}, pal::blue, 1.5);
    line(p, {9, 15.5}, {13, 15.5}, pal::blue, 1.5);
}

// The drive's parameter memory (a chip) with an arrow coming down into it: save to EEPROM.
void glyphSaveToMemory(QPainter& p) {
    const double ys[3] = {13, 16.5, 20};
    for (double y : ys) {
        line(p, {3, y}, {6, y}, pal::grey, 1.3);
        line(p, {18, y}, {21, y}, pal::grey, 1.3);
    }
    shape(p, rrect(6, 10.5, 12, 12, 1.6), pal::blue, pal::blueTint);
    solid(p, circle(8.6, 13.1, 0.8), pal::blue);
    line(p, {9.5, 17}, {14.5, 17}, pal::blue, 1.3);
    line(p, {9.5, 19.8}, {13, 19.8}, pal::blue, 1.3);
    arrow(p, {12, 1.5}, {12, 9.2}, pal::teal, 3.4);
}

void glyphCheck(QPainter& p) {
    stroke(p, poly({{4.5, 12.5}, {9.8, 17.6}, {19.8, 6.5}}, false), pal::blue, 2.6);
}

// Language tile with one or two letters.
Glyph glyphLanguage(const QString& text, const QFont& font, double px) {
    return [text, font, px](QPainter& p) {
        solid(p, rrect(2, 2, 20, 20, 3.5), pal::blue);
        QFont f = font;
        f.setPixelSize(static_cast<int>(px));
        f.setBold(true);
        p.setFont(f);
        p.setPen(ink(pal::white));
        p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, text);
    };
}

// Front view of a servo motor: square flange with bolt holes, round face and a turning arrow.
void glyphEmblem(QPainter& p) {
    QPainterPath flange = rrect(2, 2, 20, 20, 4.5);
    solid(p, flange, pal::blue);
    const double b[2] = {5.4, 18.6};
    for (double x : b)
        for (double y : b)
            solid(p, circle(x, y, 1.05), pal::white);
    solid(p, circle(12, 12, 7.2), pal::white);
    arcArrow(p, {12, 12}, 4.6, 200, -250, pal::teal, 2.4);
    solid(p, circle(12, 12, 1.5), pal::blue);
}

void glyphRunMotor(QPainter& p) {
    glyphMotor(p);
    // Turning arrow around the shaft, seen edge-on: the near half of the ring, ending in a head
    // that points round behind the shaft.
    const QPointF c(20, 12);
    const double rx = 2.2, ry = 6.2;
    const QRectF ring(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    const double endDeg = 68;
    QPainterPath front;
    front.arcMoveTo(ring, -80);
    front.arcTo(ring, -80, endDeg + 80);
    stroke(p, front, pal::teal);
    const double a = endDeg * kPi / 180;
    const QPointF e(c.x() + rx * std::cos(a), c.y() - ry * std::sin(a));
    QPointF t(-rx * std::sin(a), -ry * std::cos(a));
    t /= std::hypot(t.x(), t.y());
    const QPointF n(-t.y(), t.x());
    const double head = 2.6;
    triangle(p, e + t * (head * 1.3), e + n * head, e - n * head, pal::teal);
}

// ---------------------------------------------------------------------------------------------
// Rendering

QImage blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage renderGlyph(const Glyph& g, int size) {
    QImage img = blank(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 24.0, size / 24.0);
    g_tone = 0;
    g(p);
    return img;
}

// A servo drive seen from the front: housing, display, keys, terminal blocks and a name plate.
QImage renderDrive(const QString& name, const QColor& accent, int w, int h) {
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double m = 4;
    QPainterPath body = rrect(m, m, w - 2 * m, h - 2 * m, 6);
    shape(p, body, pal::blue, QColor(0x3A, 0x40, 0x48));
    // Heat sink fins along the top.
    for (double x = m + 8; x < w - m - 6; x += 6)
        line(p, {x, m + 3}, {x, m + 10}, QColor(0x5A, 0x62, 0x6C), 1.6);
    // Display with a reading, and four keys.
    const double dw = w - 2 * m - 16, dy = m + 16;
    solid(p, rrect(m + 8, dy, dw, 18, 3), QColor(0x10, 0x22, 0x18));
    QFont f;
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x4C, 0xF0, 0x8A));
    p.drawText(QRectF(m + 8, dy, dw, 18), Qt::AlignCenter, "r 0.0");
    for (int k = 0; k < 4; ++k)
        solid(p, circle(m + 14 + k * (dw - 12) / 3.0, dy + 28, 3.2), QColor(0xC8, 0xCE, 0xD6));
    // Terminal blocks.
    for (double y = dy + 40; y < h - m - 34; y += 14) {
        solid(p, rrect(m + 8, y, dw, 10, 2), QColor(0x26, 0x8C, 0x5C));
        for (double x = m + 12; x < m + 8 + dw - 4; x += 7)
            solid(p, circle(x, y + 5, 1.6), QColor(0x18, 0x30, 0x22));
    }
    // Name plate.
    solid(p, rrect(m + 6, h - m - 26, w - 2 * m - 12, 20, 3), accent);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(m + 6, h - m - 26, w - 2 * m - 12, 20), Qt::AlignCenter, name);
    return img;
}

// The drive's digital I/O terminal: switches on the left feed the input pins SI1-SI4, the output
// pins SO1-SO4 drive a lamp and relay coils on the right. The pin labels are those of the lists, so
// one picture serves both languages.
QImage renderIOPic() {
    constexpr int kW = 380, kH = 124;
    QImage img = blank(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    g_tone = 0;

    // Terminal block: housing, green plug with one screw and one contact per pin.
    const double bx = 140, bw = 100, by = 6, bh = kH - 12;
    shape(p, rrect(bx, by, bw, bh, 6), pal::blue, QColor(0x3A, 0x40, 0x48));
    solid(p, rrect(bx + 8, by + 8, bw - 16, bh - 16, 3), QColor(0x26, 0x8C, 0x5C));
    QFont f;
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);

    constexpr int kPins = 4;
    const double pitch = (bh - 28) / (kPins - 1);
    for (int i = 0; i < kPins; ++i) {
        const double y = by + 14 + i * pitch;
        // Contacts at both edges of the plug, with the pin labels between them.
        for (double x : {bx + 14, bx + bw - 14}) {
            solid(p, circle(x, y, 3.4), QColor(0x18, 0x30, 0x22));
            line(p, {x - 2, y - 2}, {x + 2, y + 2}, QColor(0xC8, 0xCE, 0xD6), 1.2);
        }
        p.setPen(pal::white);
        p.drawText(QRectF(bx + 18, y - 7, bw / 2 - 18, 14), Qt::AlignCenter,
                   QStringLiteral("SI%1").arg(i + 1));
        p.drawText(QRectF(bx + bw / 2, y - 7, bw / 2 - 18, 14), Qt::AlignCenter,
                   QStringLiteral("SO%1").arg(i + 1));

        // Input: a normally open switch from the common rail, its signal arriving at the pin.
        line(p, {14, y}, {40, y}, pal::teal);
        solid(p, circle(40, y, 2.2), pal::teal);
        line(p, {40, y}, {60, y - 9}, pal::teal);
        solid(p, circle(64, y, 2.2), pal::teal);
        arrow(p, {64, y}, {bx - 2, y}, pal::teal, 4.0);

        // Output: the pin drives a load wired back to the rail.
        const double lx = bx + bw + 76;
        arrow(p, {bx + bw + 2, y}, {lx - 12, y}, pal::blue, 4.0);
        if (i == 0) {
            shape(p, circle(lx, y, 8), pal::orange, pal::orangeTint);
            const double k = 8 / std::numbers::sqrt2;
            line(p, {lx - k, y - k}, {lx + k, y + k}, pal::orange, 1.4);
            line(p, {lx - k, y + k}, {lx + k, y - k}, pal::orange, 1.4);
        } else {
            shape(p, rrect(lx - 8, y - 6.5, 16, 13, 1.5), pal::blue, pal::blueTint);
            line(p, {lx - 8, y + 6.5}, {lx + 8, y - 6.5}, pal::blue, 1.2);
        }
        line(p, {lx + 8, y}, {kW - 14, y}, pal::blue);
    }
    // Common rails on both sides.
    const double top = by + 14, bottom = by + 14 + (kPins - 1) * pitch;
    line(p, {14, top - 6}, {14, bottom + 6}, pal::teal, 2.4);
    line(p, {kW - 14, top - 6}, {kW - 14, bottom + 6}, pal::blue, 2.4);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Command input pages: the three pulse input forms, the analog speed command and the torque
// command. Signal names and units only, so one picture serves both languages.

// A logic trace from x0 to x1 at baseline y: `edges` are the x positions where it toggles,
// starting low (or high).
void trace(QPainter& p, double x0, double x1, double y, double high, const std::vector<double>& edges,
           const QColor& c, bool startHigh = false) {
    QPainterPath path;
    bool up = startHigh;
    path.moveTo(x0, up ? y - high : y);
    for (double e : edges) {
        path.lineTo(e, up ? y - high : y);
        up = !up;
        path.lineTo(e, up ? y - high : y);
    }
    path.lineTo(x1, up ? y - high : y);
    stroke(p, path, c, 1.6);
}

void traceLabel(QPainter& p, double x, double y, const QString& text, const QColor& c) {
    p.setPen(ink(c));
    p.drawText(QRectF(x, y - 16, 40, 16), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// Pulses of width w starting at each x in `starts`.
std::vector<double> pulses(const std::vector<double>& starts, double w) {
    std::vector<double> edges;
    for (double s : starts) {
        edges.push_back(s);
        edges.push_back(s + w);
    }
    return edges;
}

// Pulse and direction, CW and CCW pulses, A and B phase: each panel shows its two signals for a
// forward run followed by a reverse run (the dashed line).
QImage renderCmdInputMode() {
    constexpr int kW = 432, kH = 132, kPanel = 144;
    QImage img = blank(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    g_tone = 0;
    QFont f;
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);

    for (int k = 0; k < 3; ++k) {
        const double x0 = k * kPanel + 4, x1 = x0 + kPanel - 12, sx = x0 + 44, mid = (sx + x1) / 2;
        shape(p, rrect(x0, 4, kPanel - 8, kH - 8, 6), pal::greyLight, QColor(0xF6, 0xF8, 0xFA));
        // Number of the form, as the buttons below list them.
        solid(p, circle(x0 + 14, 18, 9), pal::blue);
        p.setPen(pal::white);
        p.drawText(QRectF(x0 + 5, 9, 18, 18), Qt::AlignCenter, QString::number(k + 1));
        // Forward | reverse.
        p.setPen(QPen(ink(pal::grey), 1, Qt::DashLine));
        p.drawLine(QPointF(mid, 30), QPointF(mid, kH - 10));
        const double ya = 68, yb = 112, h = 22, w = 6, period = 13;
        const std::vector<double> fwd = {sx + 3, sx + 3 + period, sx + 3 + 2 * period},
                                  rev = {mid + 3, mid + 3 + period, mid + 3 + 2 * period};
        QString a, b;
        std::vector<double> ea, eb;
        if (k == 0) {
            a = "PULS", b = "SIGN";
            std::vector<double> all = fwd;
            all.insert(all.end(), rev.begin(), rev.end());
            ea = pulses(all, w);
            eb = {mid};
        } else if (k == 1) {
            a = "CW", b = "CCW";
            ea = pulses(fwd, w);
            eb = pulses(rev, w);
        } else {
            a = "A", b = "B";
            // Quadrature: B lags A forward and leads it in reverse.
            for (double s : fwd) {
                ea.insert(ea.end(), {s, s + period / 2});
                eb.insert(eb.end(), {s + period / 4, s + 3 * period / 4});
            }
            for (double s : rev) {
                eb.insert(eb.end(), {s, s + period / 2});
                ea.insert(ea.end(), {s + period / 4, s + 3 * period / 4});
            }
            std::sort(ea.begin(), ea.end());
            std::sort(eb.begin(), eb.end());
        }
        traceLabel(p, x0 + 6, ya, a, pal::teal);
        traceLabel(p, x0 + 6, yb, b, pal::orange);
        trace(p, sx, x1, ya, h, ea, pal::teal);
        trace(p, sx, x1, yb, h, eb, pal::orange);
        // Direction arrows over the two halves.
        arrow(p, {sx + 6, 36}, {mid - 8, 36}, pal::blue, 3.5);
        arrow(p, {x1 - 4, 36}, {mid + 10, 36}, pal::blue, 3.5);
    }
    return img;
}

// Axes of a small plot with the origin at (ox, oy); arrows to the right and up.
void axes(QPainter& p, double left, double right, double top, double bottom, double ox, double oy,
          const QString& xName, const QString& yName) {
    arrow(p, {left, oy}, {right, oy}, pal::grey, 3.5);
    arrow(p, {ox, bottom}, {ox, top}, pal::grey, 3.5);
    p.setPen(ink(pal::navy));
    p.drawText(QRectF(right - 40, oy + 2, 40, 14), Qt::AlignRight | Qt::AlignTop, xName);
    p.drawText(QRectF(ox + 5, top - 2, 80, 14), Qt::AlignLeft | Qt::AlignTop, yName);
}

// The speed command from the analog input: speed rises with the voltage by the input gain; around
// 0 V the zero-speed clamp holds it at 0.
QImage renderCmdSpeed() {
    constexpr int kW = 124, kH = 132;
    QImage img = blank(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    g_tone = 0;
    QFont f;
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    shape(p, rrect(2, 2, kW - 4, kH - 4, 6), pal::greyLight, QColor(0xF6, 0xF8, 0xFA));
    const double ox = kW / 2.0, oy = kH / 2.0 + 4;
    // The clamp band.
    solid(p, rrect(ox - 14, 20, 28, kH - 38, 2), pal::orangeTint);
    axes(p, 12, kW - 10, 10, kH - 12, ox, oy, "V", "rpm");
    // The command: clamped near 0, then proportional to the voltage.
    stroke(p,
           poly({{14, oy + 44},
                 {ox - 14, oy + 13},
                 {ox - 14, oy},
                 {ox + 14, oy},
                 {ox + 14, oy - 13},
                 {kW - 14, oy - 44}},
                false),
           pal::blue, 2.2);
    p.setPen(ink(pal::grey));
    p.drawText(QRectF(8, oy + 2, 40, 14), Qt::AlignLeft | Qt::AlignTop, "-10V");
    p.drawText(QRectF(kW - 56, oy - 16, 46, 14), Qt::AlignRight | Qt::AlignBottom, "+10V");
    p.drawText(QRectF(ox - 16, oy + 2, 14, 14), Qt::AlignRight | Qt::AlignTop, "0");
    return img;
}

// The torque command: from the analog input (torque in proportion to the voltage) or from a
// parameter (a fixed torque in percent), and the speed limit that holds in torque control.
QImage renderCmdTorque() {
    constexpr int kW = 432, kH = 150;
    QImage img = blank(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    g_tone = 0;
    QFont f;
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);

    // Left: torque over the input voltage.
    shape(p, rrect(2, 2, 208, kH - 4, 6), pal::greyLight, QColor(0xF6, 0xF8, 0xFA));
    const double ox = 104, oy = kH / 2.0 + 4;
    axes(p, 14, 202, 10, kH - 10, ox, oy, "V", "%");
    stroke(p, poly({{22, oy + 48}, {186, oy - 48}}, false), pal::teal, 2.2);
    line(p, {ox + 60, oy}, {ox + 60, oy - 35}, pal::grey, 1.0);
    p.setPen(ink(pal::teal));
    p.drawText(QRectF(ox + 20, oy + 6, 90, 14), Qt::AlignLeft | Qt::AlignTop, "0.1V/100%");

    // Right: the torque held over time, and the motor speed rising to the limit.
    shape(p, rrect(222, 2, 208, kH - 4, 6), pal::greyLight, QColor(0xF6, 0xF8, 0xFA));
    const double tx = 236, ty = kH - 18;
    axes(p, tx, 424, 12, ty, tx, ty, "t", "");
    const double limit = 42;
    p.setPen(QPen(ink(pal::red), 1.4, Qt::DashLine));
    p.drawLine(QPointF(tx, limit), QPointF(418, limit));
    p.setPen(ink(pal::red));
    p.drawText(QRectF(tx + 6, limit - 15, 120, 14), Qt::AlignLeft | Qt::AlignBottom, "r/min");
    line(p, {tx, ty - 30}, {418, ty - 30}, pal::orange, 2.0);
    p.setPen(ink(pal::orange));
    p.drawText(QRectF(366, ty - 46, 50, 14), Qt::AlignRight | Qt::AlignBottom, "%");
    QPainterPath speed;
    speed.moveTo(tx, ty);
    speed.cubicTo(tx + 60, ty - 40, tx + 90, limit + 4, tx + 130, limit);
    speed.lineTo(418, limit);
    stroke(p, speed, pal::blue, 2.2);
    return img;
}

// A servo motor standing on its shaft end, seen from the side: shaft and key, mounting flange with
// its bolt holes, the finned body with power and encoder connectors, and the encoder cover at the
// back. No text, so one picture serves both languages.
QImage renderMotorPic() {
    constexpr int kW = 180, kH = 330;
    QImage img = blank(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    g_tone = 0;
    const double cx = kW / 2.0 - 10;
    const QColor steel{0xC8, 0xCE, 0xD6}, body{0x3A, 0x40, 0x48}, fin{0x5A, 0x62, 0x6C};

    // Shaft with its key.
    shape(p, rrect(cx - 9, 8, 18, 52, 3), pal::grey, steel);
    solid(p, rrect(cx - 3, 16, 6, 26, 1.5), pal::grey);
    // Pilot and flange with two bolt holes.
    shape(p, rrect(cx - 30, 56, 60, 10, 2), pal::grey, steel);
    shape(p, rrect(cx - 62, 64, 124, 24, 3), pal::blue, body);
    for (double x : {cx - 48, cx + 48})
        solid(p, circle(x, 76, 5), QColor(0x20, 0x24, 0x2A));
    // Body with cooling fins.
    const double bx = cx - 54, bw = 108, by = 88, bh = 150;
    shape(p, rrect(bx, by, bw, bh, 4), pal::blue, body);
    for (double y = by + 12; y < by + bh - 8; y += 10)
        line(p, {bx + 6, y}, {bx + bw - 6, y}, fin, 2.2);
    // Name plate.
    solid(p, rrect(bx + 22, by + 52, bw - 44, 40, 3), pal::blueTint);
    line(p, {bx + 30, by + 64}, {bx + bw - 30, by + 64}, pal::blue, 2.0);
    line(p, {bx + 30, by + 74}, {bx + bw - 42, by + 74}, pal::greyLight, 2.0);
    line(p, {bx + 30, by + 82}, {bx + bw - 36, by + 82}, pal::greyLight, 2.0);
    // Encoder cover.
    shape(p, rrect(cx - 44, by + bh - 2, 88, 58, 8), pal::blue, QColor(0x2C, 0x31, 0x38));
    solid(p, circle(cx, by + bh + 27, 12), pal::teal);
    solid(p, circle(cx, by + bh + 27, 5), pal::tealGlow);
    // Power (orange) and encoder (teal) connectors with their cables.
    const double kx = bx + bw;
    shape(p, rrect(kx - 2, by + 18, 22, 24, 3), pal::orange, pal::orangeTint);
    stroke(p, poly({{kx + 20, by + 30}, {kx + 38, by + 30}, {kx + 38, by + 110}}, false), pal::orange, 4);
    shape(p, rrect(kx - 2, by + bh + 10, 22, 20, 3), pal::teal, pal::tealTint);
    stroke(p, poly({{kx + 20, by + bh + 20}, {kx + 30, by + bh + 20}, {kx + 30, kH - 10}}, false), pal::teal,
           4);
    return img;
}

// The brake page's timing: servo on, the brake output and the motor speed over time. The brake
// output opens the brake with the servo on; the motor may turn once the opening delay (Pr4.38) has
// passed. On stopping, the brake closes when the speed falls below the release speed (Pr4.39) and
// the servo goes off after the closing delay (Pr4.37).
QImage renderBrakePic() {
    constexpr int kW = 440, kH = 144;
    QImage img = blank(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    g_tone = 0;
    QFont f;
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);

    const double x0 = 62, x1 = kW - 10;                           // time axis
    const double tOn = 92, tMove = 152, tBrake = 316, tOff = 376; // the four instants
    const double laneH = 22, lanes[3] = {12, 50, 110};            // top of each trace's lane
    const char* names[3] = {"SRV-ON", "BRK-OFF", "SPEED"};
    const QColor colours[3] = {pal::blue, pal::orange, pal::teal};
    for (int i = 0; i < 3; ++i) {
        p.setPen(ink(pal::navy));
        p.drawText(QRectF(4, lanes[i], x0 - 8, laneH), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromLatin1(names[i]));
        line(p, {x0, lanes[i] + laneH}, {x1, lanes[i] + laneH}, pal::greyLight, 1.0);
    }
    // Servo on and the brake output: high between their edges.
    auto pulse = [&](double top, double rise, double fall, const QColor& c) {
        stroke(p,
               poly({{x0, top + laneH},
                     {rise, top + laneH},
                     {rise, top},
                     {fall, top},
                     {fall, top + laneH},
                     {x1, top + laneH}},
                    false),
               c, 2.0);
    };
    pulse(lanes[0], tOn, tOff, colours[0]);
    pulse(lanes[1], tOn, tBrake, colours[1]);
    // Speed: up after the opening delay, down through the release speed to standstill.
    const double base = lanes[2] + laneH, top = lanes[2] + 2, release = base - 7;
    // The fall from 250 crosses the release speed as the brake closes.
    const double tStop = 250 + (tBrake - 250) * (base - top) / (release - top);
    stroke(p,
           poly({{x0, base}, {tMove, base}, {tMove + 40, top}, {250, top}, {tStop, base}, {x1, base}}, false),
           colours[2], 2.0);
    QPen dashed(ink(pal::grey), 1.0, Qt::DashLine);
    p.setPen(dashed);
    p.drawLine(QPointF(x0, release), QPointF(x1, release));
    for (double t : {tOn, tMove, tBrake, tOff})
        p.drawLine(QPointF(t, 6), QPointF(t, base));

    // The three settings: two delays as spans between their instants, the release speed level.
    f.setBold(false);
    f.setPixelSize(9);
    p.setFont(f);
    auto span = [&](double from, double to, double y, const char* label) {
        arrow(p, {(from + to) / 2, y}, {from + 1, y}, pal::red, 3.0);
        arrow(p, {(from + to) / 2, y}, {to - 1, y}, pal::red, 3.0);
        p.setPen(ink(pal::red));
        p.drawText(QRectF(from - 10, y - 13, to - from + 20, 11), Qt::AlignCenter,
                   QString::fromLatin1(label));
    };
    span(tOn, tMove, lanes[1] + laneH + 22, "Pr4.38");
    span(tBrake, tOff, lanes[1] + laneH + 22, "Pr4.37");
    p.setPen(ink(pal::red));
    p.drawText(QRectF(x1 - 44, release - 12, 44, 11), Qt::AlignRight, QStringLiteral("Pr4.39"));
    return img;
}

// ---------------------------------------------------------------------------------------------
// Loop diagrams of the current, position and speed loop pages: blocks named by symbols and by the
// parameters they hold, so one picture serves both languages.

struct LoopDiagram {
    QImage img;
    QPainter p;
    explicit LoopDiagram(int w, int h) : img(blank(w, h)), p(&img) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        g_tone = 0;
        shape(p, rrect(1, 1, w - 2, h - 2, 6), pal::greyLight, QColor(0xF6, 0xF8, 0xFA));
    }
    void font(int px, bool bold) {
        QFont f;
        f.setPixelSize(px);
        f.setBold(bold);
        p.setFont(f);
    }
    // A block: its symbol above, the parameters it holds below.
    void block(const QRectF& r, const QString& symbol, const QString& params, const QColor& accent) {
        shape(p, rrect(r.x(), r.y(), r.width(), r.height(), 4), accent,
              accent == pal::orange ? pal::orangeTint
              : accent == pal::teal ? pal::tealTint
                                    : pal::blueTint);
        font(11, true);
        p.setPen(ink(pal::navy));
        p.drawText(QRectF(r.x(), r.y() + 3, r.width(), r.height() / 2), Qt::AlignCenter, symbol);
        font(9, false);
        p.setPen(ink(pal::red));
        p.drawText(QRectF(r.x() - 4, r.y() + r.height() / 2, r.width() + 8, r.height() / 2 - 3),
                   Qt::AlignCenter, params);
    }
    // A summing point; `minusBelow` marks the feedback entering from below as subtracted.
    void sum(QPointF c, bool minusBelow) {
        shape(p, circle(c.x(), c.y(), 8), pal::grey, pal::white);
        line(p, c + QPointF(-5, 0), c + QPointF(5, 0), pal::grey, 1.2);
        line(p, c + QPointF(0, -5), c + QPointF(0, 5), pal::grey, 1.2);
        if (minusBelow) {
            font(11, true);
            p.setPen(ink(pal::red));
            p.drawText(QRectF(c.x() + 4, c.y() + 6, 12, 12), Qt::AlignCenter, QStringLiteral("-"));
        }
    }
    void signal(QPointF from, QPointF to) { arrow(p, from, to, pal::navy, 3.5); }
    void path(std::initializer_list<QPointF> pts) {
        std::vector<QPointF> v(pts);
        for (std::size_t i = 0; i + 2 < v.size(); ++i)
            line(p, v[i], v[i + 1], pal::navy, 1.5);
        if (v.size() >= 2)
            signal(v[v.size() - 2], v.back());
    }
    void label(const QPointF& at, const QString& text) {
        font(11, true);
        p.setPen(ink(pal::navy));
        p.drawText(QRectF(at.x() - 20, at.y() - 16, 40, 14), Qt::AlignCenter, text);
    }
    void motor(QPointF c) {
        shape(p, circle(c.x(), c.y(), 17), pal::navy, pal::blueTint);
        font(13, true);
        p.setPen(ink(pal::navy));
        p.drawText(QRectF(c.x() - 17, c.y() - 17, 34, 34), Qt::AlignCenter, QStringLiteral("M"));
    }
};

constexpr int kLoopW = 560, kLoopH = 168;

// Torque command, its addition, filter, notches and limit, the friction compensation, the current
// loop and the motor with its current fed back.
QImage renderCurrentLoop() {
    LoopDiagram d(kLoopW, kLoopH);
    const double y = 84, h = 44;
    d.label({24, y}, QStringLiteral("T*"));
    d.sum({56, y}, false);
    d.signal({10, y}, {48, y});
    d.block(QRectF(32, 14, 48, 34), QStringLiteral("+T"), QStringLiteral("Pr6.07"), pal::orange);
    d.signal({56, 48}, {56, y - 8});
    d.block(QRectF(86, y - h / 2, 76, h), QStringLiteral("LPF"), QStringLiteral("Pr1.04"), pal::blue);
    d.signal({64, y}, {86, y});
    d.block(QRectF(180, y - h / 2, 96, h), QStringLiteral("Notch"), QStringLiteral("Pr2.00-2.06"), pal::blue);
    d.signal({162, y}, {180, y});
    d.block(QRectF(294, y - h / 2, 62, h), QStringLiteral("Limit"), QStringLiteral("Pr0.13"), pal::orange);
    d.signal({276, y}, {294, y});
    d.sum({380, y}, false);
    d.signal({356, y}, {372, y});
    d.block(QRectF(346, 14, 68, 34), QStringLiteral("+/-"), QStringLiteral("Pr6.08 6.09"), pal::orange);
    d.signal({380, 48}, {380, y - 8});
    d.sum({410, y}, true);
    d.signal({388, y}, {402, y});
    d.block(QRectF(428, y - h / 2, 62, h), QStringLiteral("I"), QStringLiteral("PI"), pal::teal);
    d.signal({418, y}, {428, y});
    d.motor({524, y});
    d.signal({490, y}, {507, y});
    d.path({{524, y + 17}, {524, 146}, {410, 146}, {410, y + 8}});
    return d.img;
}

// Position command, its filters, the position loop gain with the speed feed-forward beside it,
// and the position fed back from the encoder.
QImage renderPositionLoop() {
    LoopDiagram d(kLoopW, kLoopH);
    const double y = 96, h = 44;
    d.label({22, y}, QStringLiteral("P*"));
    d.signal({8, y}, {40, y});
    d.block(QRectF(40, y - h / 2, 96, h), QStringLiteral("LPF / FIR"), QStringLiteral("Pr2.22 2.23"),
            pal::blue);
    d.sum({176, y}, true);
    d.signal({136, y}, {168, y});
    d.block(QRectF(204, y - h / 2, 90, h), QStringLiteral("Kp"), QStringLiteral("Pr1.00 1.05"), pal::teal);
    d.signal({184, y}, {204, y});
    d.sum({330, y}, false);
    d.signal({294, y}, {322, y});
    // Feed-forward: the filtered command's rate of change.
    d.block(QRectF(196, 10, 106, 38), QStringLiteral("d/dt  FF"), QStringLiteral("Pr1.10 1.11"), pal::orange);
    d.path({{152, y}, {152, 29}, {196, 29}});
    d.path({{302, 29}, {330, 29}, {330, y - 8}});
    d.label({380, y}, QStringLiteral("V*"));
    d.signal({338, y}, {410, y});
    d.block(QRectF(410, y - h / 2, 64, h), QStringLiteral("Kv"), QStringLiteral("Pr1.01"), pal::blue);
    d.motor({516, y});
    d.signal({474, y}, {499, y});
    d.path({{516, y + 17}, {516, 152}, {176, 152}, {176, y + 8}});
    d.label({346, 150}, QStringLiteral("P"));
    return d.img;
}

// Speed command, the speed loop's gain and integral time, the torque feed-forward, the load with
// its inertia, and the speed fed back through its detection filter.
QImage renderSpeedLoop() {
    LoopDiagram d(kLoopW, kLoopH);
    const double y = 92, h = 44;
    d.label({22, y}, QStringLiteral("V*"));
    d.signal({8, y}, {66, y});
    d.sum({74, y}, true);
    d.block(QRectF(100, y - h / 2, 118, h), QStringLiteral("Kv  Ti"),
            QStringLiteral("Pr1.01 1.02 / 1.06 1.07"), pal::teal);
    d.signal({82, y}, {100, y});
    d.sum({254, y}, false);
    d.signal({218, y}, {246, y});
    d.block(QRectF(100, 8, 118, 36), QStringLiteral("FF"), QStringLiteral("Pr1.12 1.13"), pal::orange);
    d.path({{40, y}, {40, 26}, {100, 26}});
    d.path({{218, 26}, {254, 26}, {254, y - 8}});
    d.label({292, y}, QStringLiteral("T*"));
    d.signal({262, y}, {320, y});
    d.block(QRectF(320, y - h / 2, 64, h), QStringLiteral("I"), QStringLiteral("PI"), pal::blue);
    d.block(QRectF(402, y - h / 2, 72, h), QStringLiteral("J"), QStringLiteral("Pr0.04"), pal::orange);
    d.signal({384, y}, {402, y});
    d.motor({518, y});
    d.signal({474, y}, {501, y});
    d.block(QRectF(240, 130, 118, 32), QStringLiteral("Filter"), QStringLiteral("Pr1.03 1.08"), pal::blue);
    d.path({{518, y + 17}, {518, 146}, {358, 146}});
    d.path({{240, 146}, {74, 146}, {74, y + 8}});
    return d.img;
}

enum class ButtonState { Normal, Hover, Click };

constexpr int kButton = 36;

// Picture button: the glyph fills all but 3 pixels on each side (30 of the 36 pixels of a toolbar
// button); hover lights it up on a soft rounded plate, a click darkens it on a deeper plate and
// moves it one pixel down and right.
QImage renderButton(const Glyph& g, ButtonState state, int size = kButton) {
    QImage layer = blank(size, size);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const double shift = state == ButtonState::Click ? 1.0 : 0.0;
        p.translate(3 + shift, 3 + shift);
        p.scale((size - 6) / 24.0, (size - 6) / 24.0);
        g_tone = state == ButtonState::Hover ? 0.12 : state == ButtonState::Click ? -0.16 : 0.0;
        g(p);
        g_tone = 0;
    }
    QImage img = blank(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plate(0.5, 0.5, size - 1, size - 1);
    if (state == ButtonState::Hover) {
        p.setPen(QPen(QColor(0x1F, 0x5F, 0xA8, 90), 1));
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawRoundedRect(plate, 5, 5);
    } else if (state == ButtonState::Click) {
        p.setPen(QPen(QColor(0x1F, 0x5F, 0xA8, 150), 1));
        p.setBrush(QColor(0x1F, 0x5F, 0xA8, 45));
        p.drawRoundedRect(plate, 5, 5);
    }
    p.drawImage(0, 0, layer);
    return img;
}

// The mark between two step buttons of the set-up wizard: a chevron pointing to the next step,
// which lies below.
QImage renderStepMark() {
    constexpr int kW = 24, kH = 12;
    QImage img = blank(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    g_tone = 0;
    stroke(p, poly({{6, 2.5}, {12, 8.5}, {18, 2.5}}, false), pal::teal, 2.4);
    return img;
}

const QColor kBandLeft{0xF4, 0xF7, 0xFB};
const QColor kBandRight{0xD5, 0xE1, 0xEE};

QImage renderToolBarBG() {
    QImage img(800, 45, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient grad(0, 0, 800, 0);
    grad.setColorAt(0, kBandLeft);
    grad.setColorAt(1, kBandRight);
    p.fillRect(img.rect(), grad);
    p.fillRect(QRect(0, 44, 800, 1), QColor(0xB9, 0xC8, 0xD8));
    return img;
}

QFont uiFont(bool chinese) {
    QFont f = QGuiApplication::font();
    if (chinese)
        f.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), f.family()});
    return f;
}

QImage renderLogo(bool chinese, const QString& program = QStringLiteral("Tarnwell")) {
    QImage img = blank(200, 45);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QFont name = uiFont(false);
    name.setPixelSize(23);
    name.setBold(true);
    QFont sub = uiFont(chinese);
    sub.setPixelSize(10);
    const QString subtitle =
        chinese ? QStringLiteral("伺服驱动调试软件") : QStringLiteral("Servo drive tools");

    const QFontMetricsF nm(name);
    const QFontMetricsF sm(sub);
    const double right = 196;
    const double textW =
        std::max(nm.horizontalAdvance(program), sm.horizontalAdvance(subtitle));
    const double textX = right - textW;

    p.setFont(name);
    p.setPen(pal::blue);
    p.drawText(QRectF(textX, 2, textW, 26), Qt::AlignRight | Qt::AlignVCenter, program);
    p.setFont(sub);
    p.setPen(pal::grey);
    p.drawText(QRectF(textX, 28, textW, 14), Qt::AlignRight | Qt::AlignVCenter, subtitle);

    const double em = 34;
    p.save();
    p.translate(textX - em - 6, (45 - em) / 2);
    p.scale(em / 24.0, em / 24.0);
    glyphEmblem(p);
    p.restore();
    return img;
}

// Banner of the platform-information box, drawn at its top left: the emblem and the name on the
// toolbar band, a faint step response running out to the right. Opaque, as it is stored as JPEG.
QImage renderSoftLogo(bool chinese) {
    constexpr int kW = 600, kH = 100;
    QImage img(kW, kH, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient grad(0, 0, kW, 0);
    grad.setColorAt(0, kBandLeft);
    grad.setColorAt(1, kBandRight);
    p.fillRect(img.rect(), grad);

    // Step response: a rise with one overshoot settling on the set value.
    QPainterPath curve;
    const double x0 = 272, base = 52, top = 22;
    curve.moveTo(x0, base);
    for (int i = 0; i <= 328; ++i) {
        const double t = i / 30.0;
        const double y = 1 - std::exp(-0.9 * t) * (std::cos(2.2 * t) + 0.4 * std::sin(2.2 * t));
        curve.lineTo(x0 + i, base - (base - top) * y);
    }
    p.setPen(QPen(QColor(0x13, 0x9A, 0x96, 70), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(QPen(QColor(0x1F, 0x5F, 0xA8, 45), 1.2, Qt::DashLine));
    p.drawLine(QPointF(x0, top), QPointF(kW, top));

    const double em = 60;
    p.save();
    p.translate(18, (kH - em) / 2);
    p.scale(em / 24.0, em / 24.0);
    glyphEmblem(p);
    p.restore();

    QFont name = uiFont(false);
    name.setPixelSize(34);
    name.setBold(true);
    QFont sub = uiFont(chinese);
    sub.setPixelSize(13);
    const QString subtitle = chinese ? QStringLiteral("伺服驱动调试 · 整定 · 诊断")
                                     : QStringLiteral("Commissioning · Tuning · Diagnosis");
    p.setFont(name);
    p.setPen(pal::blue);
    p.drawText(QRectF(92, 16, 400, 42), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tarnwell"));
    p.setFont(sub);
    p.setPen(pal::grey);
    p.drawText(QRectF(94, 58, 400, 22), Qt::AlignLeft | Qt::AlignVCenter, subtitle);

    p.fillRect(QRect(0, kH - 1, kW, 1), QColor(0xB9, 0xC8, 0xD8));
    return img;
}

// ---------------------------------------------------------------------------------------------
// Picture list

struct Picture {
    QString path; // relative to the output folder
    QImage image;
    bool bmp = false;
    bool jpg = false;
};

std::vector<Picture> makeAll() {
    std::vector<Picture> out;
    struct Named {
        const char* name;
        Glyph glyph;
    };
    const std::vector<Named> buttons = {
        {"Com", glyphPlug},
        {"Parameter", glyphSliders},
        {"RunTest", glyphRunTest},
        {"Scope", glyphScope},
        {"Alarm", glyphBell},
        {"ObjDic", glyphBook},
        {"ReadFile", glyphOpenFolder},
        {"SaveAs", glyphSaveAs},
        {"Upload", glyphUpload},
        {"Download", glyphDownload},
        {"Save", glyphFloppy},
        {"Reset", glyphReset},
        {"Compare", glyphCompare},
        {"Help", glyphHelp},
        {"NewPath", glyphNewPath},
        {"ScopeSetting", glyphScopeSetting},
    };
    const std::pair<ButtonState, const char*> states[3] = {
        {ButtonState::Normal, "Normal"}, {ButtonState::Hover, "Hover"}, {ButtonState::Click, "Click"}};

    for (const char* lang : {"CN", "EN"}) {
        const bool chinese = QString::fromLatin1(lang) == QLatin1String("CN");
        const QString dir = QStringLiteral("Pic/") + QString::fromLatin1(lang) + QLatin1Char('/');
        for (const Named& b : buttons)
            for (const auto& [state, suffix] : states)
                out.push_back({dir + QString::fromLatin1(b.name) + QString::fromLatin1(suffix) + ".png",
                               renderButton(b.glyph, state)});
        out.push_back({dir + "ToolBarBG.bmp", renderToolBarBG(), true});
        out.push_back({dir + "Logo.PNG", renderLogo(chinese)});
        out.push_back({dir + "RunMotor.PNG", renderGlyph(glyphRunMotor, 48)});
        // The drive of the connection window, and the series of its offline page.
        out.push_back({dir + "DriverPic.PNG", renderDrive("Tarnwell", pal::blue, 110, 150)});
        const std::pair<const char*, const char*> series[] = {{"PQV.PNG", "PQV"},
                                                              {"ZEL.PNG", "ZEL"},
                                                              {"XKQ.PNG", "XK"},
                                                              {"GLYD.PNG", "GLYD"},
                                                              {"NVQ.PNG", "NVQ"}};
        for (auto [file, label] : series)
            out.push_back({dir + file, renderDrive(label, pal::teal, 84, 150)});
        // The set-up wizard's I/O stage.
        out.push_back({dir + "IOPic.PNG", renderIOPic()});
        // The brake page's timing.
        out.push_back({dir + "BrakePic.PNG", renderBrakePic()});
        // The motor settings page.
        out.push_back({dir + "MotorPic.PNG", renderMotorPic()});
        // The command input pages.
        out.push_back({dir + "PicCmdInputMode.PNG", renderCmdInputMode()});
        out.push_back({dir + "CmdSpeed.PNG", renderCmdSpeed()});
        out.push_back({dir + "CmdTorque.PNG", renderCmdTorque()});
        // The set-up wizard: the mark between its step buttons and the picture of its save page.
        out.push_back({dir + "GuideStepMark.PNG", renderStepMark()});
        for (const auto& [state, suffix] : states)
            out.push_back({dir + "GuideSave" + QString::fromLatin1(suffix) + ".png",
                           renderButton(glyphSaveToMemory, state, 96)});
        // The loop pages.
        out.push_back({dir + "CurrentLoop.PNG", renderCurrentLoop()});
        out.push_back({dir + "PositionLoop.PNG", renderPositionLoop()});
        out.push_back({dir + "SpeedLoop.PNG", renderSpeedLoop()});
        out.push_back({dir + "SoftLogo.jpg", renderSoftLogo(chinese), false, true});
    }

    const QString icons = QStringLiteral("Pic/Icons/");
    out.push_back({icons + "128.png", renderGlyph(glyphEmblem, 24)});
    out.push_back({icons + "128_48.png", renderGlyph(glyphEmblem, 48)});
    out.push_back({icons + "checked.png", renderGlyph(glyphCheck, 24)});
    const std::vector<Named> menu = {
        {"232", glyphPlug},
        {"200", glyphExit},
        {"279", glyphFloppy},
        {"321", glyphSoftReset},
        {"278", glyphLanguage(QStringLiteral("中"), uiFont(true), 14)},
        {"277", glyphLanguage(QStringLiteral("EN"), uiFont(false), 10)},
        {"280", glyphUsb},
        {"317", glyphBook},
        {"318", glyphChip},
        {"281", glyphInfo},
        {"328", glyphParamDoc},
    };
    for (const Named& m : menu)
        out.push_back({icons + QString::fromLatin1(m.name) + ".png", renderGlyph(m.glyph, 24)});

    // Navigation tree, numbered as in the Icon column of the navigation table.
    const Glyph tree[15] = {
        glyphFolder,       // 1 folder
        glyphList,         // 2 parameter list
        glyphWand,         // 3 set-up wizard
        glyphGears,        // 4 control mode, command, electronic gear
        glyphStepResponse, // 5 gain and loop tuning
        glyphShield,       // 6 limits and protection
        glyphIO,           // 7 digital I/O and brake
        glyphMotor,        // 8 motor and encoder
        glyphScope,        // 9 monitoring
        glyphBell,         // 10 alarms
        glyphPlay,         // 11 test run, inertia identification
        glyphPath,         // 12 PR path programming
        glyphBook,         // 13 object dictionary, register tools
        glyphPlug,         // 14 connection
        glyphUnavailable,  // 15 function the series lacks
    };
    for (int i = 0; i < 15; ++i)
        out.push_back({icons + QStringLiteral("tree%1.png").arg(i + 1), renderGlyph(tree[i], 24)});
    return out;
}

// Brellix's picture buttons: 106 x 85 bitmaps on the colour of its left panel, the glyph above
// the page's name; hover lights the plate, a click darkens it and moves the glyph down a pixel.
QImage renderPanelButton(const Glyph& g, const QString& label, bool chinese, ButtonState state) {
    constexpr int kW = 106, kH = 85;
    const QColor panel(206, 237, 250);
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(panel);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF plate(2.5, 2.5, kW - 5, kH - 5);
    if (state == ButtonState::Hover) {
        p.setPen(QPen(QColor(0, 100, 100), 1.5));
        p.setBrush(QColor(0xF2, 0xFB, 0xFE));
        p.drawRoundedRect(plate, 8, 8);
    } else if (state == ButtonState::Click) {
        p.setPen(QPen(QColor(0, 100, 100), 2));
        p.setBrush(QColor(0x9C, 0xD6, 0xE4));
        p.drawRoundedRect(plate, 8, 8);
    }
    const double shift = state == ButtonState::Click ? 1.0 : 0.0;
    constexpr double kGlyph = 44;
    p.save();
    p.translate((kW - kGlyph) / 2 + shift, 6 + shift);
    p.scale(kGlyph / 24.0, kGlyph / 24.0);
    g_tone = state == ButtonState::Hover ? 0.12 : state == ButtonState::Click ? -0.16 : 0.0;
    g(p);
    g_tone = 0;
    p.restore();
    QFont f = uiFont(chinese);
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 70, 90));
    p.drawText(QRectF(2 + shift, 56 + shift, kW - 4, 22), Qt::AlignCenter, label);
    return img;
}

// brellix/Pic: the logo of the information page (24-bit BMP), the picture buttons as bitmap
// resources Pic/Res/<id>.bmp, and the window icon.
std::vector<Picture> makeBrellix() {
    std::vector<Picture> out;
    QImage logo(200, 45, QImage::Format_RGB32);
    logo.fill(Qt::white);
    {
        QPainter p(&logo);
        p.drawImage(0, 0, renderLogo(false, QStringLiteral("Brellix")));
    }
    out.push_back({QStringLiteral("Pic/Logo.bmp"), logo, true});
    struct PanelButton {
        Glyph glyph;
        const char* english;
        const char* chinese;
        int chineseIds[3]; // normal, hover, pressed
        int otherIds[3];
    };
    const PanelButton buttons[] = {
        {glyphPlug, "Connection", "通讯连接", {1007, 1009, 1008}, {175, 174, 173}},
        {glyphSliders, "Parameters", "参数管理", {1010, 1011, 1012}, {177, 178, 176}},
        {glyphRunTest, "Test run", "试运行", {1013, 1017, 1018}, {184, 183, 182}},
        {glyphBell, "Alarms", "报警", {1023, 1022, 1021}, {185, 186, 187}},
        {glyphInfo, "Information", "驱动器信息", {1014, 1019, 1020}, {181, 179, 180}},
    };
    const ButtonState states[3] = {ButtonState::Normal, ButtonState::Hover, ButtonState::Click};
    for (const PanelButton& b : buttons)
        for (int i = 0; i < 3; ++i) {
            out.push_back({QStringLiteral("Pic/Res/%1.bmp").arg(b.chineseIds[i]),
                           renderPanelButton(b.glyph, QString::fromUtf8(b.chinese), true, states[i]), true});
            out.push_back({QStringLiteral("Pic/Res/%1.bmp").arg(b.otherIds[i]),
                           renderPanelButton(b.glyph, QString::fromUtf8(b.english), false, states[i]), true});
        }
    out.push_back({QStringLiteral("Pic/Res/128.png"), renderGlyph(glyphEmblem, 48)});
    return out;
}

// ---------------------------------------------------------------------------------------------
// Output

void putLE(QByteArray& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// 24-bit uncompressed bitmap: file header, 40-byte info header, bottom-up rows padded to 4 bytes.
QByteArray encodeBmp(const QImage& src) {
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    const auto w = static_cast<std::uint32_t>(img.width());
    const auto h = static_cast<std::uint32_t>(img.height());
    const std::uint32_t row = (w * 3 + 3) & ~3u;
    const std::uint32_t dataSize = row * h;
    const std::uint32_t offset = 14 + 40;

    QByteArray b;
    b.reserve(static_cast<qsizetype>(offset + dataSize));
    b.append("BM", 2);
    putLE(b, offset + dataSize, 4);
    putLE(b, 0, 2);
    putLE(b, 0, 2);
    putLE(b, offset, 4);

    putLE(b, 40, 4);
    putLE(b, w, 4);
    putLE(b, h, 4); // positive height: rows stored bottom-up
    putLE(b, 1, 2); // planes
    putLE(b, 24, 2);
    putLE(b, 0, 4); // no compression
    putLE(b, dataSize, 4);
    putLE(b, 2835, 4); // 72 dpi
    putLE(b, 2835, 4);
    putLE(b, 0, 4);
    putLE(b, 0, 4);

    for (int y = img.height() - 1; y >= 0; --y) {
        const auto* line_ = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            b.append(static_cast<char>(qBlue(line_[x])));
            b.append(static_cast<char>(qGreen(line_[x])));
            b.append(static_cast<char>(qRed(line_[x])));
        }
        for (std::uint32_t pad = w * 3; pad < row; ++pad)
            b.append('\0');
    }
    return b;
}

QByteArray encodePng(const QImage& img) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (!img.convertToFormat(QImage::Format_ARGB32).save(&buf, "PNG"))
        return {};
    return bytes;
}

QByteArray encodeJpg(const QImage& img) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (!img.convertToFormat(QImage::Format_RGB32).save(&buf, "JPG", 92))
        return {};
    return bytes;
}

// Writes a file whole: to a temporary name beside it, renamed into place when complete.
bool writeWhole(const QString& file, const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "makepics: nothing to write for %s\n", qPrintable(file));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        std::fprintf(stderr, "makepics: cannot create the folder of %s\n", qPrintable(file));
        return false;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "makepics: cannot write %s: %s\n", qPrintable(file),
                     qPrintable(out.errorString()));
        return false;
    }
    return true;
}

int writeAll(const QString& outDir, bool brellix) {
    int failures = 0;
    for (const Picture& pic : brellix ? makeBrellix() : makeAll()) {
        const QByteArray bytes = pic.bmp   ? encodeBmp(pic.image)
                                 : pic.jpg ? encodeJpg(pic.image)
                                           : encodePng(pic.image);
        if (!writeWhole(outDir + QLatin1Char('/') + pic.path, bytes))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}

// Contact sheet: every picture of Pic/CN, those of Pic/EN that differ from their CN twin, and
// Pic/Icons, each magnified and labelled. Pictures of the language folders sit on the toolbar
// colour, icons on white, as they will in the program. Wide pictures are magnified less, to fit.
int writeSheet(const QString& file, int scale, const QString& pattern) {
    const QRegularExpression filter(pattern, QRegularExpression::CaseInsensitiveOption);
    if (!filter.isValid()) {
        std::fprintf(stderr, "makepics: bad filter %s\n", qPrintable(pattern));
        return 2;
    }
    const std::vector<Picture> all = makeAll();
    std::vector<const Picture*> shown;
    for (const Picture& pic : all) {
        if (!pic.path.contains(filter))
            continue;
        if (pic.path.startsWith(QLatin1String("Pic/EN/"))) {
            const QString twin = QStringLiteral("Pic/CN/") + pic.path.mid(7);
            bool same = false;
            for (const Picture& other : all)
                if (other.path == twin && other.path.contains(filter))
                    same = other.image == pic.image;
            if (same)
                continue;
        }
        shown.push_back(&pic);
    }

    const int sheetW = 1700;
    const int pad = 10;
    QFont label = QGuiApplication::font();
    label.setPixelSize(11);
    const QFontMetrics lm(label);
    const int labelH = lm.height() + 4;

    // Lay out first, then paint.
    struct Cell {
        const Picture* pic;
        QRect box;
        int zoom;
    };
    std::vector<Cell> cells;
    int x = pad, y = pad, rowH = 0;
    QString section;
    for (const Picture* pic : shown) {
        const QString sec = pic->path.section(QLatin1Char('/'), 0, 1);
        const int zoom = std::clamp((sheetW - 2 * pad - 12) / pic->image.width(), 1, scale);
        const int w =
            std::max(pic->image.width() * zoom, lm.horizontalAdvance(QFileInfo(pic->path).fileName())) + 12;
        const int h = pic->image.height() * zoom + labelH + 12;
        const bool newSection = sec != section;
        if (newSection || x + w > sheetW - pad) {
            y += rowH + (newSection && rowH ? pad * 2 : pad);
            x = pad;
            rowH = 0;
            if (newSection)
                y += labelH + 4;
            section = sec;
        }
        cells.push_back({pic, QRect(x, y, w, h), zoom});
        x += w + pad;
        rowH = std::max(rowH, h);
    }
    const int sheetH = y + rowH + pad;

    QImage sheet(sheetW, sheetH, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xE4, 0xE7, 0xEB));
    QPainter p(&sheet);
    p.setFont(label);
    section.clear();
    for (const Cell& c : cells) {
        const QString sec = c.pic->path.section(QLatin1Char('/'), 0, 1);
        if (sec != section) {
            p.setPen(Qt::black);
            QFont bold = label;
            bold.setBold(true);
            p.setFont(bold);
            p.drawText(QPoint(pad, c.box.top() - 6), sec);
            p.setFont(label);
            section = sec;
        }
        const bool onBand = !sec.endsWith(QLatin1String("Icons"));
        if (onBand) {
            QLinearGradient grad(c.box.topLeft(), c.box.topRight());
            grad.setColorAt(0, kBandLeft);
            grad.setColorAt(1, kBandRight);
            p.fillRect(c.box, grad);
        } else {
            p.fillRect(c.box, Qt::white);
        }
        const QImage big =
            c.pic->image.scaled(c.pic->image.size() * c.zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        p.drawImage(c.box.left() + (c.box.width() - big.width()) / 2, c.box.top() + 6, big);
        p.setPen(QColor(0x33, 0x33, 0x33));
        p.drawText(QRect(c.box.left(), c.box.bottom() - labelH - 2, c.box.width(), labelH), Qt::AlignCenter,
                   QFileInfo(c.pic->path).fileName());
    }
    p.end();
    if (!writeWhole(file, encodePng(sheet)))
        return 1;
    std::printf("makepics: %zu pictures on %s\n", cells.size(), qPrintable(file));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();

    if (args.size() >= 3 && args[1] == QLatin1String("--sheet")) {
        const int scale = args.size() > 3 ? args[3].toInt() : 2;
        if (scale < 1 || scale > 8) {
            std::fprintf(stderr, "makepics: scale must be 1..8\n");
            return 2;
        }
        return writeSheet(args[2], scale, args.size() > 4 ? args[4] : QString());
    }
    if (args.size() == 3 && args[1] == QLatin1String("--brellix"))
        return writeAll(args[2], true);
    if (args.size() != 2 || args[1].startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: makepics <out-dir>\n       makepics --brellix <out-dir>\n"
                             "       makepics --sheet <file.png> [scale] [filter]\n");
        return 2;
    }
    return writeAll(args[1], false);
}
