// Reads what an X display shows, for the real-window tests. Coordinates are
// the screen's.
//   screen_probe pixel X Y            "R G B" of one pixel
//   screen_probe box X Y              "LEFT TOP RIGHT BOTTOM" of the pure white
//                                     run through (X, Y) along its row and
//                                     column; exits 1 when (X, Y) is not white
//   screen_probe menu X Y W H ITEM... for each item ("+text" enabled, "-text"
//                                     disabled), the fewest pixels by which
//                                     that menu item's text, as this style
//                                     draws it, differs from the box at any
//                                     place: 0 when the box shows it
//   screen_probe label X Y W H TEXT...  the same for plain label texts, such
//                                     as a status bar's, where '?' stands for
//                                     any digit
//   screen_probe find X Y W H IMAGE   "DIFFERING X Y": where in the box the
//                                     picture in the file (its transparent
//                                     pixels left out) differs from the screen
//                                     by the fewest pixels, and the centre of
//                                     that place
//   screen_probe marks X Y W H ROWS   for each of ROWS equal rows of a menu's
//                                     box, the number of pixels in the row's
//                                     left end, where a check mark goes, that
//                                     differ from the row's own background
//                                     (taken at its right end): 0 when
//                                     nothing is drawn beside the item
//   screen_probe where X Y W H TEXT   "DIFFERING X Y": where in the box the
//                                     text, drawn on white as a list's row
//                                     shows it, differs from the screen by
//                                     the fewest pixels, and its centre
//   screen_probe save FILE [X Y W H]  the whole screen, or the box, as an
//                                     image file
//   screen_probe compare FILE X Y W H the number of the box's pixels that
//                                     differ in any way from the picture in
//                                     the file, which must be the box's size
// Exits 2 on a usage error. A text matches only where the screen shows it as
// whole words: followed by a space or by nothing.
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// How far a reference drawing's frame may reach in from its edges.
constexpr int kFrame = 3;

QImage Grab(int x, int y, int w, int h) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, x, y, w, h)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool IsWhite(QRgb c) {
    return (c & 0xFFFFFF) == 0xFFFFFF;
}

bool Differing(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) >
           24;
}

int Box(int x, int y) {
    QImage screen = Grab(0, 0, -1, -1);
    auto white = [&](int px, int py) {
        return screen.valid(px, py) && IsWhite(screen.pixel(px, py));
    };
    if (!white(x, y))
        return 1;
    int left = x, right = x, top = y, bottom = y;
    while (white(left - 1, y))
        --left;
    while (white(right + 1, y))
        ++right;
    while (white(x, top - 1))
        --top;
    while (white(x, bottom + 1))
        ++bottom;
    std::printf("%d %d %d %d\n", left, top, right, bottom);
    return 0;
}

// The drawing cut to its text and, unless tight, a little of the background
// around it: the screen shows the text in a wider widget, maybe with a
// shortcut beside it. Tight, for rows packed so closely that the next one's
// colour may start right below a letter's tail.
QImage TextPart(const QImage& drawing, bool tight = false) {
    QHash<QRgb, int> uses;
    for (int py = 0; py < drawing.height(); ++py)
        for (int px = 0; px < drawing.width(); ++px)
            ++uses[drawing.pixel(px, py)];
    QRgb background =
        std::max_element(uses.keyValueBegin(), uses.keyValueEnd(), [](auto a, auto b) {
            return a.second < b.second;
        })->first;
    QRect text;
    for (int py = kFrame; py < drawing.height() - kFrame; ++py)
        for (int px = kFrame; px < drawing.width() - kFrame; ++px)
            if (Differing(drawing.pixel(px, py), background))
                text |= QRect(px, py, 1, 1);
    return drawing.copy(tight ? text : text.adjusted(-1, -1, 3, 1));
}

struct Match {
    int differing;
    QPoint at; // the pattern's top left in the image
};

// The place where the pattern differs from the image by the fewest pixels;
// its transparent pixels are not compared.
Match BestMatch(const QImage& image, const QImage& pattern) {
    Match best{pattern.width() * pattern.height() + 1, {}};
    for (int oy = 0; oy + pattern.height() <= image.height(); ++oy)
        for (int ox = 0; ox + pattern.width() <= image.width(); ++ox) {
            int differing = 0;
            for (int py = 0; py < pattern.height() && differing < best.differing; ++py)
                for (int px = 0; px < pattern.width() && differing < best.differing; ++px)
                    differing += qAlpha(pattern.pixel(px, py)) != 0 &&
                                 Differing(pattern.pixel(px, py), image.pixel(ox + px, oy + py));
            if (differing < best.differing)
                best = {differing, {ox, oy}};
        }
    return best;
}

std::vector<QImage> MenuTexts(const QStringList& items) {
    QMenu menu;
    for (const QString& item : items)
        menu.addAction(item.mid(1))->setEnabled(item.startsWith('+'));
    menu.adjustSize();
    QImage drawn = Grab(menu);
    std::vector<QImage> texts;
    for (QAction* action : menu.actions())
        texts.push_back(TextPart(drawn.copy(menu.actionGeometry(action))));
    return texts;
}

QImage LabelText(const QString& text, bool onWhite = false) {
    QLabel label(text);
    label.setMargin(2 * kFrame);
    if (onWhite) {
        label.setAutoFillBackground(true);
        QPalette palette = label.palette();
        palette.setColor(QPalette::Window, Qt::white);
        label.setPalette(palette);
    }
    label.adjustSize();
    return Grab(label);
}

// Each '?' stands for any one digit: the font draws every digit as wide as
// the others, so only the columns where the digits' drawings differ are left
// out of the comparison (made transparent).
std::vector<QImage> LabelTexts(const QStringList& items) {
    std::vector<QImage> texts;
    for (const QString& item : items) {
        QImage drawn =
            LabelText(QString(item).replace('?', '0')).convertToFormat(QImage::Format_ARGB32);
        for (char digit = '1'; digit <= '9' && item.contains('?'); ++digit) {
            QImage other = LabelText(QString(item).replace('?', QChar(digit)));
            for (int px = 0; px < drawn.width(); ++px)
                for (int py = 0; py < drawn.height(); ++py)
                    if (Differing(drawn.pixel(px, py), other.pixel(px, py)))
                        for (int my = 0; my < drawn.height(); ++my)
                            drawn.setPixel(px, my, drawn.pixel(px, my) & 0xFFFFFF);
        }
        texts.push_back(TextPart(drawn));
    }
    return texts;
}

std::optional<std::vector<int>> Numbers(const QStringList& args, int count) {
    if (args.size() < 2 + count)
        return std::nullopt;
    std::vector<int> values;
    for (int k = 2; k < 2 + count; ++k) {
        bool ok = false;
        values.push_back(args[k].toInt(&ok));
        if (!ok)
            return std::nullopt;
    }
    return values;
}

// The left end of a menu row: the check column, short of the text.
constexpr int kCheckColumn = 24;

void PrintMarks(const QImage& menu, int rows) {
    for (int row = 0; row < rows; ++row) {
        const int middle = menu.height() * (2 * row + 1) / (2 * rows);
        const QRgb background = menu.pixel(menu.width() - 4, middle);
        int marked = 0;
        for (int y = middle - 5; y <= middle + 5; ++y) {
            for (int x = 2; x < kCheckColumn; ++x)
                marked += Differing(menu.pixel(x, y), background);
        }
        std::printf("%d\n", marked);
    }
}

int Usage() {
    std::fputs("usage: screen_probe pixel X Y | box X Y | menu X Y W H ITEM... |"
               " label X Y W H TEXT... | find X Y W H IMAGE | where X Y W H TEXT |"
               " marks X Y W H ROWS | save FILE [X Y W H] | compare FILE X Y W H\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == "save" && args.size() == 3)
        return Grab(0, 0, -1, -1).save(args[2]) ? 0 : 1;
    if ((mode == "save" || mode == "compare") && args.size() == 7) {
        QStringList numbers = args.mid(0, 2) + args.mid(3);
        auto box = Numbers(numbers, 4);
        if (!box)
            return Usage();
        const QImage shown = Grab((*box)[0], (*box)[1], (*box)[2], (*box)[3]);
        if (mode == "save")
            return shown.save(args[2]) ? 0 : 1;
        const QImage saved = QImage(args[2]).convertToFormat(QImage::Format_RGB32);
        if (saved.size() != shown.size())
            return Usage();
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += saved.pixel(x, y) != shown.pixel(x, y);
        std::printf("%d\n", differing);
        return 0;
    }
    if ((mode == "pixel" || mode == "box") && args.size() == 4) {
        auto at = Numbers(args, 2);
        if (!at)
            return Usage();
        if (mode == "box")
            return Box((*at)[0], (*at)[1]);
        QRgb c = Grab((*at)[0], (*at)[1], 1, 1).pixel(0, 0);
        std::printf("%d %d %d\n", qRed(c), qGreen(c), qBlue(c));
        return 0;
    }
    if ((mode == "menu" || mode == "label") && args.size() >= 7) {
        auto box = Numbers(args, 4);
        if (!box)
            return Usage();
        QImage shown = Grab((*box)[0], (*box)[1], (*box)[2], (*box)[3]);
        QStringList items = args.mid(6);
        for (const QImage& text : mode == "menu" ? MenuTexts(items) : LabelTexts(items))
            std::printf("%d\n", BestMatch(shown, text).differing);
        return 0;
    }
    if (mode == "marks" && args.size() == 7) {
        auto box = Numbers(args, 5);
        if (!box || (*box)[4] < 1 || (*box)[3] < 12 * (*box)[4] || (*box)[2] < 2 * kCheckColumn)
            return Usage();
        PrintMarks(Grab((*box)[0], (*box)[1], (*box)[2], (*box)[3]), (*box)[4]);
        return 0;
    }
    if ((mode == "find" || mode == "where") && args.size() == 7) {
        auto box = Numbers(args, 4);
        QImage picture =
            mode == "find" ? QImage(args[6]) : TextPart(LabelText(args[6], true), true);
        if (!box || picture.isNull())
            return Usage();
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        Match match = BestMatch(Grab((*box)[0], (*box)[1], (*box)[2], (*box)[3]), picture);
        QPoint centre = match.at + QPoint((*box)[0], (*box)[1]) + picture.rect().center();
        std::printf("%d %d %d\n", match.differing, centre.x(), centre.y());
        return 0;
    }
    return Usage();
}
