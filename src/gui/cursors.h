// The program-wide cursors, filled once from the cursor pictures in the
// resources (":/cursor/Cursor_*.png", 32 x 32) when the main window is built.
#pragma once

#include <QCursor>

extern QCursor g_CursorArrow;
extern QCursor g_CursorPipette;
extern QCursor g_CursorClosedHand;
extern QCursor g_CursorOpenHand;
extern QCursor g_CursorCross;
extern QCursor g_CursorPaint;
extern QCursor g_CursorPaintStamp;
extern QCursor g_CursorSmooth;
extern QCursor g_CursorSmoothStamp;
extern QCursor g_CursorDeGhost;
extern QCursor g_CursorClear;
extern QCursor g_CursorClearStamp;
extern QCursor g_CursorDragDirection;
extern QCursor g_CursorFill;

// Builds every cursor from its picture and hot spot ((-1, -1): the picture's
// centre). A missing picture is not reported.
void InitGlobalCursors();
