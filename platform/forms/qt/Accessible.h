// What a screen reader is told of the controls (platform-internal): roles and names through
// Qt's accessibility interface, where Qt's own would say less or the wrong thing.
//
// - A radio group's item is a radio button named by its caption (Qt's own calls a button that
//   does not uncheck its neighbours itself a check box); a group box or radio group is a
//   grouping named by its caption; a form is a window named by its caption.
// - A colour grid is a table of 16 cells, each named by its colour; the picked squares are
//   selected, the focus cell is focused.
// - A paint box is an image; a label is static text and another graphic control (a shape) an
//   image, each a push button instead when it is a Tab stop (Enter and Space activate it).
//   Their names come from TControl::SetAccessibleName, or the caption.
#pragma once

class QWidget;

// Installs the interfaces above; the application calls it once it made the Qt application.
void InstallAccessibleInterfaces();

// Tells a screen reader that the focus cell of a focused colour grid is now `cell`, or that
// the square `cell` was picked or let go (its selected state changed).
void NotifyGridFocusCell(QWidget* grid, int cell);
void NotifyGridCellPicked(QWidget* grid, int cell);
