/*
 * Defines the shared cursor objects and fills them from a table that pairs each one with a picture
 * and a hot spot. Before InitGlobalCursors() runs they are default arrows, and it needs a running
 * QGuiApplication because it creates pixmaps.
 */
#include "gui/cursors.h"

#include <QPixmap>

QCursor g_CursorArrow;
QCursor g_CursorPipette;
QCursor g_CursorClosedHand;
QCursor g_CursorOpenHand;
QCursor g_CursorCross;
QCursor g_CursorPaint;
QCursor g_CursorPaintStamp;
QCursor g_CursorSmooth;
QCursor g_CursorSmoothStamp;
QCursor g_CursorDeGhost;
QCursor g_CursorClear;
QCursor g_CursorClearStamp;
QCursor g_CursorDragDirection;
QCursor g_CursorFill;

// Q_INIT_RESOURCE has to be expanded outside any namespace. It registers resources that a linker
// may otherwise drop from a static library.
static void initCursorResources() { Q_INIT_RESOURCE(cursors); }

void InitGlobalCursors() {
    initCursorResources();
    struct SRow {
        QCursor* cursor;
        const char* path;
        int hotX, hotY;
    };
    // Hot spots count from the top left pixel: in a 32 x 32 picture (0, 31) is the bottom left
    // corner, and (-1, -1) becomes (16, 16).
    const SRow rows[] = {
        {&g_CursorArrow, ":/cursor/Cursor_Arrow.png", 0, 0},
        {&g_CursorPipette, ":/cursor/Cursor_Pipette.png", 0, 31},
        {&g_CursorClosedHand, ":/cursor/Cursor_ClosedHand.png", 8, 8},
        {&g_CursorOpenHand, ":/cursor/Cursor_OpenHand.png", 8, 8},
        {&g_CursorCross, ":/cursor/Cursor_Cross.png", -1, -1},
        {&g_CursorPaint, ":/cursor/Cursor_Paint.png", 0, 0},
        {&g_CursorPaintStamp, ":/cursor/Cursor_PaintStamp.png", 0, 0},
        {&g_CursorSmooth, ":/cursor/Cursor_Smooth.png", 0, 0},
        {&g_CursorSmoothStamp, ":/cursor/Cursor_SmoothStamp.png", 0, 0},
        {&g_CursorDeGhost, ":/cursor/Cursor_DeGhost.png", 0, 0},
        {&g_CursorClear, ":/cursor/Cursor_Clear.png", 0, 0},
        {&g_CursorClearStamp, ":/cursor/Cursor_ClearStamp.png", 0, 0},
        {&g_CursorDragDirection, ":/cursor/Cursor_DragDirection.png", 8, 8},
        {&g_CursorFill, ":/cursor/Cursor_Fill.png", 10, 21},
    };
    for (const SRow& r : rows) *r.cursor = QCursor(QPixmap(QString::fromLatin1(r.path)), r.hotX, r.hotY);
}
