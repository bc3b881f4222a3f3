// The program's pictures and their versions for high-density screens. Every picture name.ext has a
// twice-as-fine name@2x.ext beside it (in the embedded files and beside the board looks); a window
// whose device pixel ratio is above 1 paints those, so it stays crisp at 1.5x and 2x while every
// position and size keeps its value in logical pixels. At 1x only the plain pictures are painted.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

class QWidget;

namespace lumora::ui {

// "folder/Picture2.bmp" -> "folder/Picture2@2x.bmp".
QString twiceName(const QString& path);

// An embedded picture (":/assets/NAME").
QImage artworkImage(const QString& name);
// Its @2x version with a device pixel ratio of 2; null when there is none.
QImage twiceArtworkImage(const QString& name);

// The @2x version of the picture file `path`, whose plain version has `plainSize`, with a device
// pixel ratio of 2. Null when the file is missing, unreadable or not exactly twice that size, so a
// window then shows the plain picture.
QImage twiceImageBeside(const QString& path, QSize plainSize, const char* format = nullptr);

// The board picture carried inside the program, twice as fine (board@2x.jpg).
QImage twiceBuiltInBoard();

// The stone sprite's picture for high-density screens: `stone` (44 x 44) cut out by `disc`, whose
// alpha makes it opaque inside, see-through outside and partly see-through along the round edge
// (where the plain 22 x 22 picture has the table's hard steps); device pixel ratio 2.
QImage cutOutTwiceStone(const QImage& stone, const QImage& disc);

// Whether `widget` is painted on a screen with more than one device pixel per logical pixel.
bool paintsTwiceFine(const QWidget& widget);

// The program's icon, 32 x 32 and 64 x 64.
QIcon programIcon();
// The About box's picture for a box whose device pixel ratio is `ratio`.
QPixmap aboutPicture(qreal ratio);

}  // namespace lumora::ui
