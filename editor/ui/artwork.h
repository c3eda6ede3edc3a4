// The editor's pictures, drawn by code: the tool bar images, the program icon and the picture
// of the empty client area. Each is drawn at any device pixel ratio, so they stay sharp on
// high-density screens.
#pragma once

#include <QIcon>
#include <QImage>

// The image of a tool bar button (20 x 16 logical pixels); a null icon for an unknown id.
QIcon ToolBarIcon(int id);
// The program icon (icon 128).
QIcon ProgramIcon();
// The picture of the empty client area (650 x 180): black strokes on white, which the client
// area paints in light grey where the picture is black.
QImage ClientPicture();
